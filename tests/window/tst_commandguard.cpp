// One command path: every command but Exit is refused, and shows itself
// refused, while a pick is under way or a modal box is open; real keys
// typed during a pick on a real X display run nothing; the windows beside
// the main one take its command keys; views follow the one colour signal.
#include "FormTestSupport.h"
#include "ModalAnswer.h"
#include "SolidScreen.h"
#include "X11Tools.h"

#include "ContrastView.h"
#include "FormDoor.h"
#include "ScreenPixel.h"
#include "Swatch.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace huevora;

namespace {

// Every action of every menu, submenus included.
QList<QAction*> MenuItems(const TForm1& form)
{
    QList<QAction*> items;
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            items << action;
            if (action->menu())
                walk(action->menu());
        }
    };
    for (const QMenu* menu : {form.MenuFile, form.MenuColors, form.MenuPalette, form.MenuAbout})
        walk(menu);
    return items;
}

// Which commands are enabled, named by caption, submenus included; Exit is
// left out.
QStringList Enabled(const TForm1& form)
{
    QStringList names;
    for (QAction* action : MenuItems(form))
        if (action != form.M19 && action->isEnabled())
            names << action->text();
    for (QAction* action : form.ActionCopyCode)
        if (action->isEnabled())
            names << action->text();
    for (QAction* action : form.ActionPromote)
        if (action && action->isEnabled())
            names << action->text();
    return names;
}

// Every command the File, Colors, Palette and About menus and the keys offer: 33 menu
// commands and 3 submenus, 6 copies, 5 promotions.
constexpr int kCommands = 33 + 3 + 6 + 5;

}  // namespace

class CommandGuardTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyCommandButExitIsDisabledDuringAPick_data();
    void everyCommandButExitIsDisabledDuringAPick();
    void everyCommandButExitIsDisabledWhileAModalBoxIsOpen();
    void keysTypedDuringAPickRunNothing_data();
    void keysTypedDuringAPickRunNothing();
    void pastesAreRefusedDuringAPick();
    void oneColourSignalPerUpdate();
    void theContrastWindowTakesTheCommandKeys();
    void escClosesTheContrastWindow();

private:
    void StartPick();
    std::unique_ptr<TForm1> form_;
};

void CommandGuardTest::init()
{
    form_ = ActiveForm();
    QVERIFY(form_);
    form_->FScreenDC = std::make_unique<SolidScreen>(qRgb(0x12, 0x9A, 0xCD));
}

void CommandGuardTest::cleanup()
{
    form_.reset();
}

void CommandGuardTest::StartPick()
{
    form_->ActionPickColor->trigger();
    QVERIFY(form_->IsPicking());
}

void CommandGuardTest::everyCommandButExitIsDisabledDuringAPick_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("ended by Esc") << true;
    QTest::newRow("ended by a press") << false;
}

void CommandGuardTest::everyCommandButExitIsDisabledDuringAPick()
{
    QFETCH(bool, cancel);
    QCOMPARE(Enabled(*form_).size(), kCommands);
    QVERIFY(form_->Button1->isEnabled());

    StartPick();
    QCOMPARE(Enabled(*form_), QStringList());
    QVERIFY(!form_->TakesCommands());
    QVERIFY(!form_->Button1->isEnabled());
    // Leaving is always possible, and every menu still opens.
    QVERIFY(form_->M19->isEnabled());
    for (const QMenu* menu : {form_->MenuFile, form_->MenuColors, form_->MenuAbout})
        QVERIFY(menu->menuAction()->isEnabled());

    if (cancel)
        form_->PickEscape();
    else
        QTest::mouseClick(form_.get(), Qt::LeftButton);
    QVERIFY(!form_->IsPicking());
    QCOMPARE(Enabled(*form_).size(), kCommands);
    QVERIFY(form_->Button1->isEnabled());
    QVERIFY(form_->TakesCommands());
}

void CommandGuardTest::everyCommandButExitIsDisabledWhileAModalBoxIsOpen()
{
    QStringList enabledInside;
    bool exitInside = false;
    ModalAnswer answer([&](QWidget* modal) {
        enabledInside = Enabled(*form_);
        exitInside = form_->M19->isEnabled();
        DismissIfOpen(modal);
    });
    // "About..." opens a modal box of its own.
    form_->M99->trigger();
    QTRY_COMPARE(answer.Count(), 1);
    QCOMPARE(enabledInside, QStringList());
    QVERIFY(exitInside);
    QTRY_COMPARE(Enabled(*form_).size(), kCommands);
}

void CommandGuardTest::keysTypedDuringAPickRunNothing_data()
{
    QTest::addColumn<QStringList>("keys");
    // Whether the last key is the pick's own and keeps the colour.
    QTest::addColumn<bool>("keeps");
    // Through the File menu to the typed-code box.
    // (Exit, the one item enabled, is not the one Return reaches.)
    QTest::newRow("alt, down, return") << QStringList{"alt", "Down", "Return"} << false;
    // To "Create random color" and press it: Space keeps the pick's colour
    // instead.
    QTest::newRow("tab to the button, space")
        << QStringList{"Tab", "Tab", "Tab", "Tab", "space"} << true;
    QTest::newRow("promote swatch 5") << QStringList{"5"} << false;
    QTest::newRow("show contrast") << QStringList{"ctrl+k"} << false;
}

void CommandGuardTest::keysTypedDuringAPickRunNothing()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, keeps);
    form_->FScreenDC = std::make_unique<SolidScreen>(qRgb(0x12, 0x9A, 0xCD));
    form_->TrackBarRed->setFocus();
    StartPick();
    // The pick follows the solid screen.
    QTRY_COMPARE(SliderCode(*form_), QStringLiteral("#129ACD"));
    const QStringList row = LabelCodes(*form_);

    ModalAnswer noBox([](QWidget* modal) {
        QFAIL(qPrintable(QStringLiteral("a box opened: ") + modal->windowTitle()));
    });
    KeyReleaseCounter released;
    TypeKeys(keys);
    // Every key has arrived (a modifier alone is not counted).
    const int typed = int(std::count_if(
        keys.begin(), keys.end(), [](const QString& key) { return key != QLatin1String("alt"); }));
    QTRY_COMPARE_WITH_TIMEOUT(released.Count(), typed, 10000);
    QTest::qWait(100);

    QCOMPARE(form_->IsPicking(), !keeps);
    QCOMPARE(LabelCodes(*form_), row);
    QCOMPARE(noBox.Count(), 0);
    QVERIFY(!form_->ContrastView1);
    // Whatever menu opened closes again; the pick ends as it would.
    TypeKeys({"Escape", "Escape", "Escape"});
    QTRY_VERIFY(!form_->IsPicking());
}

void CommandGuardTest::pastesAreRefusedDuringAPick()
{
    QVERIFY(SetClipboardFromOutside("#336699"));
    StartPick();
    QTRY_COMPARE(SliderCode(*form_), QStringLiteral("#129ACD"));
    KeyReleaseCounter released;
    TypeKeys({"ctrl+v"});
    QTRY_COMPARE_WITH_TIMEOUT(released.Count(), 1, 10000);
    QTest::qWait(100);
    QCOMPARE(SliderCode(*form_), QStringLiteral("#129ACD"));
    form_->PickEscape();
    // Afterwards the same paste is taken.
    form_->ActionPasteCode->trigger();
    QTRY_COMPARE(SliderCode(*form_), QStringLiteral("#336699"));
}

void CommandGuardTest::oneColourSignalPerUpdate()
{
    QSignalSpy rows(&form_->Door(), &FormDoor::rowChanged);
    form_->SetPrimaryFromCode(QStringLiteral("#336699"));
    // Three sliders move, and each runs the cycle; the last signal carries
    // the row the window shows.
    QVERIFY(!rows.isEmpty());
    const auto last = rows.last().at(0).value<std::array<TColor, 6>>();
    QStringList codes;
    for (const TColor color : last)
        codes << CodeOf(color);
    QCOMPARE(codes, LabelCodes(*form_));
    QCOMPARE(codes.first(), QStringLiteral("#336699"));
    // A copy changes nothing and says nothing.
    rows.clear();
    form_->ActionCopyPrimaryCode->trigger();
    QCOMPARE(rows.size(), 0);
}

void CommandGuardTest::theContrastWindowTakesTheCommandKeys()
{
    form_->SetPrimaryFromCode(QStringLiteral("#336699"));
    form_->ActionShowContrast->trigger();
    ContrastView* view = form_->ContrastView1;
    QVERIFY(view);
    // Built now, it shows the row as it is now.
    QCOMPARE(view->Table->verticalHeaderItem(0)->text(), QStringLiteral("#336699"));
    QVERIFY(ActivateToolWindow(view));

    const QString fifth = LabelCodes(*form_)[4];
    KeyReleaseCounter released;
    TypeKeys({"5"});
    QTRY_COMPARE(SliderCode(*form_), fifth);
    // ... and follows the promotion.
    QTRY_COMPARE(view->Table->verticalHeaderItem(0)->text(), fifth);
    // Ctrl+K there turns it off as it does in the main window.
    TypeKeys({"ctrl+k"});
    QTRY_VERIFY(!view->isVisible());
    QVERIFY(!form_->ActionShowContrast->isChecked());
}

void CommandGuardTest::escClosesTheContrastWindow()
{
    form_->ActionShowContrast->trigger();
    ContrastView* view = form_->ContrastView1;
    QVERIFY(view);
    // Esc is the contrast window's own key: typed while the main window
    // still has the keyboard it would do nothing.
    QVERIFY(ActivateToolWindow(view));
    TypeKeys({"Escape"});
    QTRY_VERIFY(!view->isVisible());
    QVERIFY(!form_->ActionShowContrast->isChecked());
    // The main window is untouched by it.
    QVERIFY(form_->isVisible());
}

QTEST_MAIN(CommandGuardTest)
#include "tst_commandguard.moc"
