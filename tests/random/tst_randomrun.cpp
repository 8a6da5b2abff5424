// A long seeded run of random user events on the real main window: sliders
// and their keys, every mouse button on the swatches and labels, the random
// colour, typed codes through the real input box, the About box, the web
// site and the export. After every event the window must show one
// consistent state, the one a small model of the user's actions predicts,
// with no dialog left open.
//
// HUEVORA_RANDOM_SEED=<n> replays a run (the seed is printed at the start
// and in every failure); HUEVORA_RANDOM_EVENTS=<n> sets its length.
#include "ChannelStrip.h"
#include "FormTestSupport.h"
#include "ModalAnswer.h"
#include "ProgramInfo.h"
#include "Swatch.h"
#include "UColorPicker.h"

#include "huevora/colour.h"

#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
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
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using namespace huevora;

namespace {

const QString kSite = QString::fromLatin1(kSiteAddress);

// ---------------------------------------------------------------------------
// Randomness that replays the same on every platform and library: no
// standard distributions, just splitmix64.

class Dice {
public:
    explicit Dice(quint64 seed) : FState(seed) {}

    quint64 Next()
    {
        quint64 z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<quint64>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Percent(int p) { return Below(100) < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(Below(int(items.size())))];
    }

private:
    quint64 FState;
};

// Every length 0..255 once, in random order, then again.
class LengthDeck {
public:
    int Draw(Dice& dice)
    {
        if (FDeck.empty()) {
            for (int n = 0; n <= 255; ++n)
                FDeck.push_back(n);
            for (std::size_t i = FDeck.size() - 1; i > 0; --i)
                std::swap(FDeck[i], FDeck[static_cast<std::size_t>(dice.Below(int(i) + 1))]);
        }
        const int n = FDeck.back();
        FDeck.pop_back();
        FSeen.insert(n);
        return n;
    }
    std::size_t Covered() const { return FSeen.size(); }

private:
    std::vector<int> FDeck;
    std::set<int> FSeen;
};

// ---------------------------------------------------------------------------
// What the user should see: the slider positions, whether the row has been
// brought in line yet, and the side outputs.

TColor Pack(int r, int g, int b)
{
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}

TRGBColor Unpack(TColor c)
{
    return {double(c & 0xFF), double((c >> 8) & 0xFF), double((c >> 16) & 0xFF)};
}

QString Code(TColor c)
{
    return QString::fromStdString(RgbToHtml(Unpack(c)));
}

QString Describe(TColor c)
{
    return QStringLiteral("%1 (%2, %3, %4)")
        .arg(Code(c))
        .arg(c & 0xFF)
        .arg((c >> 8) & 0xFF)
        .arg((c >> 16) & 0xFF);
}

enum Focus { FocusRed, FocusGreen, FocusBlue, FocusButton1 };

struct Model {
    std::array<int, 3> Rgb{0, 0, 0};
    bool Changed = false;      // the row has been brought in line
    int LeftPressSwatch = -1;  // 1..5: Shape2..Shape6 holds the left button
    Qt::MouseButtons Held;
    Focus FocusOn = FocusRed;
    QString Clipboard;
    QList<QUrl> Urls;
    QString LastExportPath;

    TColor Primary() const { return Pack(Rgb[0], Rgb[1], Rgb[2]); }

    // Swatch k (0 = Shape1) as it should be filled.
    TColor Swatch(int k) const
    {
        if (k == 0)
            return Primary();
        if (!Changed)
            return 0;
        const TRGBColor rgb{double(Rgb[0]), double(Rgb[1]), double(Rgb[2])};
        return RgbToColor(ComputeSwatches(RgbToHsv(rgb))[std::size_t(k - 1)]);
    }

    // A slider set from code runs the cycle only when it moves.
    void SetSlider(int channel, int value)
    {
        value = std::clamp(value, 0, 255);
        if (Rgb[std::size_t(channel)] != value) {
            Rgb[std::size_t(channel)] = value;
            Changed = true;
        }
    }
    void SetAll(int r, int g, int b)
    {
        SetSlider(0, r);
        SetSlider(1, g);
        SetSlider(2, b);
        Changed = true;  // the command runs the cycle itself
    }
    void Promote(int k)
    {
        const TColor c = Swatch(k);
        SetAll(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
    void RandomColour(quint32 clock)
    {
        quint32 seed = clock;
        const auto draw = [&seed] {
            seed = seed * 134775813u + 1u;
            return int((quint64(255) * seed) >> 32);
        };
        const int blue = draw();
        const int red = draw();
        const int green = draw();
        SetAll(red, green, blue);
    }
};

// ---------------------------------------------------------------------------
// What a typed code should do, worked out from the characters as typed.

struct TypedOutcome {
    std::optional<std::array<int, 3>> Rgb;  // set when the code is good
    QString Message;                        // the error box's text otherwise
};

QString FromCodePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// The text's characters as code points.
std::vector<char32_t> CodePoints(const QString& text)
{
    std::vector<char32_t> points;
    for (const uint c : text.toUcs4())
        points.push_back(char32_t(c));
    return points;
}

int HexValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    return -1;
}

TypedOutcome ExpectedOutcome(const QString& typed)
{
    // The program reads the text as UTF-8, one character per code point.
    const QString text = QString::fromUtf8(typed.toUtf8());
    const std::vector<char32_t> chars = CodePoints(text);
    const auto one = [&](std::size_t i) { return FromCodePoint(chars[i]); };
    std::array<std::pair<std::size_t, std::size_t>, 3> pairs{};
    switch (chars.size()) {
    case 7: pairs = {{{1, 2}, {3, 4}, {5, 6}}}; break;
    case 6: pairs = {{{0, 1}, {2, 3}, {4, 5}}}; break;
    case 4: pairs = {{{1, 1}, {2, 2}, {3, 3}}}; break;
    case 3: pairs = {{{0, 0}, {1, 1}, {2, 2}}}; break;
    default:
        return {std::nullopt,
                QLatin1Char('\'') + text + QStringLiteral("' is not a valid HTML hex color code.")};
    }
    std::array<int, 3> rgb{};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto [first, second] = pairs[k];
        const int high = HexValue(chars[first]);
        const int low = HexValue(chars[second]);
        if (high < 0 || low < 0)
            return {std::nullopt, QStringLiteral("'$") + one(first) + one(second) +
                                      QStringLiteral("' is not a valid integer value.")};
        rgb[k] = high * 16 + low;
    }
    return {rgb, {}};
}

// Characters a user may type: hex digits and their look-alikes, marks, RTL
// letters, characters outside the basic plane.
const std::vector<char32_t> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
                                          'B', 'C', 'D', 'E', 'F', 'a', 'b', 'c', 'd', 'e', 'f'};
const std::vector<char32_t> kOtherCharacters = {
    '#',     ' ', 'x', 'G', 'g', 'z', '$', '-', '+', '\'', '"', '.', '%', '&', '<',  // ASCII
    0x00A0,                                                                          // no-break space
    0x00A3,                                                                          // pound sign
    0x00E9,                                                                          // e acute
    0x00DF,                                                                          // sharp s
    0x0301,   // combining acute accent
    0x05D0,   // hebrew alef
    0x0628,   // arabic beh
    0x0663,   // arabic-indic digit three
    0x200D,   // zero width joiner
    0x20AC,   // euro sign
    0x6F22,   // a CJK ideograph
    0xFF21,   // fullwidth A
    0xFF10,   // fullwidth 0
    0x1D7D8,  // mathematical double-struck 0
    0x1F3A8,  // artist palette
};

// `count` characters, at most 255 UTF-16 units in all, `hexShare` percent
// of them hex digits.
QString RandomText(Dice& dice, int count, int hexShare)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        QString next =
            FromCodePoint(dice.Percent(hexShare) ? dice.Pick(kHexDigits) : dice.Pick(kOtherCharacters));
        if (text.size() + next.size() > 255 - (count - 1 - i))
            next = FromCodePoint(dice.Pick(kHexDigits));
        text += next;
    }
    return text;
}

// A well-formed code: 3, 4, 6 or 7 characters, the first of 4 and 7 any.
QString RandomGoodCode(Dice& dice)
{
    const int length = dice.Pick(std::vector<int>{3, 4, 6, 7});
    QString text;
    if (length == 4 || length == 7)
        text = dice.Percent(60) ? QStringLiteral("#") : FromCodePoint(dice.Pick(kOtherCharacters));
    const int digits = length == 3 || length == 4 ? 3 : 6;
    for (int i = 0; i < digits; ++i)
        text += FromCodePoint(dice.Pick(kHexDigits));
    return text;
}

// ---------------------------------------------------------------------------
// Answers the modal boxes the window opens, from inside their own event
// loops, without waiting: a zero-interval poll runs while a box is expected.
// A box nobody expected is closed and reported, so nothing can hang.

class ModalDriver {
public:
    using Answer = std::function<void(QWidget*)>;

    ModalDriver()
    {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
    }

    void Expect(QString what, Answer answer)
    {
        FQueue.push_back({std::move(what), std::move(answer)});
        FTimer.start();
    }

    // The problems seen since the last call; none when every expected box
    // came and was answered, and no other box came.
    QString TakeProblems()
    {
        FTimer.stop();
        for (const auto& expected : FQueue)
            Report(QStringLiteral("expected %1, none came").arg(expected.What));
        FQueue.clear();
        QString problems = FProblems;
        FProblems.clear();
        return problems;
    }

    void Report(const QString& problem)
    {
        if (!FProblems.isEmpty())
            FProblems += QStringLiteral("; ");
        FProblems += problem;
    }

    // Polls even when no box is expected, to catch one that opens anyway.
    void Watch() { FTimer.start(); }

private:
    struct Expected {
        QString What;
        Answer Do;
    };

    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || FBusy)
            return;
        FBusy = true;
        QPointer<QWidget> guard(modal);
        if (FQueue.empty()) {
            QString text = modal->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                text += QStringLiteral(": ") + box->text();
            Report(QStringLiteral("unexpected %1 \"%2\"")
                       .arg(QString::fromLatin1(modal->metaObject()->className()), text));
        } else {
            const Expected expected = std::move(FQueue.front());
            FQueue.pop_front();
            expected.Do(modal);
            if (guard && guard->isVisible())
                Report(QStringLiteral("%1 was left open").arg(expected.What));
        }
        DismissIfOpen(guard);
        FBusy = false;
    }

    QTimer FTimer;
    std::deque<Expected> FQueue;
    QString FProblems;
    bool FBusy = false;
};

// The bounded text of a string for a failure message.
QString Shown(const QString& text)
{
    QString shown = text.left(40);
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + shown +
           (text.size() > 40 ? QStringLiteral("...\"(%1 units)").arg(text.size())
                             : QStringLiteral("\""));
}

// QTest warns about a release outside the window, which this run does on
// purpose, and the offscreen platform about what it cannot do for a menu;
// everything else goes through.
QtMessageHandler gPreviousHandler = nullptr;

void QuietExpectedWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && (message.contains(QStringLiteral("occurs outside target window")) ||
                                 message.startsWith(QStringLiteral("This plugin does not support"))))
        return;
    gPreviousHandler(type, context, message);
}


}  // namespace

// ---------------------------------------------------------------------------

class RandomRunTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomUserEvents();

private:
    // Events. Each drives the window as a user would and updates the model
    // with what it should have done; a problem seen on the way goes to
    // FDriver.
    void SliderSetValue();
    void KeyOnFocusedControl();
    void FocusASlider();
    void MouseButton();
    void DoubleClick();
    void RandomButton();
    void TypedCode();
    void AboutBox();
    void WebSiteCommand();
    void StatusBarClick();
    void Export();

    // Mouse targets in the window's own coordinates.
    enum class Kind { Swatch, Label, Primary, Background, Outside };
    struct Target {
        Kind What;
        int Index;  // swatch or label 0..5
        QPoint Pos;
        QString Name;
        QString Where() const
        {
            return QStringLiteral("%1 (%2,%3)").arg(Name).arg(Pos.x()).arg(Pos.y());
        }
    };
    Target RandomTarget(bool mayBeOutside);
    QPoint RandomPointIn(const QWidget* widget);
    void Press(Qt::MouseButton button, const Target& target, Qt::KeyboardModifiers modifiers);
    void Release(Qt::MouseButton button, const Target& target, Qt::KeyboardModifiers modifiers);
    void PressedAt(Qt::MouseButton button, const Target& target);
    void ReleasedAt(Qt::MouseButton button, const Target& target);
    Qt::KeyboardModifiers RandomModifiers();
    void ReleaseHeldButtons();

    void Invoke(QAction* action);
    QString CheckInvariants();
    QString CheckExportedPage(const QString& path);

    void Announce(const QString& text) { FEvent = text; }

    std::unique_ptr<Dice> FDice;
    std::unique_ptr<TForm1> FForm;
    Model FModel;
    ModalDriver FDriver;
    UrlRecorder FUrls;
    LengthDeck FLengths;
    QTemporaryDir FExportDir;
    std::set<QString> FExportNames;
    quint32 FClock = 0;
    QString FEvent;
    int FTypedCodes = 0;
    int FPromotions = 0;
    int FErrorBoxes = 0;
};

void RandomRunTest::initTestCase()
{
    gPreviousHandler = qInstallMessageHandler(QuietExpectedWarnings);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &FUrls, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &FUrls, "open");
    QVERIFY(FExportDir.isValid());
}

void RandomRunTest::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    qInstallMessageHandler(gPreviousHandler);
}

// ---------------------------------------------------------------------------
// Sliders and keys

void RandomRunTest::SliderSetValue()
{
    const int channel = FDice->Below(3);
    QSlider* slider =
        std::array{FForm->TrackBarRed, FForm->TrackBarGreen, FForm->TrackBarBlue}[std::size_t(channel)];
    // Mostly in range, sometimes beyond it, sometimes where it already is.
    int value = FDice->Percent(10) ? FModel.Rgb[std::size_t(channel)] : FDice->Between(-20, 275);
    if (FDice->Percent(10))
        value = FDice->Percent(50) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    Announce(QStringLiteral("setValue(%1) on %2").arg(value).arg(slider->objectName()));
    slider->setValue(value);
    FModel.SetSlider(channel, value);
}

void RandomRunTest::FocusASlider()
{
    const int channel = FDice->Below(3);
    QSlider* slider =
        std::array{FForm->TrackBarRed, FForm->TrackBarGreen, FForm->TrackBarBlue}[std::size_t(channel)];
    Announce(QStringLiteral("focus %1").arg(slider->objectName()));
    slider->setFocus(Qt::OtherFocusReason);
    FModel.FocusOn = Focus(channel);
}

void RandomRunTest::KeyOnFocusedControl()
{
    struct Key {
        Qt::Key Code;
        Qt::KeyboardModifiers Modifiers;
        const char* Name;
    };
    static const std::vector<Key> keys = {
        {Qt::Key_Left, {}, "Left"},     {Qt::Key_Right, {}, "Right"},
        {Qt::Key_Up, {}, "Up"},         {Qt::Key_Down, {}, "Down"},
        {Qt::Key_PageUp, {}, "PageUp"}, {Qt::Key_PageDown, {}, "PageDown"},
        {Qt::Key_Home, {}, "Home"},     {Qt::Key_End, {}, "End"},
        {Qt::Key_Tab, {}, "Tab"},       {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Space, {}, "Space"},   {Qt::Key_Return, {}, "Return"},
        {Qt::Key_Escape, {}, "Escape"}, {Qt::Key_F, {}, "F"},
    };
    const Key& key = FDice->Pick(keys);
    if (key.Code == Qt::Key_Space && FModel.FocusOn == FocusButton1) {
        FClock = quint32(FDice->Next());
        FForm->RandomSeedClock = [clock = FClock] { return clock; };
    }
    Announce(QStringLiteral("key %1 on %2")
                 .arg(QLatin1String(key.Name))
                 .arg(FForm->focusWidget() ? FForm->focusWidget()->objectName()
                                           : QStringLiteral("nothing")));
    QTest::keyClick(FForm->windowHandle(), key.Code, key.Modifiers);

    if (key.Code == Qt::Key_Tab) {
        FModel.FocusOn = Focus((FModel.FocusOn + 1) % 4);
        return;
    }
    if (key.Code == Qt::Key_Backtab) {
        FModel.FocusOn = Focus((FModel.FocusOn + 3) % 4);
        return;
    }
    if (FModel.FocusOn == FocusButton1) {
        // A push button passes the arrow keys on as focus moves.
        if (key.Code == Qt::Key_Space)
            FModel.RandomColour(FClock);
        else if (key.Code == Qt::Key_Left || key.Code == Qt::Key_Up)
            FModel.FocusOn = FocusBlue;
        else if (key.Code == Qt::Key_Right || key.Code == Qt::Key_Down)
            FModel.FocusOn = FocusRed;
        return;
    }
    const int channel = FModel.FocusOn;
    const int now = FModel.Rgb[std::size_t(channel)];
    // A key the slider acts on runs the cycle even against the end of its
    // track, where the thumb cannot move.
    switch (key.Code) {
    case Qt::Key_Left: case Qt::Key_Down: case Qt::Key_Right: case Qt::Key_Up:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
        FModel.Changed = true;
        break;
    default: break;
    }
    switch (key.Code) {
    case Qt::Key_Left:
    case Qt::Key_Down: FModel.SetSlider(channel, now - 1); break;
    case Qt::Key_Right:
    case Qt::Key_Up: FModel.SetSlider(channel, now + 1); break;
    case Qt::Key_PageUp: FModel.SetSlider(channel, now + 10); break;
    case Qt::Key_PageDown: FModel.SetSlider(channel, now - 10); break;
    case Qt::Key_Home: FModel.SetSlider(channel, 0); break;
    case Qt::Key_End: FModel.SetSlider(channel, 255); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// The mouse

QPoint RandomRunTest::RandomPointIn(const QWidget* widget)
{
    const QPoint local(FDice->Below(widget->width()), FDice->Below(widget->height()));
    return widget->mapTo(FForm.get(), local);
}

RandomRunTest::Target RandomRunTest::RandomTarget(bool mayBeOutside)
{
    const int roll = FDice->Below(100);
    if (roll < 50) {
        const int k = FDice->Below(6);
        return {Kind::Swatch, k, RandomPointIn(FForm->Shapes()[std::size_t(k)]),
                QStringLiteral("Shape%1").arg(k + 1)};
    }
    if (roll < 65) {
        const int k = FDice->Below(6);
        return {Kind::Label, k, RandomPointIn(FForm->Labels()[std::size_t(k)]),
                QStringLiteral("Label%1").arg(k + 1)};
    }
    if (roll < 70)
        return {Kind::Primary, 0, RandomPointIn(FForm->PrimaryColor), QStringLiteral("PrimaryColor")};
    if (roll < 85 || !mayBeOutside) {
        // Bare group-box background, the channel strips or the window's
        // margin: places that take no click.
        for (;;) {
            QWidget* area = FDice->Percent(60)   ? static_cast<QWidget*>(FForm->GroupBox2)
                            : FDice->Percent(70) ? static_cast<QWidget*>(FForm->GroupBox1)
                                                 : FForm->centralWidget();
            const QPoint pos = RandomPointIn(area);
            QWidget* hit = FForm->childAt(pos);
            const bool bare = hit == FForm->GroupBox1 || hit == FForm->GroupBox2 ||
                              hit == FForm->centralWidget() ||
                              hit == static_cast<QWidget*>(FForm->ImageRed) ||
                              hit == static_cast<QWidget*>(FForm->ImageGreen) ||
                              hit == static_cast<QWidget*>(FForm->ImageBlue);
            if (bare)
                return {Kind::Background, 0, pos,
                        QStringLiteral("background of %1").arg(hit->objectName())};
        }
    }
    // Off the window: left of it, above it, right of it or below it.
    const QSize size = FForm->size();
    QPoint pos;
    switch (FDice->Below(4)) {
    case 0: pos = {-FDice->Between(1, 400), FDice->Between(-100, size.height() + 100)}; break;
    case 1: pos = {FDice->Between(-100, size.width() + 100), -FDice->Between(1, 300)}; break;
    case 2: pos = {size.width() + FDice->Between(0, 400), FDice->Between(0, size.height())}; break;
    default: pos = {FDice->Between(0, size.width()), size.height() + FDice->Between(0, 300)}; break;
    }
    return {Kind::Outside, 0, pos, QStringLiteral("outside the window")};
}

Qt::KeyboardModifiers RandomRunTest::RandomModifiers()
{
    static const std::vector<Qt::KeyboardModifiers> choices = {Qt::NoModifier,
                                                               Qt::NoModifier,
                                                               Qt::NoModifier,
                                                               Qt::ShiftModifier,
                                                               Qt::ControlModifier,
                                                               Qt::AltModifier,
                                                               Qt::ShiftModifier | Qt::ControlModifier};
    return FDice->Pick(choices);
}

// The window's answer to a press and to a release, in the model.
void RandomRunTest::PressedAt(Qt::MouseButton button, const Target& target)
{
    FModel.Held |= button;
    if (button == Qt::LeftButton)
        FModel.LeftPressSwatch = target.What == Kind::Swatch && target.Index > 0 ? target.Index : -1;
}

void RandomRunTest::ReleasedAt(Qt::MouseButton button, const Target& target)
{
    FModel.Held &= ~Qt::MouseButtons(button);
    int promoted = -1;
    if (button == Qt::LeftButton) {
        // The swatch the press began on owns the release, wherever it is.
        promoted = FModel.LeftPressSwatch;
        FModel.LeftPressSwatch = -1;
    } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        if (target.What == Kind::Swatch && target.Index > 0)
            promoted = target.Index;
    }
    if (promoted > 0) {
        FModel.Promote(promoted);
        ++FPromotions;
    }
}

void RandomRunTest::Press(Qt::MouseButton button, const Target& target, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(FForm->windowHandle(), button, modifiers, target.Pos);
    PressedAt(button, target);
}

void RandomRunTest::Release(Qt::MouseButton button, const Target& target,
                            Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(FForm->windowHandle(), button, modifiers, target.Pos);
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

const std::vector<Qt::MouseButton> kButtons = {Qt::LeftButton,   Qt::LeftButton, Qt::RightButton,
                                               Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton};

// One press or one release: a button that is down comes up somewhere
// (perhaps outside the window), one that is up goes down on a target.
void RandomRunTest::MouseButton()
{
    const Qt::MouseButton button = FDice->Pick(kButtons);
    const Qt::KeyboardModifiers modifiers = RandomModifiers();
    if (FModel.Held & button) {
        const Target target = RandomTarget(true);
        Announce(
            QStringLiteral("%1 release at %2").arg(QLatin1String(ButtonName(button)), target.Where()));
        Release(button, target, modifiers);
    } else {
        const Target target = RandomTarget(false);
        Announce(
            QStringLiteral("%1 press at %2").arg(QLatin1String(ButtonName(button)), target.Where()));
        Press(button, target, modifiers);
    }
}

void RandomRunTest::ReleaseHeldButtons()
{
    for (Qt::MouseButton button :
         {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton}) {
        if (FModel.Held & button) {
            const Target target = RandomTarget(true);
            FEvent += QStringLiteral(", first %1 release at %2")
                          .arg(QLatin1String(ButtonName(button)), target.Where());
            Release(button, target, Qt::NoModifier);
        }
    }
}

// Two clicks in quick succession on a swatch or a label: a swatch takes two
// releases and promotes twice; a label copies its code on the left button.
void RandomRunTest::DoubleClick()
{
    const Qt::MouseButton button = FDice->Percent(70) ? Qt::LeftButton : FDice->Pick(kButtons);
    Target target = RandomTarget(false);
    if (FDice->Percent(40)) {
        const int k = FDice->Below(6);
        target = {Kind::Label, k, RandomPointIn(FForm->Labels()[std::size_t(k)]),
                  QStringLiteral("Label%1").arg(k + 1)};
    }
    Announce(
        QStringLiteral("%1 double-click at %2").arg(QLatin1String(ButtonName(button)), target.Where()));
    if ((FModel.Held & button) || FDice->Percent(70))
        ReleaseHeldButtons();
    // The swatches judge the position themselves. While other buttons are
    // down, Qt hands the double-click to the widget that took the first of
    // them; a label copies its code only when the double-click is on it, so
    // the clipboard either keeps its text or gets the target label's code.
    const bool othersHeld = bool(FModel.Held);
    const Qt::KeyboardModifiers modifiers = RandomModifiers();
    QTest::mouseDClick(FForm->windowHandle(), button, modifiers, target.Pos);
    PressedAt(button, target);
    ReleasedAt(button, target);
    PressedAt(button, target);
    if (othersHeld) {
        const QString copied = QGuiApplication::clipboard()->text();
        const bool known = copied == FModel.Clipboard ||
                           (button == Qt::LeftButton && target.What == Kind::Label &&
                            copied == Code(FModel.Swatch(target.Index)));
        if (!known)
            FDriver.Report(QStringLiteral("clipboard holds %1, neither its old text nor %2's code")
                               .arg(Shown(copied), target.Where()));
        FModel.Clipboard = copied;
    } else if (button == Qt::LeftButton && target.What == Kind::Label) {
        FModel.Clipboard = Code(FModel.Swatch(target.Index));
    }
    ReleasedAt(button, target);
}

// "Create random color", clicked or pressed with Space, with the clock
// anywhere in its range and beyond.
void RandomRunTest::RandomButton()
{
    static const std::vector<quint32> special = {0u, 1u, 86399999u, 0xFFFFFFFFu, 1298181734u};
    FClock = FDice->Percent(20)   ? FDice->Pick(special)
             : FDice->Percent(50) ? quint32(FDice->Below(86400000))
                                  : quint32(FDice->Next());
    FForm->RandomSeedClock = [clock = FClock] { return clock; };
    if (FDice->Percent(60)) {
        Announce(QStringLiteral("click Create random color, clock %1").arg(FClock));
        // A button held elsewhere would keep the mouse from the button.
        ReleaseHeldButtons();
        const Target target{Kind::Background, 0, RandomPointIn(FForm->Button1),
                            QStringLiteral("Button1")};
        QTest::mouseClick(FForm->windowHandle(), Qt::LeftButton, RandomModifiers(), target.Pos);
        PressedAt(Qt::LeftButton, target);
        ReleasedAt(Qt::LeftButton, target);
        FModel.FocusOn = FocusButton1;
    } else {
        Announce(QStringLiteral("Tab to Create random color and Space, clock %1").arg(FClock));
        FForm->Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(FForm->windowHandle(), Qt::Key_Space);
        FModel.FocusOn = FocusButton1;
    }
    FModel.RandomColour(FClock);
}

// ---------------------------------------------------------------------------
// Menu commands and their boxes

// From code, or as a user does it: open the menu on the menu bar and click
// the item.
void RandomRunTest::Invoke(QAction* action)
{
    if (FModel.Held || FDice->Percent(50)) {
        action->trigger();
        return;
    }
    QMenu* menu = FForm->MenuFile->actions().contains(action) ? FForm->MenuFile : FForm->MenuAbout;
    QMenuBar* bar = FForm->menuBar();
    const QPoint title = bar->mapTo(FForm.get(), bar->actionGeometry(menu->menuAction()).center());
    QTest::mouseClick(FForm->windowHandle(), Qt::LeftButton, {}, title);
    // A left press outside every swatch.
    FModel.LeftPressSwatch = -1;
    if (!menu->isVisible() || !menu->windowHandle()) {
        FDriver.Report(QStringLiteral("the %1 menu did not open").arg(menu->title()));
        action->trigger();
        return;
    }
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
    if (menu->isVisible())
        FDriver.Report(QStringLiteral("the %1 menu stayed open").arg(menu->title()));
}

void RandomRunTest::TypedCode()
{
    ++FTypedCodes;
    const bool wellFormed = FDice->Percent(35);
    const QString intended = wellFormed
                                 ? RandomGoodCode(*FDice)
                                 : RandomText(*FDice, FLengths.Draw(*FDice), FDice->Between(0, 100));
    enum How { Replace, Append, Prepend, ClearFirst };
    How how = How(FDice->Below(4));
    if (!wellFormed && how != Replace && how != ClearFirst && FDice->Percent(50))
        how = Replace;
    static const char* const hows[] = {"replacing", "after", "before", "clearing"};
    const int close = FDice->Below(10);  // 0..5 OK, 6..9 the ways to cancel
    static const char* const closes[] = {"Enter",        "Enter",  "Enter", "OK",        "OK",
                                         "keypad Enter", "Cancel", "Esc",   "close box", "Cancel"};
    Announce(QStringLiteral("type %1 %2 #000000 and %3")
                 .arg(Shown(intended), QLatin1String(hows[how]), QLatin1String(closes[close])));

    // The hand that answers the box is off the main window's buttons.
    ReleaseHeldButtons();
    std::optional<TypedOutcome> outcome;
    FDriver.Expect(QStringLiteral("the input box"), [&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QLineEdit* edit = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
        if (!edit) {
            FDriver.Report(QStringLiteral("the box is not the input box: ") + modal->windowTitle());
            return;
        }
        if (dialog->windowTitle() != QStringLiteral("HTML hex code color selection") ||
            edit->text() != QStringLiteral("#000000") ||
            edit->selectedText() != QStringLiteral("#000000") || edit->maxLength() != 255 ||
            dialog->focusWidget() != edit)
            FDriver.Report(
                QStringLiteral("the input box opened as \"%1\" with %2 (%3 selected, max %4)")
                    .arg(dialog->windowTitle(), Shown(edit->text()), Shown(edit->selectedText()))
                    .arg(edit->maxLength()));
        QString expected;
        switch (how) {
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
            const Qt::Key key = c < 0x80 && QChar(c).isLetterOrNumber()
                                    ? Qt::Key(QChar(c).toUpper().unicode())
                                : c == ' ' ? Qt::Key_Space
                                           : Qt::Key_unknown;
            if (chars.size() <= 8)
                QTest::sendKeyEvent(QTest::Click, dialog->windowHandle(), key, text, Qt::NoModifier);
            else
                QTest::sendKeyEvent(QTest::Click, edit, key, text, Qt::NoModifier);
        }
        const QString typed = edit->text();
        if (expected.size() <= 255 ? typed != expected : typed.size() > 255)
            FDriver.Report(
                QStringLiteral("the field holds %1, expected %2").arg(Shown(typed), Shown(expected)));

        if (close < 6) {
            outcome = ExpectedOutcome(typed);
            if (!outcome->Rgb) {
                const QString message = outcome->Message;
                const int way = FDice->Below(4);
                FDriver.Expect(QStringLiteral("the error box"), [this, message, way](QWidget* modal) {
                    ++FErrorBoxes;
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    if (!box) {
                        FDriver.Report(QStringLiteral("the box is not the error box: ") +
                                       modal->windowTitle());
                        return;
                    }
                    if (box->text() != message || box->windowTitle() != QStringLiteral("Huevora") ||
                        box->icon() != QMessageBox::Critical ||
                        box->standardButtons() != QMessageBox::Ok)
                        FDriver.Report(
                            QStringLiteral("the error box \"%1\" reads %2, expected %3")
                                .arg(box->windowTitle(), Shown(box->text()), Shown(message)));
                    switch (way) {
                    case 0: QTest::keyClick(box->windowHandle(), Qt::Key_Return); break;
                    case 1: QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); break;
                    case 2: QTest::keyClick(box->windowHandle(), Qt::Key_Escape); break;
                    default: box->close(); break;
                    }
                });
            }
        }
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
    Invoke(FForm->M15);
    // Cancelling keeps the colour the user had.
    if (outcome && outcome->Rgb) {
        const auto [r, g, b] = *outcome->Rgb;
        FModel.SetAll(r, g, b);
    }
}

void RandomRunTest::AboutBox()
{
    const int way = FDice->Below(5);
    static const char* const ways[] = {"OK", "Enter", "Cancel", "Esc", "close box"};
    Announce(QStringLiteral("About box, %1").arg(QLatin1String(ways[way])));
    ReleaseHeldButtons();
    FDriver.Expect(QStringLiteral("the About box"), [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || box->windowTitle() != QStringLiteral("Information") ||
            !box->text().startsWith(QStringLiteral("Huevora version " HUEVORA_VERSION_TEXT "\n"))) {
            FDriver.Report(QStringLiteral("the box is not the About box: ") + modal->windowTitle());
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
    Invoke(FForm->M99);
    if (way < 2)
        FModel.Urls << QUrl(kSite);
}

void RandomRunTest::WebSiteCommand()
{
    Announce(QStringLiteral("Visit program web site"));
    Invoke(FForm->M91);
    FModel.Urls << QUrl(kSite + QLatin1Char('/'));
}

// A click anywhere on the status bar opens the site; a double-click opens it
// once; another button opens nothing.
void RandomRunTest::StatusBarClick()
{
    QStatusBar* bar = FForm->statusBar();
    const Target target{Kind::Background, 0, RandomPointIn(bar), QStringLiteral("status bar")};
    const int way = FDice->Below(4);
    const Qt::MouseButton button = way == 3 ? FDice->Pick(kButtons) : Qt::LeftButton;
    Announce(QStringLiteral("%1 %2 on the %3")
                 .arg(QLatin1String(ButtonName(button)),
                      way == 2 ? QStringLiteral("double-click") : QStringLiteral("click"),
                      target.Where()));
    ReleaseHeldButtons();
    if (way == 2)
        QTest::mouseDClick(FForm->windowHandle(), button, {}, target.Pos);
    else
        QTest::mouseClick(FForm->windowHandle(), button, {}, target.Pos);
    PressedAt(button, target);
    ReleasedAt(button, target);
    if (button == Qt::LeftButton)
        FModel.Urls << QUrl(kSite + QLatin1Char('/'));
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
    const int roll = FDice->Below(10);
    QString path;
    QString message;  // the error box's text, if one is due
    if (roll < 3) {
        // cancelled
    } else if (roll < 8) {
        const QString name = FDice->Pick(names);
        QDir(FExportDir.path()).mkpath(QStringLiteral("sub dir"));
        path = FExportDir.filePath(name);
        FExportNames.insert(name);
    } else if (roll < 9) {
        path = FExportDir.filePath(QStringLiteral("no such folder/colors.html"));
        message =
            QStringLiteral("Cannot create file ") + QDir::toNativeSeparators(path) + QLatin1Char('.');
    } else {
        path = QStringLiteral("/dev/full");
        message = QStringLiteral("Stream write error.");
    }
    Announce(path.isEmpty() ? QStringLiteral("export, cancelled")
                            : QStringLiteral("export to ") + path);

    bool asked = false;
    FForm->ExecSaveDialog = [&](QFileDialog& dialog) {
        asked = true;
        if (dialog.acceptMode() != QFileDialog::AcceptSave ||
            dialog.defaultSuffix() != QStringLiteral("html"))
            FDriver.Report(QStringLiteral("the save dialog is not set up for saving .html"));
        // The last chosen path comes back pre-filled, with the default suffix
        // when it has none (as the dialog would return it). When its folder
        // is not there, the name alone is offered.
        QString last = FModel.LastExportPath;
        if (!last.isEmpty() && QFileInfo(last).suffix().isEmpty())
            last += QStringLiteral(".html");
        const QString offered = dialog.selectedFiles().value(0);
        const bool folderThere = QFileInfo(last).absoluteDir().exists();
        if (!last.isEmpty() && (folderThere ? offered != last
                                            : QFileInfo(offered).fileName() != QFileInfo(last).fileName()))
            FDriver.Report(QStringLiteral("the save dialog offers %1, expected %2").arg(offered, last));
        return path;
    };
    if (!message.isEmpty()) {
        ReleaseHeldButtons();
        FDriver.Expect(QStringLiteral("the error box"), [this, message](QWidget* modal) {
            ++FErrorBoxes;
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || box->text() != message || box->windowTitle() != QStringLiteral("Huevora"))
                FDriver.Report(
                    QStringLiteral("the error box reads %1, expected %2")
                        .arg(box ? Shown(box->text()) : modal->windowTitle(), Shown(message)));
            if (box)
                QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
    }
    Invoke(FForm->M16);
    if (!asked)
        FDriver.Report(QStringLiteral("no save dialog was shown"));
    if (path.isEmpty())
        return;
    FModel.LastExportPath = path;
    if (message.isEmpty()) {
        const QString problem = CheckExportedPage(path);
        if (!problem.isEmpty())
            FDriver.Report(problem);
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
    qsizetype at = 0;
    for (int k = 0; k < 6; ++k) {
        const QByteArray code = Code(FModel.Swatch(k)).toLatin1();
        at = page.indexOf("background: " + code + ";", at);
        if (at >= 0)
            at = page.indexOf(">" + code + "</div>", at);
        if (at < 0)
            return QStringLiteral("the exported page lacks block %1 %2")
                .arg(k + 1)
                .arg(QString::fromLatin1(code));
    }
    if (page.count("</div>") != 6)
        return QStringLiteral("the exported page has %1 blocks").arg(page.count("</div>"));
    QDirIterator it(FExportDir.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QDir(FExportDir.path()).relativeFilePath(it.next());
        if (!FExportNames.count(name))
            return QStringLiteral("a stray file %1 is in the export folder").arg(name);
    }
    return {};
}

// ---------------------------------------------------------------------------

QString RandomRunTest::CheckInvariants()
{
    QStringList problems;
    const std::array<int, 3> sliders{FForm->TrackBarRed->value(), FForm->TrackBarGreen->value(),
                                     FForm->TrackBarBlue->value()};
    if (sliders != FModel.Rgb)
        problems << QStringLiteral("sliders (%1, %2, %3), expected (%4, %5, %6)")
                        .arg(sliders[0])
                        .arg(sliders[1])
                        .arg(sliders[2])
                        .arg(FModel.Rgb[0])
                        .arg(FModel.Rgb[1])
                        .arg(FModel.Rgb[2]);

    // The screen against the sliders themselves.
    const TColor primary = Pack(sliders[0], sliders[1], sliders[2]);
    const TRGBColor rgb{double(sliders[0]), double(sliders[1]), double(sliders[2])};
    if (!(FForm->FRGB == rgb))
        problems << QStringLiteral("FRGB (%1, %2, %3) is not the sliders")
                        .arg(FForm->FRGB.R)
                        .arg(FForm->FRGB.G)
                        .arg(FForm->FRGB.B);
    if (FModel.Changed && !(FForm->FHSV == RgbToHsv(rgb)))
        problems << QStringLiteral("FHSV is not the sliders' HSV");
    if (FForm->PrimaryColor->color() != primary)
        problems << QStringLiteral("PrimaryColor shows %1, the sliders %2")
                        .arg(Describe(FForm->PrimaryColor->color()), Describe(primary));
    const auto shapes = FForm->Shapes();
    const auto labels = FForm->Labels();
    if (shapes[0]->color() != primary)
        problems << QStringLiteral("Shape1 shows %1, the sliders %2")
                        .arg(Describe(shapes[0]->color()), Describe(primary));
    std::array<TColor, 5> row{};
    if (FModel.Changed) {
        const auto matches = ComputeSwatches(RgbToHsv(rgb));
        for (std::size_t k = 0; k < 5; ++k)
            row[k] = RgbToColor(matches[k]);
    }
    for (std::size_t k = 0; k < 6; ++k) {
        const TColor shown = shapes[k]->color();
        if (k > 0 && shown != row[k - 1])
            problems << QStringLiteral("Shape%1 shows %2, expected %3")
                            .arg(k + 1)
                            .arg(Describe(shown), Describe(row[k - 1]));
        if (labels[k]->text() != Code(shown))
            problems << QStringLiteral("Label%1 reads %2 under %3")
                            .arg(k + 1)
                            .arg(Shown(labels[k]->text()), Code(shown));
    }

    // Nothing left open.
    if (QWidget* modal = QApplication::activeModalWidget())
        problems << QStringLiteral("a modal %1 \"%2\" is open")
                        .arg(QString::fromLatin1(modal->metaObject()->className()),
                             modal->windowTitle());
    if (QWidget* popup = QApplication::activePopupWidget())
        problems << QStringLiteral("a popup %1 is open")
                        .arg(QString::fromLatin1(popup->metaObject()->className()));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // A hint that comes up while the pointer rests is no dialog.
        if (top->isVisible() && top != FForm.get() && top->windowType() != Qt::ToolTip)
            problems << QStringLiteral("a window %1 \"%2\" is visible")
                            .arg(QString::fromLatin1(top->metaObject()->className()),
                                 top->windowTitle());
    }
    if (!FForm->isVisible())
        problems << QStringLiteral("the main window is gone");

    // The side outputs.
    const std::array<QWidget*, 4> focusable{FForm->TrackBarRed, FForm->TrackBarGreen,
                                            FForm->TrackBarBlue, FForm->Button1};
    if (FForm->focusWidget() != focusable[std::size_t(FModel.FocusOn)])
        problems << QStringLiteral("focus on %1, expected %2")
                        .arg(FForm->focusWidget() ? FForm->focusWidget()->objectName()
                                                  : QStringLiteral("nothing"),
                             focusable[std::size_t(FModel.FocusOn)]->objectName());
    const QString clipboard = QGuiApplication::clipboard()->text();
    if (clipboard != FModel.Clipboard)
        problems << QStringLiteral("clipboard holds %1, expected %2")
                        .arg(Shown(clipboard), Shown(FModel.Clipboard));
    if (FUrls.Urls != FModel.Urls)
        problems << QStringLiteral("%1 web addresses opened, expected %2")
                        .arg(FUrls.Urls.size())
                        .arg(FModel.Urls.size());
    return problems.join(QStringLiteral("; "));
}

void RandomRunTest::randomUserEvents()
{
    bool seedGiven = false;
    const quint64 seed = qEnvironmentVariable("HUEVORA_RANDOM_SEED").toULongLong(&seedGiven);
    const quint64 runSeed = seedGiven ? seed : quint64(QDateTime::currentMSecsSinceEpoch());
    bool countGiven = false;
    const int given = qEnvironmentVariableIntValue("HUEVORA_RANDOM_EVENTS", &countGiven);
    const int events = countGiven && given > 0 ? given : 10000;
    qInfo("HUEVORA_RANDOM_SEED=%llu HUEVORA_RANDOM_EVENTS=%d", static_cast<unsigned long long>(runSeed),
          events);
    const QString replay = QStringLiteral("replay with HUEVORA_RANDOM_SEED=%1 HUEVORA_RANDOM_EVENTS=%2")
                               .arg(runSeed)
                               .arg(events);

    FDice = std::make_unique<Dice>(runSeed);
    FForm = std::make_unique<TForm1>();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    FForm->activateWindow();
    QVERIFY2(QTest::qWaitForWindowActive(FForm.get()), qPrintable(replay));
    FModel.Clipboard = QStringLiteral("before the run");
    QGuiApplication::clipboard()->setText(FModel.Clipboard);
    QString problem = CheckInvariants();
    QVERIFY2(problem.isEmpty(),
             qPrintable(QStringLiteral("at start: ") + problem + QStringLiteral("; ") + replay));

    struct Weighted {
        int Weight;
        void (RandomRunTest::*Event)();
    };
    const std::vector<Weighted> mix = {
        {10, &RandomRunTest::SliderSetValue}, {18, &RandomRunTest::KeyOnFocusedControl},
        {2, &RandomRunTest::FocusASlider},    {30, &RandomRunTest::MouseButton},
        {10, &RandomRunTest::DoubleClick},    {5, &RandomRunTest::RandomButton},
        {12, &RandomRunTest::TypedCode},      {3, &RandomRunTest::AboutBox},
        {2, &RandomRunTest::WebSiteCommand},  {3, &RandomRunTest::StatusBarClick},
        {5, &RandomRunTest::Export},
    };
    int total = 0;
    for (const Weighted& w : mix)
        total += w.Weight;

    std::deque<QString> trail;  // the last events, for the failure message
    for (int n = 1; n <= events; ++n) {
        int roll = FDice->Below(total);
        std::size_t pick = 0;
        while (roll >= mix[pick].Weight)
            roll -= mix[pick++].Weight;
        FDriver.Watch();
        (this->*mix[pick].Event)();
        problem = FDriver.TakeProblems();
        const QString state = CheckInvariants();
        if (!state.isEmpty())
            problem += (problem.isEmpty() ? QString() : QStringLiteral("; ")) + state;

        trail.push_back(QStringLiteral("%1: %2").arg(n).arg(FEvent));
        if (trail.size() > 25)
            trail.pop_front();
        if (!problem.isEmpty()) {
            QString message = QStringLiteral("event %1 of %2 (%3): %4\n%5\nthe last events:")
                                  .arg(n)
                                  .arg(events)
                                  .arg(FEvent, problem, replay);
            for (const QString& line : trail)
                message += QStringLiteral("\n  ") + line;
            QFAIL(qPrintable(message));
        }
    }

    // The run ends as a user ends it.
    ReleaseHeldButtons();
    FEvent = QStringLiteral("Exit");
    FForm->M19->trigger();
    QVERIFY2(!FForm->isVisible(), qPrintable(QStringLiteral("Exit left the window open; ") + replay));
    FForm.reset();
    // A full-length run has typed every length the field takes.
    if (events >= 10000)
        QVERIFY2(FLengths.Covered() == 256, qPrintable(replay));
    qInfo("%d events: %d typed codes covering %zu of the 256 lengths, %d promotions, %d error boxes",
          events, FTypedCodes, FLengths.Covered(), FPromotions, FErrorBoxes);
}

QTEST_MAIN(RandomRunTest)
#include "tst_randomrun.moc"
