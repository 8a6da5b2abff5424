// The random run's events: each one a user's action on the window, and the
// model's account of what it should do. The table at the end says how often
// each comes.
#include "RandomRun.h"

#include "ChannelStrip.h"
#include "FormTestSupport.h"
#include "ProgramInfo.h"
#include "Swatch.h"
#include "UColorPicker.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QtTest>

#include <array>
#include <limits>

using namespace huevora;
using namespace randomrun;

namespace {

// The address is expected in two spellings: AboutBox adds it to model_.Urls as it stands, while
// WebSiteCommand and StatusBarClick add a slash at the end.
const QString kSite = QString::fromLatin1(kSiteAddress);

}  // namespace

// ---------------------------------------------------------------------------
// Sliders and keys

void RandomRunTest::SliderSetValue()
{
    // The channel number does triple duty: it picks the slider, indexes model_.Rgb and, in
    // FocusASlider, converts to a Focus value. The order red, green, blue must therefore agree in
    // all three. Dice yields a fixed sequence for a seed, so adding, dropping or reordering draws
    // in an event makes the same seed play a different run.
    const int channel = dice_->Below(3);
    QSlider* slider = std::array{form_->TrackBarRed, form_->TrackBarGreen,
                                 form_->TrackBarBlue}[std::size_t(channel)];
    // Mostly in range, sometimes beyond it, sometimes where it already is.
    int value = dice_->Percent(10) ? model_.Rgb[std::size_t(channel)] : dice_->Between(-20, 275);
    // An extreme replaces whatever was drawn before. QSlider bounds the number to its range, but
    // the model is handed the same raw value, so SetSlider has to arrive at the bounded result by
    // itself.
    if (dice_->Percent(10))
        value =
            dice_->Percent(50) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    Announce(QStringLiteral("setValue(%1) on %2").arg(value).arg(slider->objectName()));
    slider->setValue(value);
    model_.SetSlider(channel, value);
}

// Moves the focus by a direct call, with no key or click, so the model needs only its FocusOn
// changed. The cast relies on the first three Focus values being the sliders in channel order.
void RandomRunTest::FocusASlider()
{
    const int channel = dice_->Below(3);
    QSlider* slider = std::array{form_->TrackBarRed, form_->TrackBarGreen,
                                 form_->TrackBarBlue}[std::size_t(channel)];
    Announce(QStringLiteral("focus %1").arg(slider->objectName()));
    slider->setFocus(Qt::OtherFocusReason);
    model_.FocusOn = Focus(channel);
}

// Sends one random key to the window and then works out in the model what it should have done:
// first the keys that move the focus, then the keys the button answers, and last the slider keys.
void RandomRunTest::KeyOnFocusedControl()
{
    struct Key {
        Qt::Key Code;
        Qt::KeyboardModifiers Modifiers;
        const char* Name;
    };
    // Each of the fourteen entries is equally likely. Return, Escape and F have no branch below
    // that changes the model, so they are expected to do nothing, and so is Space on a slider.
    static const std::vector<Key> keys = {
        {Qt::Key_Left, {}, "Left"},     {Qt::Key_Right, {}, "Right"},
        {Qt::Key_Up, {}, "Up"},         {Qt::Key_Down, {}, "Down"},
        {Qt::Key_PageUp, {}, "PageUp"}, {Qt::Key_PageDown, {}, "PageDown"},
        {Qt::Key_Home, {}, "Home"},     {Qt::Key_End, {}, "End"},
        {Qt::Key_Tab, {}, "Tab"},       {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Space, {}, "Space"},   {Qt::Key_Return, {}, "Return"},
        {Qt::Key_Escape, {}, "Escape"}, {Qt::Key_F, {}, "F"},
    };
    const Key& key = dice_->Pick(keys);
    // Space on the button makes a random colour, so the clock has to be in place before the key is
    // sent. The lambda holds its own copy of the number, and clock_ keeps it for the model's
    // RandomColour call further down.
    if (key.Code == Qt::Key_Space && model_.FocusOn == FocusButton1) {
        clock_ = quint32(dice_->Next());
        form_->RandomSeedClock = [clock = clock_] { return clock; };
    }
    Announce(QStringLiteral("key %1 on %2")
                 .arg(QLatin1String(key.Name))
                 .arg(form_->focusWidget() ? form_->focusWidget()->objectName()
                                           : QStringLiteral("nothing")));
    // The key goes to the window and not to a chosen widget, so Qt delivers it by the real focus.
    // If that differs from model_.FocusOn, the key acts on one control and the model changes
    // another.
    QTest::keyClick(form_->windowHandle(), key.Code, key.Modifiers);

    if (key.Code == Qt::Key_Tab) {
        // The four stops form a ring: sliders 0 to 2, then the button at 3. Tab on the button
        // gives (3 + 1) % 4 = 0, the red slider.
        model_.FocusOn = Focus((model_.FocusOn + 1) % 4);
        return;
    }
    if (key.Code == Qt::Key_Backtab) {
        // Adding 3 is one step back without going negative: from the red slider, (0 + 3) % 4 = 3,
        // the button.
        model_.FocusOn = Focus((model_.FocusOn + 3) % 4);
        return;
    }
    // The return at the end of this branch matters, because the code after it uses FocusOn as an
    // index into the three colour channels.
    if (model_.FocusOn == FocusButton1) {
        // A push button passes the arrow keys on as focus moves.
        if (key.Code == Qt::Key_Space)
            model_.RandomColour(clock_);
        else if (key.Code == Qt::Key_Left || key.Code == Qt::Key_Up)
            model_.FocusOn = FocusBlue;
        else if (key.Code == Qt::Key_Right || key.Code == Qt::Key_Down)
            model_.FocusOn = FocusRed;
        return;
    }
    // Only the sliders are left here, so FocusOn is 0, 1 or 2. The value is read before any
    // change, as the steps below are relative to it.
    const int channel = model_.FocusOn;
    const int now = model_.Rgb[std::size_t(channel)];
    // A key the slider acts on runs the cycle even against the end of its
    // track, where the thumb cannot move.
    switch (key.Code) {
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: model_.Changed = true; break;
    default: break;
    }
    switch (key.Code) {
    case Qt::Key_Left:
    // These sums may leave the track, and SetSlider is relied on to bound them: PageUp at 250
    // passes 260, and Left at 0 passes -1.
    case Qt::Key_Down: model_.SetSlider(channel, now - 1); break;
    case Qt::Key_Right:
    case Qt::Key_Up: model_.SetSlider(channel, now + 1); break;
    case Qt::Key_PageUp: model_.SetSlider(channel, now + 10); break;
    case Qt::Key_PageDown: model_.SetSlider(channel, now - 10); break;
    case Qt::Key_Home: model_.SetSlider(channel, 0); break;
    case Qt::Key_End: model_.SetSlider(channel, 255); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// The mouse

QPoint RandomRunTest::RandomPointIn(const QWidget* widget)
{
    // Below(n) yields 0 to n - 1, so the point is always on the widget. It takes a remainder by n,
    // so the widget must have a width and height above zero.
    const QPoint local(dice_->Below(widget->width()), dice_->Below(widget->height()));
    // The result is in the form's coordinates, which is what the mouse events sent to the window's
    // handle need. mapTo requires the widget to be a descendant of the form.
    return widget->mapTo(form_.get(), local);
}

// Picks where a mouse event lands: 50 in 100 on a swatch, 15 on a label, 5 on the primary colour,
// 15 on bare background and 15 off the window. With mayBeOutside false the last share goes to the
// background, so a roll of 90 then gives a bare spot.
RandomRunTest::Target RandomRunTest::RandomTarget(bool mayBeOutside)
{
    const int roll = dice_->Below(100);
    if (roll < 50) {
        const int k = dice_->Below(6);
        return {Kind::Swatch, k, RandomPointIn(form_->Shapes()[std::size_t(k)]),
                QStringLiteral("Shape%1").arg(k + 1)};
    }
    if (roll < 65) {
        const int k = dice_->Below(6);
        return {Kind::Label, k, RandomPointIn(form_->Labels()[std::size_t(k)]),
                QStringLiteral("Label%1").arg(k + 1)};
    }
    if (roll < 70)
        return {Kind::Primary, 0, RandomPointIn(form_->PrimaryColor),
                QStringLiteral("PrimaryColor")};
    if (roll < 85 || !mayBeOutside) {
        // Bare group-box background, the channel strips or the window's
        // margin: places that take no click.
        for (;;) {
            // The second roll applies only to the 40 percent the first one leaves, so the shares
            // are 60 for GroupBox2, 28 for GroupBox1 and 12 for the central widget. A point may
            // fall on a child control, so childAt decides what is really there, and anything but
            // the listed widgets leads to a new draw.
            QWidget* area = dice_->Percent(60)   ? static_cast<QWidget*>(form_->GroupBox2)
                            : dice_->Percent(70) ? static_cast<QWidget*>(form_->GroupBox1)
                                                 : form_->centralWidget();
            const QPoint pos = RandomPointIn(area);
            QWidget* hit = form_->childAt(pos);
            const bool bare = hit == form_->GroupBox1 || hit == form_->GroupBox2 ||
                              hit == form_->centralWidget() ||
                              hit == static_cast<QWidget*>(form_->ImageRed) ||
                              hit == static_cast<QWidget*>(form_->ImageGreen) ||
                              hit == static_cast<QWidget*>(form_->ImageBlue);
            if (bare)
                return {Kind::Background, 0, pos,
                        QStringLiteral("background of %1").arg(hit->objectName())};
        }
    }
    // Off the window: left of it, above it, right of it or below it.
    const QSize size = form_->size();
    QPoint pos;
    // The last column inside is width - 1, so the right side starts at width itself: a window 500
    // wide gives x from 500 to 900. The left side and the top start one pixel out, at -1, because
    // 0 is still inside.
    switch (dice_->Below(4)) {
    case 0: pos = {-dice_->Between(1, 400), dice_->Between(-100, size.height() + 100)}; break;
    case 1: pos = {dice_->Between(-100, size.width() + 100), -dice_->Between(1, 300)}; break;
    case 2: pos = {size.width() + dice_->Between(0, 400), dice_->Between(0, size.height())}; break;
    default: pos = {dice_->Between(0, size.width()), size.height() + dice_->Between(0, 300)}; break;
    }
    return {Kind::Outside, 0, pos, QStringLiteral("outside the window")};
}

// No modifier is listed three times among seven entries, so it comes up in three draws of seven.
// PressedAt and ReleasedAt take no modifiers: the model expects a click to do the same with or
// without them.
Qt::KeyboardModifiers RandomRunTest::RandomModifiers()
{
    static const std::vector<Qt::KeyboardModifiers> choices = {
        Qt::NoModifier,
        Qt::NoModifier,
        Qt::NoModifier,
        Qt::ShiftModifier,
        Qt::ControlModifier,
        Qt::AltModifier,
        Qt::ShiftModifier | Qt::ControlModifier};
    return dice_->Pick(choices);
}

// The window's answer to a press and to a release, in the model.
void RandomRunTest::PressedAt(Qt::MouseButton button, const Target& target)
{
    // Held mirrors the buttons that are down. MouseButton, DoubleClick, ReleaseHeldButtons and
    // Invoke decide by it, so a press sent to the window needs a matching call here, and a release
    // one to ReleasedAt.
    model_.Held |= button;
    // Index 0, the first swatch, is left out because it cannot be promoted. A left press anywhere
    // else writes -1, which also wipes an earlier swatch; presses of other buttons leave the field
    // alone.
    if (button == Qt::LeftButton)
        model_.LeftPressSwatch =
            target.What == Kind::Swatch && target.Index > 0 ? target.Index : -1;
}

void RandomRunTest::ReleasedAt(Qt::MouseButton button, const Target& target)
{
    model_.Held &= ~Qt::MouseButtons(button);
    int promoted = -1;
    if (button == Qt::LeftButton) {
        // The swatch the press began on owns the release, wherever it is.
        promoted = model_.LeftPressSwatch;
        // Cleared on release, so that one press promotes at most once.
        model_.LeftPressSwatch = -1;
    } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        // These two buttons count where they come up, not where they went down. A right press on
        // Label1 released on Shape3 promotes index 2, while a left press on Shape3 promotes index
        // 2 even if it is released outside the window.
        if (target.What == Kind::Swatch && target.Index > 0)
            promoted = target.Index;
    }
    // Both paths filter out index 0, so the value here is either -1 or 1 to 5. The back and
    // forward buttons leave it at -1.
    if (promoted > 0) {
        model_.Promote(promoted);
        ++promotions_;
    }
}

void RandomRunTest::Press(Qt::MouseButton button, const Target& target,
                          Qt::KeyboardModifiers modifiers)
{
    // The window gets the real event first and the model follows with the same button and target.
    // Modifiers go to the window only.
    QTest::mousePress(form_->windowHandle(), button, modifiers, target.Pos);
    PressedAt(button, target);
}

void RandomRunTest::Release(Qt::MouseButton button, const Target& target,
                            Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(form_->windowHandle(), button, modifiers, target.Pos);
    ReleasedAt(button, target);
}

const char* ButtonName(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return "left";
    case Qt::RightButton: return "right";
    case Qt::MiddleButton: return "middle";
    case Qt::BackButton: return "back";
    case Qt::ForwardButton: return "forward";
    default: return "other";
    }
}

// Left is listed twice, so it comes up in two draws of six and each other button in one.
const std::vector<Qt::MouseButton> kButtons = {Qt::LeftButton,   Qt::LeftButton, Qt::RightButton,
                                               Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton};

// One press or one release: a button that is down comes up somewhere
// (perhaps outside the window), one that is up goes down on a target.
void RandomRunTest::MouseButton()
{
    const Qt::MouseButton button = dice_->Pick(kButtons);
    const Qt::KeyboardModifiers modifiers = RandomModifiers();
    // The model's record of held buttons chooses between press and release, so a button that is
    // down is not pressed again. Only the release may land off the window, as a press there would
    // not belong to it.
    if (model_.Held & button) {
        const Target target = RandomTarget(true);
        Announce(QStringLiteral("%1 release at %2")
                     .arg(QLatin1String(ButtonName(button)), target.Where()));
        Release(button, target, modifiers);
    } else {
        const Target target = RandomTarget(false);
        Announce(QStringLiteral("%1 press at %2")
                     .arg(QLatin1String(ButtonName(button)), target.Where()));
        Press(button, target, modifiers);
    }
}

// Brings up whatever is still down, so that the caller's own action starts with a free mouse.
// These are full releases: one may promote a swatch and shift the colours, so callers must compute
// expected colours after this call and not before.
void RandomRunTest::ReleaseHeldButtons()
{
    for (Qt::MouseButton button :
         {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton}) {
        if (model_.Held & button) {
            const Target target = RandomTarget(true);
            // Appended to the description of the current event, so the call has to come after
            // Announce.
            event_ += QStringLiteral(", first %1 release at %2")
                          .arg(QLatin1String(ButtonName(button)), target.Where());
            Release(button, target, Qt::NoModifier);
        }
    }
}

// Two clicks in quick succession on a swatch or a label: a swatch takes two
// releases and promotes twice; a label copies its code on the left button.
void RandomRunTest::DoubleClick()
{
    // With two lefts in kButtons, the left button comes up in 70 + 30 * 2 / 6 = 80 draws of 100.
    const Qt::MouseButton button = dice_->Percent(70) ? Qt::LeftButton : dice_->Pick(kButtons);
    Target target = RandomTarget(false);
    if (dice_->Percent(40)) {
        const int k = dice_->Below(6);
        target = {Kind::Label, k, RandomPointIn(form_->Labels()[std::size_t(k)]),
                  QStringLiteral("Label%1").arg(k + 1)};
    }
    Announce(QStringLiteral("%1 double-click at %2")
                 .arg(QLatin1String(ButtonName(button)), target.Where()));
    // The button that is to double-click must be up first, so if it is down the release is forced.
    // Otherwise, in 30 cases of 100, the other buttons stay down and the looser clipboard check
    // below applies.
    if ((model_.Held & button) || dice_->Percent(70))
        ReleaseHeldButtons();
    // The swatches judge the position themselves. While other buttons are
    // down, Qt hands the double-click to the widget that took the first of
    // them; a label copies its code only when the double-click is on it, so
    // the clipboard either keeps its text or gets the target label's code.
    const bool othersHeld = bool(model_.Held);
    const Qt::KeyboardModifiers modifiers = RandomModifiers();
    QTest::mouseDClick(form_->windowHandle(), button, modifiers, target.Pos);
    // The model replays the double-click as press, release, press and, at the end of the function,
    // release. On Shape3 with the left button that calls Promote(2) twice, the second time on the
    // row as the first one left it.
    PressedAt(button, target);
    ReleasedAt(button, target);
    PressedAt(button, target);
    if (othersHeld) {
        const QString copied = QGuiApplication::clipboard()->text();
        const bool known =
            copied == model_.Clipboard || (button == Qt::LeftButton && target.What == Kind::Label &&
                                           copied == CodeOf(model_.Swatch(target.Index)));
        if (!known)
            modals_.Report(QStringLiteral("clipboard holds %1, neither its old text nor %2's code")
                               .arg(Shown(copied), target.Where()));
        // The model takes over the real text even after a report, so one mismatch does not come
        // back with every later event.
        model_.Clipboard = copied;
    } else if (button == Qt::LeftButton && target.What == Kind::Label) {
        model_.Clipboard = CodeOf(model_.Swatch(target.Index));
    }
    ReleasedAt(button, target);
}

// "Create random color", clicked or pressed with Space, with the clock
// anywhere in its range and beyond.
void RandomRunTest::RandomButton()
{
    static const std::vector<quint32> special = {0u, 1u, 86399999u, 0xFFFFFFFFu, 1298181734u};
    // The shares are 20 percent from the special list, 40 percent within 0 to 86399999 and 40
    // percent the low 32 bits of a raw draw, which can lie anywhere in the type.
    clock_ = dice_->Percent(20)   ? dice_->Pick(special)
             : dice_->Percent(50) ? quint32(dice_->Below(86400000))
                                  : quint32(dice_->Next());
    // Set before either way of pressing the button, since the press is what asks for the clock.
    // The copy in the capture keeps the value fixed for this event.
    form_->RandomSeedClock = [clock = clock_] { return clock; };
    if (dice_->Percent(60)) {
        Announce(QStringLiteral("click Create random color, clock %1").arg(clock_));
        // A button held elsewhere would keep the mouse from the button.
        ReleaseHeldButtons();
        // Kind::Background makes the model treat the button as a place without a swatch: the press
        // clears LeftPressSwatch and the release promotes nothing.
        const Target target{Kind::Background, 0, RandomPointIn(form_->Button1),
                            QStringLiteral("Button1")};
        QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, RandomModifiers(), target.Pos);
        PressedAt(Qt::LeftButton, target);
        ReleasedAt(Qt::LeftButton, target);
        model_.FocusOn = FocusButton1;
    } else {
        Announce(QStringLiteral("Tab to Create random color and Space, clock %1").arg(clock_));
        // The focus is set directly with the Tab reason, and Space then goes to the window, which
        // hands it to the button. Mouse buttons held elsewhere stay down on this path.
        form_->Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form_->windowHandle(), Qt::Key_Space);
        model_.FocusOn = FocusButton1;
    }
    // Comes last on both paths, because the releases made before the click may promote a swatch
    // and the random colour must be applied on top of that.
    model_.RandomColour(clock_);
}

// ---------------------------------------------------------------------------
// Menu commands and their boxes

// From code, or as a user does it: open the menu on the menu bar and click
// the item.
void RandomRunTest::Invoke(QAction* action)
{
    // The menu route needs a free mouse, so with any button down the action is triggered from
    // code. Otherwise the two routes are equally likely.
    if (model_.Held || dice_->Percent(50)) {
        action->trigger();
        return;
    }
    // An action that is not in the File menu is taken to be in the About menu, so a new menu would
    // need a case here.
    QMenu* menu = form_->MenuFile->actions().contains(action) ? form_->MenuFile : form_->MenuAbout;
    QMenuBar* bar = form_->menuBar();
    const QPoint title = bar->mapTo(form_.get(), bar->actionGeometry(menu->menuAction()).center());
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, title);
    // A left press outside every swatch.
    model_.LeftPressSwatch = -1;
    // The failure is reported, but the action still runs, because callers may have a box
    // registered with modals_ and go on to update the model as if the command had been carried
    // out.
    if (!menu->isVisible() || !menu->windowHandle()) {
        modals_.Report(QStringLiteral("the %1 menu did not open").arg(menu->title()));
        action->trigger();
        return;
    }
    // An open menu is a window of its own, so the click goes to its handle with coordinates inside
    // the menu, not inside the form.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                      menu->actionGeometry(action).center());
    if (menu->isVisible())
        modals_.Report(QStringLiteral("the %1 menu stayed open").arg(menu->title()));
}

// Draws a text, a place to type it and a way to close the box, then leaves the work to a handler
// that runs while the input box is open. The handler hands the expected result back through
// outcome, and the model changes only after Invoke has returned.
void RandomRunTest::TypedCode()
{
    ++typedCodes_;
    const bool wellFormed = dice_->Percent(35);
    // The malformed lengths come from the deck, so 256 such texts in a row starting on a fresh
    // deck cover each length from 0 to 255 once. Independent draws would repeat some and miss
    // others.
    const QString intended =
        wellFormed ? RandomGoodCode(*dice_)
                   : RandomText(*dice_, lengths_.Draw(*dice_), dice_->Between(0, 100));
    enum How { Replace, Append, Prepend, ClearFirst };
    How how = How(dice_->Below(4));
    // Half of the malformed texts meant to go before or after the default replace it instead. The
    // shares become 50 percent replacing, 25 clearing first and 12.5 each for before and after.
    if (!wellFormed && how != Replace && how != ClearFirst && dice_->Percent(50))
        how = Replace;
    // Indexed by How, as closes is by the close number. Both must keep the order of the switches
    // in the handler, or the announced event would not be the one performed.
    static const char* const hows[] = {"replacing", "after", "before", "clearing"};
    const int close = dice_->Below(10);  // 0..5 OK, 6..9 the ways to cancel
    static const char* const closes[] = {"Enter",        "Enter",  "Enter", "OK",        "OK",
                                         "keypad Enter", "Cancel", "Esc",   "close box", "Cancel"};
    Announce(QStringLiteral("type %1 %2 #000000 and %3")
                 .arg(Shown(intended), QLatin1String(hows[how]), QLatin1String(closes[close])));

    // The hand that answers the box is off the main window's buttons.
    ReleaseHeldButtons();
    // Stays empty when the box is cancelled, which is how the code after Invoke tells a cancel
    // from an answer.
    std::optional<TypedOutcome> outcome;
    // The handler captures this function's locals by reference, so it has to run before the
    // function returns. Invoke, further down, is what opens the box.
    modals_.Expect(QStringLiteral("the input box"), [&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QLineEdit* edit = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
        // One test covers both a box of another type and an input box without a field, as edit is
        // null in either case.
        if (!edit) {
            modals_.Report(QStringLiteral("the box is not the input box: ") + modal->windowTitle());
            return;
        }
        if (dialog->windowTitle() != QStringLiteral("HTML hex code color selection") ||
            edit->text() != QStringLiteral("#000000") ||
            edit->selectedText() != QStringLiteral("#000000") || edit->maxLength() != 255 ||
            dialog->focusWidget() != edit)
            modals_.Report(
                QStringLiteral("the input box opened as \"%1\" with %2 (%3 selected, max %4)")
                    .arg(dialog->windowTitle(), Shown(edit->text()), Shown(edit->selectedText()))
                    .arg(edit->maxLength()));
        QString expected;
        switch (how) {
        // The default text opens selected, so the first key typed overwrites it. An empty text
        // sends no key and leaves #000000 standing, whereas ClearFirst deletes the selection even
        // when nothing follows.
        case Replace: expected = intended.isEmpty() ? QStringLiteral("#000000") : intended; break;
        case Append:
            QTest::keyClick(edit, Qt::Key_End);
            expected = QStringLiteral("#000000") + intended;
            break;
        case Prepend:
            QTest::keyClick(edit, Qt::Key_Home);
            expected = intended + QStringLiteral("#000000");
            break;
        case ClearFirst:
            QTest::keyClick(edit, Qt::Key_Backspace);
            expected = intended;
            break;
        }
        // One key per character, as a keyboard or an input method sends it.
        const std::vector<char32_t> chars = CodePoints(intended);
        for (char32_t c : chars) {
            const QString text = FromCodePoint(c);
            // Qt's key codes for ASCII letters and digits equal their upper-case characters, so
            // 'b' becomes Key_B. Other characters except the space have no code given here; the
            // text sent with the event carries them.
            const Qt::Key key = c < 0x80 && QChar(c).isLetterOrNumber()
                                    ? Qt::Key(QChar(c).toUpper().unicode())
                                : c == ' ' ? Qt::Key_Space
                                           : Qt::Key_unknown;
            // Up to eight characters pass through the dialog's window and so reach whatever has
            // the focus; longer texts go straight to the field.
            if (chars.size() <= 8)
                QTest::sendKeyEvent(QTest::Click, dialog->windowHandle(), key, text,
                                    Qt::NoModifier);
            else
                QTest::sendKeyEvent(QTest::Click, edit, key, text, Qt::NoModifier);
        }
        const QString typed = edit->text();
        // An exact match is asked only when the text fits. For example, 250 units typed after the
        // 7 of the default would make 257, and then the field need only hold no more than 255.
        if (expected.size() <= 255 ? typed != expected : typed.size() > 255)
            modals_.Report(QStringLiteral("the field holds %1, expected %2")
                               .arg(Shown(typed), Shown(expected)));

        if (close < 6) {
            // Judged from what the field really holds, not from the intended text, so a text cut
            // at the limit still gets the right expectation.
            outcome = ExpectedOutcome(typed);
            if (!outcome->Rgb) {
                const QString message = outcome->Message;
                const int way = dice_->Below(4);
                // Registered before the input box is answered, because the answer is what brings
                // up the error box. The message and the way to close it are copied into the
                // handler, so it does not depend on the outer one's variables.
                modals_.Expect(QStringLiteral("the error box"), [this, message,
                                                                 way](QWidget* modal) {
                    ++errorBoxes_;
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    if (!box) {
                        modals_.Report(QStringLiteral("the box is not the error box: ") +
                                       modal->windowTitle());
                        return;
                    }
                    if (box->text() != message || box->windowTitle() != QStringLiteral("Huevora") ||
                        box->icon() != QMessageBox::Critical ||
                        box->standardButtons() != QMessageBox::Ok)
                        modals_.Report(
                            QStringLiteral("the error box \"%1\" reads %2, expected %3")
                                .arg(box->windowTitle(), Shown(box->text()), Shown(message)));
                    // OK is the only button, so Escape and the close box dismiss the message just
                    // as Return does.
                    switch (way) {
                    case 0: QTest::keyClick(box->windowHandle(), Qt::Key_Return); break;
                    case 1: QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); break;
                    case 2: QTest::keyClick(box->windowHandle(), Qt::Key_Escape); break;
                    default: box->close(); break;
                    }
                });
            }
        }
        // The cases follow the order of closes: 0 to 5 accept and 6 to 9 cancel. The test for
        // close < 6 above depends on the same split.
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        switch (close) {
        case 0:
        case 1:
        case 2: QTest::keyClick(dialog->windowHandle(), Qt::Key_Return); break;
        case 3:
        case 4: QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton); break;
        case 5: QTest::keyClick(dialog->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier); break;
        case 6:
        case 9: QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton); break;
        case 7: QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape); break;
        default: dialog->close(); break;
        }
    });
    Invoke(form_->M15);
    // Cancelling keeps the colour the user had.
    if (outcome && outcome->Rgb) {
        // Reached only when the box was accepted with a text that yields a colour. A cancel leaves
        // outcome empty, and a refused text leaves its Rgb empty.
        const auto [r, g, b] = *outcome->Rgb;
        model_.SetAll(r, g, b);
    }
}

void RandomRunTest::AboutBox()
{
    const int way = dice_->Below(5);
    static const char* const ways[] = {"OK", "Enter", "Cancel", "Esc", "close box"};
    Announce(QStringLiteral("About box, %1").arg(QLatin1String(ways[way])));
    ReleaseHeldButtons();
    // The handler is registered before Invoke opens the box. It compares only the start of the
    // text, up to the line break after the version, so the rest of the wording may change freely.
    modals_.Expect(QStringLiteral("the About box"), [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || box->windowTitle() != QStringLiteral("Information") ||
            !box->text().startsWith(QStringLiteral("Huevora version " HUEVORA_VERSION_TEXT "\n"))) {
            modals_.Report(QStringLiteral("the box is not the About box: ") + modal->windowTitle());
            return;
        }
        switch (way) {
        case 0: QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); break;
        case 1: QTest::keyClick(box->windowHandle(), Qt::Key_Return); break;
        case 2: QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton); break;
        case 3: QTest::keyClick(box->windowHandle(), Qt::Key_Escape); break;
        default: box->close(); break;
        }
    });
    Invoke(form_->M99);
    // Ways 0 and 1, OK and Enter, accept the box and should open the site. Cancel, Esc and the
    // close box should open nothing.
    if (way < 2)
        model_.Urls << QUrl(kSite);
}

void RandomRunTest::WebSiteCommand()
{
    Announce(QStringLiteral("Visit program web site"));
    // No box has to be answered, so held buttons are left down; Invoke then triggers the action
    // from code instead of clicking through the menu.
    Invoke(form_->M91);
    model_.Urls << QUrl(kSite + QLatin1Char('/'));
}

// A click anywhere on the status bar opens the site; a double-click opens it
// once; another button opens nothing.
void RandomRunTest::StatusBarClick()
{
    QStatusBar* bar = form_->statusBar();
    const Target target{Kind::Background, 0, RandomPointIn(bar), QStringLiteral("status bar")};
    // 0 and 1 are a left click, 2 is a left double-click and 3 is a single click with a button
    // from kButtons, which may be the left one again.
    const int way = dice_->Below(4);
    const Qt::MouseButton button = way == 3 ? dice_->Pick(kButtons) : Qt::LeftButton;
    Announce(QStringLiteral("%1 %2 on the %3")
                 .arg(QLatin1String(ButtonName(button)),
                      way == 2 ? QStringLiteral("double-click") : QStringLiteral("click"),
                      target.Where()));
    ReleaseHeldButtons();
    if (way == 2)
        QTest::mouseDClick(form_->windowHandle(), button, {}, target.Pos);
    else
        QTest::mouseClick(form_->windowHandle(), button, {}, target.Pos);
    // One press and release is enough for the model even after a double-click: the target has no
    // swatch, so a second pair would leave the same state.
    PressedAt(button, target);
    ReleasedAt(button, target);
    if (button == Qt::LeftButton)
        model_.Urls << QUrl(kSite + QLatin1Char('/'));
}

// Through the save-dialog seam: a cancel, a page in the temporary folder
// (some names not ASCII, some written over), a folder that is not there,
// a full disk.
void RandomRunTest::Export()
{
    static const std::vector<QString> names = {
        QStringLiteral("colors.html"), QStringLiteral("farben.html"),
        QStringLiteral("f\u00E4rg \u2713.html"), QStringLiteral("\u8272.htm"),
        QStringLiteral("sub dir/colors.html")};
    // Three rolls in ten cancel, five write a page, one aims at a missing folder and one at a full
    // device. An empty path stands for the cancel from here on, and an empty message means that no
    // error is due.
    const int roll = dice_->Below(10);
    QString path;
    QString message;  // the error box's text, if one is due
    if (roll < 3) {
        // cancelled
    } else if (roll < 8) {
        const QString name = dice_->Pick(names);
        // The folder must exist before a name inside it is exported. The name is recorded as well,
        // because CheckExportedPage reports files it does not find in exportNames_.
        QDir(exportDir_.path()).mkpath(QStringLiteral("sub dir"));
        path = exportDir_.filePath(name);
        exportNames_.insert(name);
    } else if (roll < 9) {
        path = exportDir_.filePath(QStringLiteral("no such folder/colors.html"));
        message = QStringLiteral("Cannot create file ") + QDir::toNativeSeparators(path) +
                  QLatin1Char('.');
    } else {
        // On Linux this device can be opened, but writes to it fail for lack of space, so the
        // error arises while writing and not while creating the file.
        path = QStringLiteral("/dev/full");
        message = QStringLiteral("Stream write error.");
    }
    Announce(path.isEmpty() ? QStringLiteral("export, cancelled")
                            : QStringLiteral("export to ") + path);

    bool asked = false;
    // Stands in for showing the dialog: it inspects how the dialog was set up and returns the path
    // as the user's choice. It refers to locals of this call, so each export installs its own
    // before Invoke.
    form_->ExecSaveDialog = [&](QFileDialog& dialog) {
        asked = true;
        if (dialog.acceptMode() != QFileDialog::AcceptSave ||
            dialog.defaultSuffix() != QStringLiteral("html"))
            modals_.Report(QStringLiteral("the save dialog is not set up for saving .html"));
        // The last chosen path comes back pre-filled, with the default suffix
        // when it has none (as the dialog would return it). When its folder
        // is not there, the name alone is offered.
        QString last = model_.LastExportPath;
        // After an export to /dev/full the expected offer is /dev/full.html, compared in full
        // since /dev exists. After the missing folder only the name colors.html is compared.
        if (!last.isEmpty() && QFileInfo(last).suffix().isEmpty())
            last += QStringLiteral(".html");
        const QString offered = dialog.selectedFiles().value(0);
        const bool folderThere = QFileInfo(last).absoluteDir().exists();
        if (!last.isEmpty() &&
            (folderThere ? offered != last
                         : QFileInfo(offered).fileName() != QFileInfo(last).fileName()))
            modals_.Report(
                QStringLiteral("the save dialog offers %1, expected %2").arg(offered, last));
        return path;
    };
    // Only an export that should fail needs the mouse free for answering a box. In the other cases
    // held buttons stay down, and Invoke triggers the action from code.
    if (!message.isEmpty()) {
        ReleaseHeldButtons();
        modals_.Expect(QStringLiteral("the error box"), [this, message](QWidget* modal) {
            ++errorBoxes_;
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || box->text() != message || box->windowTitle() != QStringLiteral("Huevora"))
                modals_.Report(
                    QStringLiteral("the error box reads %1, expected %2")
                        .arg(box ? Shown(box->text()) : modal->windowTitle(), Shown(message)));
            if (box)
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
    }
    Invoke(form_->M16);
    // The file is written, and a failure told, off the window's thread.
    if (!ExportsEnded(*form_))
        modals_.Report(QStringLiteral("the export to %1 did not end").arg(path));
    // The flag is set only inside the hook, so this catches a command that ends without asking for
    // a file name.
    if (!asked)
        modals_.Report(QStringLiteral("no save dialog was shown"));
    if (path.isEmpty())
        return;
    // Updated after a failed export too, as the next dialog is expected to offer that path again.
    // It has to wait until the hook has compared the dialog with the previous path; a cancel
    // returns above and keeps the old one.
    model_.LastExportPath = path;
    if (message.isEmpty()) {
        const QString problem = CheckExportedPage(path);
        if (!problem.isEmpty())
            modals_.Report(problem);
    }
}

// The page holds the six label codes in the order of the row, each as the
// block's colour and as its text, and nothing but our pages is in the folder.
QString RandomRunTest::CheckExportedPage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the exported page %1 cannot be read").arg(path);
    const QByteArray page = file.readAll();
    if (!page.startsWith("<html>") || !page.endsWith("</body></html>") || page.contains('\n'))
        return QStringLiteral("the exported page %1 is not one whole line").arg(path);
    // The position only moves forward, which is what checks the order of the blocks. Two swatches
    // of the same colour still need two blocks, because the second search starts at the text of
    // the first block, past its background.
    qsizetype at = 0;
    for (int k = 0; k < 6; ++k) {
        const QByteArray code = CodeOf(model_.Swatch(k)).toLatin1();
        at = page.indexOf("background: " + code + ";", at);
        // The second search is skipped after a miss, since indexOf would take -1 as a place
        // counted from the end.
        if (at >= 0)
            at = page.indexOf(">" + code + "</div>", at);
        if (at < 0)
            return QStringLiteral("the exported page lacks block %1 %2")
                .arg(k + 1)
                .arg(QString::fromLatin1(code));
    }
    // The loop proves that six blocks are there; this count proves that there are no more.
    if (page.count("</div>") != 6)
        return QStringLiteral("the exported page has %1 blocks").arg(page.count("</div>"));
    // Hidden and system files are included, so a leftover working file would show up too, and
    // subfolders are walked because one of the names lies in "sub dir".
    QDirIterator it(exportDir_.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Made relative to the export folder so that it has the form in which Export recorded it,
        // such as "sub dir/colors.html". Pages from earlier exports remain allowed.
        const QString name = QDir(exportDir_.path()).relativeFilePath(it.next());
        if (!exportNames_.count(name))
            return QStringLiteral("a stray file %1 is in the export folder").arg(name);
    }
    return {};
}

// ---------------------------------------------------------------------------
// The event table

const std::vector<RandomRunTest::Event>& RandomRunTest::Events()
{
    // The numbers add up to 100, so each can be read as a percentage: a mouse button 30, a typed
    // code 12. Raising one or adding a row lowers the share of all the others.
    static const std::vector<Event> table = {
        {"slider setValue", 10, &RandomRunTest::SliderSetValue},
        {"key", 18, &RandomRunTest::KeyOnFocusedControl},
        {"focus a slider", 2, &RandomRunTest::FocusASlider},
        {"mouse button", 30, &RandomRunTest::MouseButton},
        {"double-click", 10, &RandomRunTest::DoubleClick},
        {"random colour", 5, &RandomRunTest::RandomButton},
        {"typed code", 12, &RandomRunTest::TypedCode},
        {"About box", 3, &RandomRunTest::AboutBox},
        {"web site", 2, &RandomRunTest::WebSiteCommand},
        {"status bar", 3, &RandomRunTest::StatusBarClick},
        {"export", 5, &RandomRunTest::Export},
    };
    return table;
}
