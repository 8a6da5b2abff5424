// The main window driven as a user drives it: sliders, mouse on the
// swatches and labels, menu commands and their modal boxes.
#include "FormTestSupport.h"
#include "KnownRows.h"
#include "ModalAnswer.h"
#include "huevora_version.h"

#include "FormDoor.h"
#include "HintStyle.h"
#include "ProgramInfo.h"
#include "Swatch.h"
#include "UColorPicker.h"

#include <QAccessible>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace huevora;
using huevora::test::kBlackRow;
using huevora::test::kGreenRow;
using huevora::test::kRedRow;
using huevora::test::kSteelRow;
using huevora::test::kWhiteRow;

namespace {

// The address as the program holds it, with no slash at the end. The tests add "/" where the site
// is opened by the menu command, the status bar or the exported page; the About box is expected to
// open it without one. QUrl tells the two forms apart.
const QString kSite = QString::fromLatin1(kSiteAddress);
// What the build says the version is: major.minor of the project version.
const QString kVersionText = QStringLiteral(HUEVORA_VERSION_TEXT);

// A widget's centre in the coordinates of the window's native surface, where
// the platform delivers the mouse.
QPoint WindowPos(const QWidget* widget)
{
    // Tests that go through windowHandle() leave it to Qt to find the widget under this point and
    // to keep track of which widget took a press. Sending the event straight to the swatch would
    // bypass both.
    return widget->mapTo(widget->window(), widget->rect().center());
}

// Checks that the screen shows one consistent state: every label reads its
// swatch's fill, swatch 1 and the big swatch show the sliders exactly, the
// fields match.
void VerifyConsistent(const TForm1& form)
{
    // Failed comparisons in these helpers return from the helper, not from the test that called
    // it. The caller runs on unless it asks QTest::currentTestFailed() itself.
    QCOMPARE(LabelCodes(form), SwatchCodes(form));
    QCOMPARE(form.PrimaryColor->color(), form.Shape1->color());
    const QList<int> rgb = Sliders(form);
    QCOMPARE(form.Shape1->color(), Packed(rgb[0], rgb[1], rgb[2]));
    // FRGB holds doubles, and they must equal the whole slider positions. A colour left at 76.5
    // while the slider shows 77 fails here.
    QCOMPARE(form.FRGB, (TRGBColor{double(rgb[0]), double(rgb[1]), double(rgb[2])}));
}

// ... and that it shows `codes`, a whole row of six or its first few codes,
// from the left.
void VerifyShows(const TForm1& form, const QStringList& codes)
{
    VerifyConsistent(form);
    // Without this check an inconsistent window would go on to the comparison of the row and
    // report a second failure that follows from the first.
    if (QTest::currentTestFailed())
        return;
    // The length of the expected list decides how much is checked: one code checks swatch 1 alone,
    // six check the row. A list longer than the row fails, because mid() returns no more than
    // there is.
    QCOMPARE(LabelCodes(form).mid(0, codes.size()), codes);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named X_data fills the
// table whose rows are then fed to X one by one. The tests open their own window with ShownForm(),
// act on it and compare what it shows, so no window state passes from one test to the next. Tests
// that open a modal box must set up their ModalAnswer first, because the command does not return
// until the box is closed.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test knows these three slots by name: the first runs once before the tests, cleanup()
    // after each test function or data row, the last once at the end.
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void startState();
    void layout_data();
    void layout();
    void clientAreaAndFrame();
    void menuTexts();
    void hints_data();
    void hints();
    void tabOrder();

    void sliderRunsTheCycle_data();
    void sliderRunsTheCycle();
    void settingASliderToItsPositionRunsNothing();

    void promote_data();
    void promote();
    void leftReleaseBelongsToThePressedSwatch();
    void leftPressElsewhereReleasedOnSwatchPromotesNothing();
    void rightReleaseBelongsToTheSwatchUnderThePointer();
    void doubleClickPromotesTwice();

    void randomColor_data();
    void randomColor();

    void inputBoxOffersBlackSelected();
    void typedCode_data();
    void typedCode();
    void cancellingTheInputBoxChangesNothing_data();
    void cancellingTheInputBoxChangesNothing();
    void badTypedCodeShowsTheError_data();
    void badTypedCodeShowsTheError();

    void labelDoubleClickCopiesTheCode();
    void webSiteCommandOpensTheSiteWithSlash();
    void statusBarClickOpensTheSiteOnce_data();
    void statusBarClickOpensTheSiteOnce();
    void aboutBox_data();
    void aboutBox();
    void exitClosesTheWindow();

    void exportWritesThePageOfTheLabels();
    void exportRemembersThePathAndCancelWritesNothing();
    void exportErrorsShowTheErrorDisplay_data();
    void exportErrorsShowTheErrorDisplay();

    void accessibleNamesAndDescriptionsFollow();

    void theDoorSignalsStepsGuardAndClosing();

private:
    // Stands in for the browser and is shared by all tests. Its address is registered with
    // QDesktopServices, so it has to outlive that registration, which cleanupTestCase() ends.
    UrlRecorder urls_;
};

void MainWindowTest::initTestCase()
{
    // From here on QDesktopServices::openUrl() calls the slot named "open" on urls_ instead of
    // starting a browser. The slot is looked up by name at run time, so renaming it would not be
    // caught by the compiler. Both schemes are covered, so the tests do not depend on which one
    // the address uses.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls_, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls_, "open");
}

void MainWindowTest::cleanup()
{
    // Runs after a failed test too, so addresses opened by one row cannot count in the next.
    urls_.Urls.clear();
}

void MainWindowTest::cleanupTestCase()
{
    // The handlers hold a pointer to urls_, so they are taken out while the recorder still exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

// ---------------------------------------------------------------------------
// The window as it opens

void MainWindowTest::startState()
{
    const auto form = ShownForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("Huevora"));
    QCOMPARE(Sliders(*form), (QList<int>{0, 0, 0}));
    // No cycle has run: swatches 2..6 are black although black's row is not.
    VerifyShows(*form, QStringList(6, QStringLiteral("#000000")));
    // This asks the window for its own focus child, which is known even when the window is not the
    // active one. QApplication::focusWidget() would need an active window, as tabOrder() arranges.
    QCOMPARE(form->focusWidget(), form->TrackBarRed);
    for (QSlider* slider : {form->TrackBarRed, form->TrackBarGreen, form->TrackBarBlue}) {
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 255);
        QCOMPARE(slider->pageStep(), 10);
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(slider->tickPosition(), QSlider::NoTicks);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
    }
    // The pick mode is present but out of reach.
    QVERIFY(!form->Button2->isVisible());
    QVERIFY(!form->IsPicking());
    QCOMPARE(form->Button2->text(), QStringLiteral("Pick a color "));
    QCOMPARE(form->Timer2->interval(), 50);
    QVERIFY(!form->Timer2->isActive());
    // The save dialog is not made until an export asks for it.
    // exportRemembersThePathAndCancelWritesNothing() checks that it is kept from then on.
    QVERIFY(!form->SaveDialog1);
    QCOMPARE(form->StatusCredit->text(), QStringLiteral("(c) 2002-2004 Pellmoor"));
    QCOMPARE(form->StatusSite->text(), kSite);
    QCOMPARE(form->statusBar()->cursor().shape(), Qt::PointingHandCursor);
}

// The control column holds object names, which layout() looks up with findChild(), so renaming an
// object in the form breaks its row.
void MainWindowTest::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");  // relative to its group box or the client area
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(2, 2, 639, 228);
    QTest::newRow("TrackBarRed") << "TrackBarRed" << QRect(10, 27, 447, 27);
    QTest::newRow("TrackBarGreen") << "TrackBarGreen" << QRect(10, 92, 447, 27);
    QTest::newRow("TrackBarBlue") << "TrackBarBlue" << QRect(11, 161, 446, 27);
    QTest::newRow("ImageRed") << "ImageRed" << QRect(23, 54, 429, 20);
    QTest::newRow("ImageGreen") << "ImageGreen" << QRect(23, 119, 429, 20);
    QTest::newRow("ImageBlue") << "ImageBlue" << QRect(23, 188, 429, 20);
    QTest::newRow("PrimaryColor") << "PrimaryColor" << QRect(472, 32, 150, 150);
    QTest::newRow("Button1") << "Button1" << QRect(472, 192, 150, 25);
    // This rectangle overlaps the top of PrimaryColor: it covers y 16 to 40 and the big swatch
    // starts at y 32. The two do not clash on the screen at start because Button2 is hidden, and a
    // hidden widget still has a geometry to compare.
    QTest::newRow("Button2") << "Button2" << QRect(496, 16, 107, 25);
    QTest::newRow("GroupBox2") << "GroupBox2" << QRect(0, 240, 641, 137);
    // The steps between the columns are 108, 108, 109, 108 and 108, so the positions are listed,
    // not computed from a fixed spacing.
    const int lefts[] = {12, 120, 228, 337, 445, 553};
    for (int k = 1; k <= 6; ++k) {
        // Object names count from 1 and the array from 0. A label has the left edge and width of
        // its swatch and starts 9 pixels below it: the swatch ends at 24 + 80 = 104, the label
        // begins at 113.
        const QString shape = QStringLiteral("Shape%1").arg(k);
        const QString label = QStringLiteral("Label%1").arg(k);
        QTest::newRow(qPrintable(shape)) << shape << QRect(lefts[k - 1], 24, 80, 80);
        QTest::newRow(qPrintable(label)) << label << QRect(lefts[k - 1], 113, 80, 16);
    }
}

void MainWindowTest::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    const auto form = ShownForm();
    auto* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    // A geometry is relative to the parent, so the same numbers under another parent would be
    // another place on the screen. The parent is therefore checked as well: the group boxes sit in
    // the central widget, swatches and labels in GroupBox2, the remaining controls in GroupBox1.
    const bool inGroup = control.startsWith("GroupBox")
                             ? widget->parentWidget() == form->centralWidget()
                         : control.startsWith("Shape") || control.startsWith("Label")
                             ? widget->parentWidget() == form->GroupBox2
                             : widget->parentWidget() == form->GroupBox1;
    QVERIFY(inGroup);
}

void MainWindowTest::clientAreaAndFrame()
{
    const auto form = ShownForm();
    // The height of the menu bar depends on style and font, so it is measured and everything below
    // is offset by it. The fixed part is 404 pixels: 385 for the central widget and 19 for the
    // status bar.
    const int menuHeight = form->menuBar()->height();
    QVERIFY(menuHeight > 0);
    QCOMPARE(form->size(), QSize(648, menuHeight + 404));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->centralWidget()->geometry(), QRect(0, menuHeight, 648, 404 - 19));
    QCOMPARE(form->statusBar()->geometry(), QRect(0, menuHeight + 404 - 19, 648, 19));
    QCOMPARE(form->StatusCredit->width(), 200);
    // The site panel takes what the 200 pixels of the credit panel leave of the 648. The style may
    // use some of that for margins, so a lower bound is checked and not an exact width.
    QVERIFY(form->StatusSite->width() > 300);
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
}

void MainWindowTest::menuTexts()
{
    const auto form = ShownForm();
    // Separators become "-", so their places are compared along with the commands. text() also
    // returns the ampersand of a mnemonic, so adding one to a menu text fails the comparison.
    const auto texts = [](const QMenu* menu) {
        QStringList list;
        for (const QAction* action : menu->actions())
            list << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    };
    QStringList bar;
    for (const QAction* action : form->menuBar()->actions())
        bar << action->text();
    QCOMPARE(bar, (QStringList{"File", "Edit", "Colors", "Palette", "About"}));
    QCOMPARE(texts(form->MenuEdit), (QStringList{"Undo", "Redo"}));
    QCOMPARE(texts(form->MenuFile), (QStringList{"Input primary color by HTML hex code",
                                                 "Export colors to HTML file", "-", "Exit"}));
    QCOMPARE(texts(form->MenuAbout),
             (QStringList{"Visit program web site (for updates)", "-", "About..."}));
    // The texts alone do not show which action stands behind them. These two lines tie the entries
    // to the members that other tests trigger; separators count as actions, which is why About...
    // is at index 2.
    QCOMPARE(form->MenuFile->actions().at(0), form->M15);
    QCOMPARE(form->MenuAbout->actions().at(2), form->M99);

    QCOMPARE(texts(form->MenuColors),
             (QStringList{"Pick a color from the screen", "-", "Paste color code",
                          "Adjust primary color", "-", "Copy primary color code",
                          "Copy primary color as", "Copy scheme as", "Export scheme as...", "-",
                          "Show contrast", "Show color vision", "Show harmonies"}));
    QCOMPARE(texts(form->MenuCopyPrimaryAs),
             (QStringList{"rgb()", "hsl()", "hwb()", "lab()", "lch()", "oklab()", "oklch()",
                          "color(display-p3)"}));
    QCOMPARE(texts(form->MenuCopySchemeAs),
             (QStringList{"Codes", "CSS custom properties", "JSON", "GIMP palette"}));
    // The keys the menu shows are the keys that run the commands.
    const auto key = [](const QAction* action) {
        // PortableText gives the same key names in any language and on any platform, where the
        // native form could differ.
        return action->shortcut().toString(QKeySequence::PortableText);
    };
    QCOMPARE(key(form->ActionPickColor), QStringLiteral("P"));
    QCOMPARE(key(form->ActionPasteCode), QStringLiteral("Ctrl+V"));
    QCOMPARE(key(form->ActionCopyPrimaryCode), QStringLiteral("Ctrl+C"));
    QCOMPARE(key(form->ActionShowContrast), QStringLiteral("Ctrl+K"));
    QVERIFY(form->ActionShowContrast->isCheckable());
    QVERIFY(!form->ActionShowContrast->isChecked());
}

void MainWindowTest::hints_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("red") << "TrackBarRed"
                         << "Red";
    QTest::newRow("green") << "TrackBarGreen"
                           << "Green";
    QTest::newRow("blue") << "TrackBarBlue"
                          << "Blue";
    QTest::newRow("swatch 1") << "Shape1"
                              << "Primary color";
    QTest::newRow("swatch 4") << "Shape4"
                              << "Click to promote to primary color";
    QTest::newRow("label 6") << "Label6"
                             << "Double click to copy to clipboard";
}

void MainWindowTest::hints()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);
    const auto form = ShownForm();
    auto* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), hint);
    // Both times are in milliseconds: the hint comes up after half a second and stays for two and
    // a half.
    QCOMPARE(widget->toolTipDuration(), 2500);
    // Qt asks the style of the widget under the pointer for the wake-up delay.
    QCOMPARE(widget->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, widget), 500);
}

void MainWindowTest::tabOrder()
{
    const auto form = ShownForm();
    // QApplication::focusWidget() is null while no window of the program is active, so the test
    // has to wait for activation before it can follow the focus.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), form->TrackBarRed);
    // The red slider has the focus at the start, so the list begins with its successor and ends
    // with red again, which proves that the chain closes. Button2 is not in it because it is
    // hidden.
    const QList<QWidget*> order{form->TrackBarGreen, form->TrackBarBlue, form->Button1,
                                form->TrackBarRed};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

// ---------------------------------------------------------------------------
// The update cycle

void MainWindowTest::sliderRunsTheCycle_data()
{
    // These strings select a branch in the test and are not object names. "redHome" and
    // "blue1then0" stand for a way of reaching the position, which the position alone would not
    // express.
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("green to 255") << "green" << 255 << Codes(kGreenRow);
    QTest::newRow("red to 255") << "red" << 255 << Codes(kRedRow);
    // A key the slider acts on runs the cycle although the thumb stays put.
    QTest::newRow("Home at 0") << "redHome" << 0 << Codes(kBlackRow);
    // The first change brings swatches 2..6 in line with black.
    QTest::newRow("blue to 0 after 1") << "blue1then0" << 0 << Codes(kBlackRow);
}

// The slider is moved in different ways, by setValue() or by a key, and each must end with the
// whole row recomputed. VerifyShows() compares the labels with the expected codes and the labels
// with the swatches.
void MainWindowTest::sliderRunsTheCycle()
{
    QFETCH(QString, slider);
    QFETCH(int, position);
    QFETCH(QStringList, codes);
    const auto form = ShownForm();
    if (slider == "green") {
        form->TrackBarGreen->setValue(position);
    } else if (slider == "red") {
        // As the user does it: keyboard focus and the End key.
        QTest::keyClick(form->TrackBarRed, Qt::Key_End);
        QCOMPARE(form->TrackBarRed->value(), position);
    } else if (slider == "redHome") {
        QTest::keyClick(form->TrackBarRed, Qt::Key_Home);
        QCOMPARE(form->TrackBarRed->value(), position);
    } else {
        // A fresh slider is already at 0, and setting it to 0 changes nothing and runs no cycle.
        // Moving it to 1 first makes the step back to 0 a real change.
        form->TrackBarBlue->setValue(1);
        form->TrackBarBlue->setValue(position);
    }
    VerifyShows(*form, codes);
}

// QSlider reports a value only when it differs from the one it has after clamping. That no cycle
// ran shows in the labels: the start row is black six times, while a computed black row would have
// #4D4D4D in second place and #FFFFFF in fifth.
void MainWindowTest::settingASliderToItsPositionRunsNothing()
{
    const auto form = ShownForm();
    form->TrackBarRed->setValue(0);
    form->TrackBarGreen->setValue(-20);  // clamps to 0
    QCOMPARE(LabelCodes(*form), QStringList(6, QStringLiteral("#000000")));
    form->TrackBarRed->setValue(300);  // clamps to 255, a real change
    QCOMPARE(form->TrackBarRed->value(), 255);
    // The third code of red's row proves that the clamped move did run the cycle. Had it not, the
    // label would still read #000000.
    QCOMPARE(form->Label3->text(), QStringLiteral("#FF5500"));
}

// ---------------------------------------------------------------------------
// Promotion

void MainWindowTest::promote_data()
{
    // Swatches are numbered from 1 here, as in the member names; promote() subtracts 1 for the
    // index into Shapes().
    QTest::addColumn<int>("swatch");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QList<int>>("sliders");
    QTest::addColumn<QStringList>("codes");
    const QStringList white = Codes(kWhiteRow);
    QTest::newRow("white, left button")
        << 5 << Qt::LeftButton << QList<int>{255, 255, 255} << white;
    QTest::newRow("white, right button")
        << 5 << Qt::RightButton << QList<int>{255, 255, 255} << white;
    QTest::newRow("white, middle button")
        << 5 << Qt::MiddleButton << QList<int>{255, 255, 255} << white;
    // #4D4D4D is 77 in every channel, not the 76.5 of 30 % of 255.
    // Only swatch 1 is checked: the rest of that row is the colour model's.
    QTest::newRow("#4D4D4D gives 77")
        << 2 << Qt::LeftButton << QList<int>{77, 77, 77} << QStringList{"#4D4D4D"};
}

void MainWindowTest::promote()
{
    QFETCH(int, swatch);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QList<int>, sliders);
    QFETCH(QStringList, codes);
    const auto form = ShownForm();
    // Called directly because the sliders already stand at 0 and setting them would run nothing.
    // Without it all six swatches are still black and a promotion could not be told from no
    // promotion.
    form->TrackBarChange();  // black's row: swatch 2 #4D4D4D, swatch 5 #FFFFFF
    Swatch* shape = form->Shapes()[std::size_t(swatch - 1)];
    QTest::mouseClick(form->windowHandle(), button, {}, WindowPos(shape));
    QCOMPARE(Sliders(*form), sliders);
    VerifyShows(*form, codes);
}

// The left button goes by the press: the swatch that took it is promoted on release, wherever the
// pointer is by then. The release point here lies at negative coordinates, so no widget of the
// window is under it.
void MainWindowTest::leftReleaseBelongsToThePressedSwatch()
{
    const auto form = ShownForm();
    form->TrackBarChange();
    QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, WindowPos(form->Shape5));
    QCOMPARE(Sliders(*form), (QList<int>{0, 0, 0}));  // nothing on the press
    // Released far outside the window, above and left of it.
    QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, QPoint(-40, -60));
    QCOMPARE(Sliders(*form), (QList<int>{255, 255, 255}));
}

// The counterpart for the left button: a release on a swatch counts for nothing if the press was
// not on it. In black's row or any other, the sliders must keep their 10, 20, 30 and the row its
// codes.
void MainWindowTest::leftPressElsewhereReleasedOnSwatchPromotesNothing()
{
    const auto form = ShownForm();
    SetSliders(*form, 10, 20, 30);
    const QStringList before = LabelCodes(*form);
    // The point is free background: the swatches of this group begin at y 24, and x 100 falls
    // between the first, which ends at 92, and the second, which starts at 120.
    const QPoint groupBackground = form->GroupBox2->mapTo(form.get(), QPoint(100, 5));
    QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, groupBackground);
    QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, WindowPos(form->Shape5));
    QCOMPARE(Sliders(*form), (QList<int>{10, 20, 30}));
    QCOMPARE(LabelCodes(*form), before);
}

// Unlike the left button, the right and middle buttons go by the release. Pressing on swatch 2 (77
// in every channel) and releasing on swatch 5 (255) gives different results for the two rules, so
// the sliders tell which one held.
void MainWindowTest::rightReleaseBelongsToTheSwatchUnderThePointer()
{
    const auto form = ShownForm();
    form->TrackBarChange();
    QTest::mousePress(form->windowHandle(), Qt::RightButton, {}, WindowPos(form->Shape2));
    QTest::mouseRelease(form->windowHandle(), Qt::RightButton, {}, WindowPos(form->Shape5));
    QCOMPARE(Sliders(*form), (QList<int>{255, 255, 255}));

    // Pressed on the background, released on a swatch: still that swatch.
    const QPoint background = form->GroupBox1->mapTo(form.get(), QPoint(300, 215));
    QTest::mousePress(form->windowHandle(), Qt::MiddleButton, {}, background);
    QTest::mouseRelease(form->windowHandle(), Qt::MiddleButton, {}, WindowPos(form->Shape2));
    // The first half of the test made white the primary colour, so swatch 2 now shows a different
    // shade than it did for black: B3 in hex is 11 * 16 + 3 = 179.
    QCOMPARE(Sliders(*form), (QList<int>{179, 179, 179}));  // #B3B3B3, white's shade
}

void MainWindowTest::doubleClickPromotesTwice()
{
    // The same swatch clicked twice, slowly, on one window and double-clicked
    // on the other: both end in the same place, past the first promotion.
    const auto twice = ShownForm();
    const auto doubled = ShownForm();
    // Both windows start from red's row, so the third swatch is #FF5500 in each and any later
    // difference comes from the clicks.
    for (TForm1* form : {twice.get(), doubled.get()})
        form->TrackBarRed->setValue(255);

    QTest::mouseClick(twice->windowHandle(), Qt::LeftButton, {}, WindowPos(twice->Shape3));
    const QList<int> once = Sliders(*twice);
    QCOMPARE(once, (QList<int>{255, 85, 0}));  // #FF5500
    QTest::mouseClick(twice->windowHandle(), Qt::LeftButton, {}, WindowPos(twice->Shape3));
    // The second click promotes the third swatch of the new row. If that gave the same colour as
    // before, the comparison below could not tell one promotion from two.
    QVERIFY(Sliders(*twice) != once);

    QTest::mouseDClick(doubled->windowHandle(), Qt::LeftButton, {}, WindowPos(doubled->Shape3));
    QCOMPARE(Sliders(*doubled), Sliders(*twice));
    VerifyShows(*doubled, LabelCodes(*twice));
}

// ---------------------------------------------------------------------------
// Random colour

void MainWindowTest::randomColor_data()
{
    // The value the clock returns serves as the seed, in milliseconds since midnight as the row
    // names show. The sliders column is in red, green, blue order although blue is drawn first,
    // then red, then green.
    QTest::addColumn<quint32>("clock");
    QTest::addColumn<QList<int>>("sliders");  // red, green, blue
    QTest::addColumn<QString>("code");
    // seed 1000: 1000 * 134775813 + 1 = 134775813001 = 31 * 2^32 + 1631826825;
    // 255 * 1631826825 = 416115840375, div 2^32 = 96 -> blue. Two more
    // steps give 178 (red) and 100 (green).
    QTest::newRow("1 s after midnight") << quint32(1000) << QList<int>{178, 100, 96} << "#B26460";
    // seed 0 -> 1 -> 255 * 1 div 2^32 = 0 for blue.
    QTest::newRow("midnight") << quint32(0) << QList<int>{8, 219, 0} << "#08DB00";
    // A seed whose first step lands on 2^32 - 1, the largest value there is:
    // 255 * (2^32 - 1) div 2^32 = 254, so 255 itself is never drawn.
    QTest::newRow("largest draw is 254")
        << quint32(1298181734) << QList<int>{246, 51, 254} << "#F633FE";
}

void MainWindowTest::randomColor()
{
    QFETCH(quint32, clock);
    QFETCH(QList<int>, sliders);
    QFETCH(QString, code);
    const auto form = ShownForm();
    // The clock has to be replaced before the click, since the click is what reads it. With a
    // fixed seed the colour is the same on every run.
    form->RandomSeedClock = [clock] { return clock; };
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(Sliders(*form), sliders);
    // The braces make a list of one code, so swatch 1 is compared with the table and the others
    // only with their own labels.
    VerifyShows(*form, {code});
}

// ---------------------------------------------------------------------------
// Typed colour

void MainWindowTest::inputBoxOffersBlackSelected()
{
    const auto form = ShownForm();
    // A primary colour other than black shows that the box offers #000000 as a fixed text and not
    // the current colour.
    SetSliders(*form, 1, 2, 3);
    bool seen = false;
    // This runs inside the modal loop that trigger() starts below. A failed check leaves only the
    // lambda, so seen is set as its last step and proves that all the checks before it were
    // reached.
    ModalAnswer answer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("HTML hex code color selection"));
        QCOMPARE(dialog->labelText(),
                 QStringLiteral("Please input HTML hex color code to use as the primary color."));
        auto* edit = dialog->findChild<QLineEdit*>();
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("#000000"));
        // The whole text is selected, so whatever the user types replaces it. typedCode() relies
        // on this.
        QCOMPARE(edit->selectedText(), QStringLiteral("#000000"));
        QCOMPARE(edit->maxLength(), 255);
        seen = true;
    });
    form->M15->trigger();
    QVERIFY(seen);
}

void MainWindowTest::typedCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("sliders");
    QTest::addColumn<QStringList>("codes");  // the row, or its first codes
    // The short form doubles its digits: F, 5 and 0 become FF, 55 and 00, that is 255, 85 and 0.
    QTest::newRow("#F50") << "#F50" << QList<int>{255, 85, 0} << QStringList{"#FF5500"};
    QTest::newRow("#336699") << "#336699" << QList<int>{51, 102, 153} << Codes(kSteelRow);
    QTest::newRow("lower case, no #")
        << "aabbcc" << QList<int>{170, 187, 204} << QStringList{"#AABBCC"};
    QTest::newRow("3 digits") << "fff" << QList<int>{255, 255, 255} << Codes(kWhiteRow);
    // With seven characters the first is dropped whatever it is, and the remaining six are read as
    // three pairs. The row "#F50" shows the same for four characters; three or six are taken
    // without dropping any.
    QTest::newRow("any first character")
        << "x0000FF" << QList<int>{0, 0, 255} << QStringList{"#0000FF"};
}

void MainWindowTest::typedCode()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, sliders);
    QFETCH(QStringList, codes);
    const auto form = ShownForm();
    ModalAnswer answer([&](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>();
        QVERIFY(edit);
        QTest::keyClicks(edit, typed);  // replaces the selected initial text
        QTest::keyClick(edit, Qt::Key_Return);
    });
    form->M15Click();
    // Exactly one box means the code was accepted; a rejected one brings up an error box as the
    // second.
    QCOMPARE(answer.Count(), 1);
    QCOMPARE(Sliders(*form), sliders);
    VerifyShows(*form, codes);
    QCOMPARE(form->PrimaryColor->color(), Packed(sliders[0], sliders[1], sliders[2]));
}

void MainWindowTest::cancellingTheInputBoxChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "cancel";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("close box") << "close";
}

void MainWindowTest::cancellingTheInputBoxChangesNothing()
{
    QFETCH(QString, how);
    const auto form = ShownForm();
    SetSliders(*form, 10, 200, 30);
    const QStringList before = LabelCodes(*form);
    ModalAnswer answer([&](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>();
        // White is typed before cancelling. If the text were taken after all, the sliders would
        // jump to 255 and the comparisons at the end would fail.
        QTest::keyClicks(edit, QStringLiteral("#FFFFFF"));
        if (how == "cancel") {
            for (QPushButton* button : modal->findChildren<QPushButton*>()) {
                // The button is found by its English caption, so a translated dialog would not be
                // cancelled here and the visibility check below would fail.
                if (button->text() == QStringLiteral("Cancel"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        } else if (how == "escape") {
            QTest::keyClick(edit, Qt::Key_Escape);
        } else {
            modal->close();
        }
        // Checked while still in the callback, so it is the button, the key or close() itself that
        // has shut the box.
        QVERIFY(!modal->isVisible());
    });
    form->M15Click();
    QCOMPARE(answer.Count(), 1);
    QCOMPARE(Sliders(*form), (QList<int>{10, 200, 30}));
    QCOMPARE(LabelCodes(*form), before);
}

void MainWindowTest::badTypedCodeShowsTheError_data()
{
    // Two kinds of refusal are covered. A wrong number of characters, counting the #, quotes the
    // whole input; a pair that is not hex quotes that pair alone with a $ before it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("five characters") << "#1234"
                                     << "'#1234' is not a valid HTML hex color code.";
    QTest::newRow("eight characters") << "#1234567"
                                      << "'#1234567' is not a valid HTML hex color code.";
    QTest::newRow("empty") << ""
                           << "'' is not a valid HTML hex color code.";
    QTest::newRow("bad red pair") << "#GG0000"
                                  << "'$GG' is not a valid integer value.";
    // The message shows the doubled digits. F and 5 are valid as FF and 55, so Z is the first to
    // fail and appears as ZZ.
    QTest::newRow("bad blue pair, short form") << "#F5Z"
                                               << "'$ZZ' is not a valid integer value.";
    // Seven characters pass the length rule. Without the # the pairs are "33", " 6" and "99", and
    // the blank makes the green one invalid.
    QTest::newRow("blank inside") << "#33 699"
                                  << "'$ 6' is not a valid integer value.";
}

void MainWindowTest::badTypedCodeShowsTheError()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const auto form = ShownForm();
    SetSliders(*form, 10, 200, 30);
    const QStringList before = LabelCodes(*form);
    QString shownText;
    ModalAnswer answer([&](QWidget* modal) {
        // The callback runs once for the input dialog and once more for the error box that follows
        // it, so the type of the box decides what to do.
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            auto* edit = input->findChild<QLineEdit*>();
            // The offered text is deleted explicitly because of the empty row: typing nothing
            // would leave #000000 in place, which is a valid code.
            edit->selectAll();
            edit->del();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
            return;
        }
        AnswerErrorBox(modal, shownText);
    });
    form->M15Click();
    QCOMPARE(answer.Count(), 2);
    QCOMPARE(shownText, message);
    QCOMPARE(Sliders(*form), (QList<int>{10, 200, 30}));
    QCOMPARE(LabelCodes(*form), before);
}

// ---------------------------------------------------------------------------
// Clipboard, web site, About, Exit

void MainWindowTest::labelDoubleClickCopiesTheCode()
{
    const auto form = ShownForm();
    form->TrackBarRed->setValue(255);
    // Known contents make both outcomes visible: a copy replaces them and a click that copies
    // nothing leaves them.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, WindowPos(form->Label3));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("#FF5500"));
    // A single click copies nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, WindowPos(form->Label4));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("something else"));
    // With another button held on Label5, Qt routes the double-click on
    // Label2 to Label5: neither label's code may be copied by mistake.
    QTest::mousePress(form->windowHandle(), Qt::RightButton, {}, WindowPos(form->Label5));
    QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       WindowPos(form->Label2));
    // The right button is let go again before the check, so the press and release stay paired.
    // Either result below is accepted, no copy or the code of Label2; what must not appear is the
    // code of Label5.
    QTest::mouseRelease(form->windowHandle(), Qt::RightButton, {}, WindowPos(form->Label2));
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied == QStringLiteral("something else") || copied == form->Label2->text(),
             qPrintable(copied));
}

void MainWindowTest::webSiteCommandOpensTheSiteWithSlash()
{
    const auto form = ShownForm();
    form->M91->trigger();
    // Comparing the whole list checks the address and also that the site was opened just once.
    QCOMPARE(urls_.Urls, (QList<QUrl>{QUrl(kSite + "/")}));
}

void MainWindowTest::statusBarClickOpensTheSiteOnce_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("credit panel") << "credit" << false;
    QTest::newRow("site panel") << "site" << false;
    // A double-click contains two presses and two releases, yet the site may be opened only once.
    QTest::newRow("double-click") << "site" << true;
}

void MainWindowTest::statusBarClickOpensTheSiteOnce()
{
    QFETCH(QString, where);
    QFETCH(bool, doubleClick);
    const auto form = ShownForm();
    const QPoint pos = WindowPos(where == "credit" ? form->StatusCredit : form->StatusSite);
    if (doubleClick)
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, pos);
    else
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, pos);
    QCOMPARE(urls_.Urls, (QList<QUrl>{QUrl(kSite + "/")}));
    // The right button is no click.
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, pos);
    QCOMPARE(urls_.Urls.size(), 1);
}

void MainWindowTest::aboutBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<QUrl>>("opened");
    // The box opens the address exactly as its text shows it, without the slash that the menu
    // command adds.
    QTest::newRow("OK opens the site unchanged") << "ok" << QList<QUrl>{QUrl(kSite)};
    QTest::newRow("Enter is OK") << "enter" << QList<QUrl>{QUrl(kSite)};
    QTest::newRow("Cancel") << "cancel" << QList<QUrl>{};
    QTest::newRow("Esc") << "escape" << QList<QUrl>{};
}

void MainWindowTest::aboutBox()
{
    QFETCH(QString, how);
    QFETCH(QList<QUrl>, opened);
    const auto form = ShownForm();
    const QString text = "Huevora version " + kVersionText + "\n(c) 2002-2004 Pellmoor\n" + kSite +
                         "\n\nVisit the web site for more information and updates. You can also "
                         "subscribe to the mailing list to receive a short e-mail when an "
                         "update will be released.";
    // The contents are checked before the box is answered, and the expected text is put together
    // from the address and version constants, so a new version number needs no change here.
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Information"));
        QCOMPARE(box->icon(), QMessageBox::Information);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
        // The default button is the reason Enter acts like OK in the second row of the table.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
        if (how == "ok")
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        else if (how == "cancel")
            QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
        else
            QTest::keyClick(box, how == "enter" ? Qt::Key_Return : Qt::Key_Escape);
        QVERIFY(!box->isVisible());
    });
    form->M99->trigger();
    QCOMPARE(answer.Count(), 1);
    QCOMPARE(urls_.Urls, opened);
}

void MainWindowTest::exitClosesTheWindow()
{
    const auto form = ShownForm();
    form->M19->trigger();
    QVERIFY(!form->isVisible());
}

// ---------------------------------------------------------------------------
// Export

void MainWindowTest::exportWritesThePageOfTheLabels()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("colors.html"));
    const auto form = ShownForm();
    form->TrackBarRed->setValue(255);
    // Replaces running the dialog: the returned path is taken as the user's choice, and an empty
    // one means the dialog was cancelled. The dialog itself is still passed in, so its settings
    // can be examined.
    form->ExecSaveDialog = [&](QFileDialog& dialog) {
        // QCOMPARE and QVERIFY contain a bare return, which does not compile in a lambda that
        // returns a QString. The inner lambda returns nothing and makes room for them; after a
        // failure the path is still handed back.
        [&] {
            QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(dialog.defaultSuffix(), QStringLiteral("html"));
            QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
        }();
        return path;
    };
    form->M16->trigger();
    // The file is not opened until the export is reported as ended, since it need not be complete
    // when trigger() returns.
    QVERIFY(ExportsEnded(*form));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray page = file.readAll();
    QVERIFY(page.endsWith("</body></html>"));
    QVERIFY(!page.contains('\n') && !page.contains('\r'));
    QVERIFY(page.contains("href=\"" + kSite.toLatin1() + "/\""));
    // The six codes in the order of the row, each twice.
    qsizetype at = 0;
    // The position only moves forward: each search starts at the hit before it. The page must
    // therefore have the background of a code, then its text, then the background of the next
    // code, or one of the searches returns -1.
    for (const char* code : kRedRow.codes) {
        at = page.indexOf(QByteArray("background: ") + code, at);
        QVERIFY2(at >= 0, code);
        at = page.indexOf(QByteArray(">") + code + "</div>", at);
        QVERIFY2(at >= 0, code);
    }
}

void MainWindowTest::exportRemembersThePathAndCancelWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("first.html"));
    const auto form = ShownForm();

    QStringList offered;
    QString answer;
    // The lambda notes what the dialog proposes and then gives the current value of answer. It
    // captures by reference, so changing answer between the exports plays a user who chooses
    // differently each time.
    form->ExecSaveDialog = [&](QFileDialog& dialog) {
        offered << dialog.selectedFiles().value(0);
        return answer;
    };

    answer = first;
    form->M16Click();
    QVERIFY(ExportsEnded(*form));
    QFileDialog* dialog = form->SaveDialog1;
    QVERIFY(dialog);
    QVERIFY(QFile::exists(first));

    answer.clear();  // the user cancels
    form->M16Click();
    QCOMPARE(form->SaveDialog1, dialog);  // one dialog for every export
    answer.clear();
    // A third run is needed to see what the cancelled second one left behind: the path offered now
    // must still be the first file.
    form->M16Click();

    QCOMPARE(offered.size(), 3);
    QVERIFY(!offered[0].endsWith(QStringLiteral("first.html")));
    QCOMPARE(offered[1], first);
    QCOMPARE(offered[2], first);  // cancelling kept it
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("first.html")});

    // A path whose folder is not there is remembered too (the export
    // failed); the dialog is then offered its name alone, not a path it
    // would mangle.
    const QString lost = dir.filePath(QStringLiteral("gone/lost.html"));
    answer = lost;
    {
        // The box is counted after ExportsEnded(), because the error of an export can arrive later
        // than M16Click() returns. The block ends this ModalAnswer before the next export.
        ModalAnswer errorBox([](QWidget*) {});  // closes "Cannot create file ..."
        form->M16Click();
        QVERIFY(ExportsEnded(*form));
        QCOMPARE(errorBox.Count(), 1);
    }
    answer.clear();
    form->M16Click();
    // The failed export was the fourth run; the fifth is cancelled and serves to read what the
    // dialog now proposes.
    QCOMPARE(offered.size(), 5);
    QCOMPARE(QFileInfo(offered[4]).fileName(), QStringLiteral("lost.html"));
    QVERIFY(!offered[4].contains(QStringLiteral("gone")));
}

void MainWindowTest::exportErrorsShowTheErrorDisplay_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    const QString missing = QDir::tempPath() + "/huevora-no-such-folder/colors.html";
    QTest::newRow("folder missing") << missing << "Cannot create file " + missing + ".";
    // On Linux this device can be opened but refuses every write as if the disk were full, so the
    // error comes from writing and not from creating the file.
    QTest::newRow("disk full") << "/dev/full"
                               << "Stream write error.";
    // Nobody reads the pipe: the window must not wait for a reader.
    static QTemporaryDir pipeFolder;
    QVERIFY(pipeFolder.isValid());
    const QString pipe = pipeFolder.filePath(QStringLiteral("colors.html"));
    // The existence check lets this function run more than once in a process: the static folder
    // would still hold the pipe, and mkfifo() fails on a name that is taken. Opening a pipe for
    // writing normally blocks until somebody reads it.
    QVERIFY(QFileInfo::exists(pipe) || ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    QTest::newRow("pipe nobody reads") << pipe << "Cannot create file " + pipe + ".";
}

void MainWindowTest::exportErrorsShowTheErrorDisplay()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    const auto form = ShownForm();
    form->ExecSaveDialog = [&](QFileDialog&) { return path; };
    QString shown;
    // Set up before the export and kept until it has ended, so the error box is answered whenever
    // it appears. Its text is kept in shown and compared afterwards.
    ModalAnswer answer([&](QWidget* modal) { AnswerErrorBox(modal, shown); });
    form->M16Click();
    QVERIFY(ExportsEnded(*form));
    QCOMPARE(answer.Count(), 1);
    QCOMPARE(shown, message);
    QVERIFY(form->isVisible());  // the program carries on
}

// ---------------------------------------------------------------------------
// Accessibility

void MainWindowTest::accessibleNamesAndDescriptionsFollow()
{
    const auto form = ShownForm();
    // Reads the texts through the interface that assistive tools use, not from the widget's
    // properties. A widget without an interface gives an empty string, which fails the comparison
    // instead of crashing the test.
    const auto text = [](QWidget* widget, QAccessible::Text kind) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        return iface ? iface->text(kind) : QString();
    };
    QCOMPARE(text(form->PrimaryColor, QAccessible::Name), QStringLiteral("Primary color"));
    // The code, then the nearest CSS name: alone where the colour is that
    // named colour, after "near" otherwise.
    QCOMPARE(text(form->PrimaryColor, QAccessible::Description), QStringLiteral("#000000, black"));
    QCOMPARE(text(form->Label1, QAccessible::Description), QStringLiteral("#000000, black"));

    form->TrackBarGreen->setValue(255);
    const QStringList codes = Codes(kGreenRow);
    QCOMPARE(LabelCodes(*form), codes);
    for (int k = 1; k <= 6; ++k) {
        Swatch* shape = form->Shapes()[std::size_t(k - 1)];
        QLabel* label = form->Labels()[std::size_t(k - 1)];
        QCOMPARE(text(shape, QAccessible::Name), QStringLiteral("Swatch %1").arg(k));
        // The expected text is built with the program's own colour functions, so this loop checks
        // that swatch and label k describe the code at their place in the row. The wording itself
        // is pinned by the literal texts before and after the loop.
        const QString named = codes.at(k - 1) + QStringLiteral(", ") +
                              QString::fromStdString(
                                  ColourName(RgbToColor(HtmlToRgb(codes.at(k - 1).toStdString()))));
        QCOMPARE(text(shape, QAccessible::Description), named);
        QCOMPARE(text(label, QAccessible::Name), QStringLiteral("Code %1").arg(k));
        QCOMPARE(text(label, QAccessible::Description), named);
    }
    QCOMPARE(text(form->PrimaryColor, QAccessible::Description), QStringLiteral("#00FF00, lime"));
    // Hand-checked: #336699 is nearer royalblue than steelblue by CIEDE2000.
    form->SetPrimaryFromCode(QStringLiteral("#336699"));
    QCOMPARE(text(form->Label1, QAccessible::Description),
             QStringLiteral("#336699, near royalblue"));
}

// The door is the form's interface to other parts of the program. The spies count its signals from
// the moment they are connected, so the counts below cover just what this test does.
void MainWindowTest::theDoorSignalsStepsGuardAndClosing()
{
    const auto form = ShownForm();
    FormDoor& door = form->Door();
    QCOMPARE(&door.Window(), static_cast<QWidget*>(form.get()));
    QSignalSpy steps(&door, &FormDoor::stepEnded);
    QSignalSpy taken(&door, &FormDoor::commandsTakenChanged);
    QSignalSpy closing(&door, &FormDoor::closing);

    // One user step, one signal, with the colour it left.
    door.SetPrimary(TRGBColor{0x33, 0x66, 0x99}, QStringLiteral("palette color"));
    QCOMPARE(steps.size(), 1);
    // The spy stores arguments as QVariant, so the first one is taken out as a TColor before it is
    // turned into a code.
    QCOMPARE(CodeOf(steps.at(0).at(0).value<TColor>()), QStringLiteral("#336699"));
    QCOMPARE(form->ActionUndo->text(), QStringLiteral("Undo palette color"));
    QCOMPARE(CodeOf(door.RowColors()[0]), QStringLiteral("#336699"));
    // Undo is no step of the user's.
    form->ActionUndo->trigger();
    QCOMPARE(steps.size(), 1);

    // The pick takes the commands away and gives them back, each once.
    QVERIFY(door.TakesCommands());
    // Button2 is hidden, so its handler is called directly to start the pick, and PickEscape()
    // ends it without a colour. The signal carries the new state: false when the pick begins, true
    // when it is over.
    form->Button2Click();
    QCOMPARE(taken.size(), 1);
    QCOMPARE(taken.at(0).at(0).toBool(), false);
    QVERIFY(!door.TakesCommands());
    form->PickEscape();
    QCOMPARE(taken.size(), 2);
    QCOMPARE(taken.at(1).at(0).toBool(), true);
    QVERIFY(door.TakesCommands());

    QCOMPARE(closing.size(), 0);
    // Closing only hides the window here; form still owns it, so the door and the spies can be
    // read afterwards.
    form->close();
    QCOMPARE(closing.size(), 1);
}

// Provides main(): it creates the QApplication the widgets need and runs the slots of the class.
// The moc output is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
