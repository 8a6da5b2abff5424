// The swatch row's keys on a real X display: key presses typed through the
// X server by xdotool into the shown window, and the system clipboard filled
// and read by xclip, another program, as the user's other applications would.
#include "FormTestSupport.h"
#include "KnownRows.h"
#include "ModalAnswer.h"
#include "X11Tools.h"

#include "Swatch.h"
#include "UColorPicker.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace huevora;
using huevora::test::kBlackRow;
using huevora::test::kBrownRow;
using huevora::test::kDarkRedRow;
using huevora::test::kGreenRow;
using huevora::test::kOrangeRow;
using huevora::test::kRedRow;
using huevora::test::kSteelRow;
using huevora::test::kWhiteRow;

namespace {

QWidget* FocusTarget(TForm1& form, const QString& name)
{
    return form.findChild<QWidget*>(name);
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ctrlCCopiesThePrimaryCode();
    void ctrlDigitCopiesThatCode_data();
    void ctrlDigitCopiesThatCode();
    void digitPromotesThatSwatch_data();
    void digitPromotesThatSwatch();
    void pasteOfACodeSetsThePrimary_data();
    void pasteOfACodeSetsThePrimary();
    void pasteOfABadCodeShowsTheErrorAndChangesNothing_data();
    void pasteOfABadCodeShowsTheErrorAndChangesNothing();
    void pasteOfNoTextDoesNothing_data();
    void pasteOfNoTextDoesNothing();
    void keysDoNothingWhileADialogIsOpen_data();
    void keysDoNothingWhileADialogIsOpen();
    void keysDoNothingWhilePicking();

private:
    std::unique_ptr<TForm1> form_;
};

void KeyboardTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

// Each case starts from a shown, focused window with a red primary, with
// the focus on the red slider and something else on the clipboard.
void KeyboardTest::init()
{
    form_ = ActiveForm();
    QVERIFY(form_->isActiveWindow());
    form_->TrackBarRed->setValue(255);
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));
    QTRY_COMPARE(QApplication::focusWidget(), form_->TrackBarRed);
    QVERIFY(SetClipboardFromOutside("previous contents"));
    QCOMPARE(ClipboardFromOutside(), QByteArray("previous contents"));
}

void KeyboardTest::cleanup()
{
    form_.reset();
}

void KeyboardTest::ctrlCCopiesThePrimaryCode()
{
    TypeKeys({"ctrl+c"});
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardFromOutside(), QByteArray("#FF0000"), 10000);
    // A copy changes no colour.
    QCOMPARE(Sliders(*form_), (QList<int>{255, 0, 0}));
}

void KeyboardTest::ctrlDigitCopiesThatCode_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QByteArray>("copied");
    QTest::newRow("ctrl+1") << "ctrl+1"
                            << "TrackBarRed" << QByteArray("#FF0000");
    QTest::newRow("ctrl+2") << "ctrl+2"
                            << "TrackBarGreen" << QByteArray("#B30000");
    QTest::newRow("ctrl+3") << "ctrl+3"
                            << "TrackBarBlue" << QByteArray("#FF5500");
    QTest::newRow("ctrl+4") << "ctrl+4"
                            << "Button1" << QByteArray("#B33B00");
    QTest::newRow("ctrl+5") << "ctrl+5"
                            << "TrackBarRed" << QByteArray("#000000");
    QTest::newRow("ctrl+6") << "ctrl+6"
                            << "TrackBarBlue" << QByteArray("#FFFFFF");
}

void KeyboardTest::ctrlDigitCopiesThatCode()
{
    QFETCH(QString, key);
    QFETCH(QString, focus);
    QFETCH(QByteArray, copied);
    QWidget* target = FocusTarget(*form_, focus);
    QVERIFY(target);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    TypeKeys({key});
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardFromOutside(), copied, 10000);
    QCOMPARE(Sliders(*form_), (QList<int>{255, 0, 0}));
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));
}

void KeyboardTest::digitPromotesThatSwatch_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QList<int>>("sliders");
    QTest::addColumn<QStringList>("row");
    // From the red row: #FF0000 #B30000 #FF5500 #B33B00 #000000 #FFFFFF.
    // The focus is on a slider or the button, none of which may take the
    // digit for itself.
    QTest::newRow("2") << "2"
                       << "TrackBarRed" << QList<int>{179, 0, 0} << Codes(kDarkRedRow);
    QTest::newRow("3") << "3"
                       << "TrackBarGreen" << QList<int>{255, 85, 0} << Codes(kOrangeRow);
    QTest::newRow("4") << "4"
                       << "TrackBarBlue" << QList<int>{179, 59, 0} << Codes(kBrownRow);
    QTest::newRow("5") << "5"
                       << "Button1" << QList<int>{0, 0, 0} << Codes(kBlackRow);
    QTest::newRow("6") << "6"
                       << "TrackBarRed" << QList<int>{255, 255, 255} << Codes(kWhiteRow);
    QTest::newRow("keypad 2") << "KP_2"
                              << "TrackBarBlue" << QList<int>{179, 0, 0} << Codes(kDarkRedRow);
    QTest::newRow("keypad 3") << "KP_3"
                              << "Button1" << QList<int>{255, 85, 0} << Codes(kOrangeRow);
    QTest::newRow("keypad 4") << "KP_4"
                              << "TrackBarRed" << QList<int>{179, 59, 0} << Codes(kBrownRow);
    QTest::newRow("keypad 5") << "KP_5"
                              << "TrackBarGreen" << QList<int>{0, 0, 0} << Codes(kBlackRow);
    QTest::newRow("keypad 6") << "KP_6"
                              << "TrackBarBlue" << QList<int>{255, 255, 255} << Codes(kWhiteRow);
}

void KeyboardTest::digitPromotesThatSwatch()
{
    QFETCH(QString, key);
    QFETCH(QString, focus);
    QFETCH(QList<int>, sliders);
    QFETCH(QStringList, row);
    QWidget* target = FocusTarget(*form_, focus);
    QVERIFY(target);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QVERIFY(TypeKeysAndWait({key}));
    QCOMPARE(Sliders(*form_), sliders);
    QCOMPARE(LabelCodes(*form_), row);
    QCOMPARE(ColorCode(form_->PrimaryColor->color()), row.first());
    QCOMPARE(ColorCode(form_->Shape1->color()), row.first());
    // A promotion touches no clipboard.
    QCOMPARE(ClipboardFromOutside(), QByteArray("previous contents"));
}

void KeyboardTest::pasteOfACodeSetsThePrimary_data()
{
    QTest::addColumn<QByteArray>("clipboard");
    QTest::addColumn<QList<int>>("sliders");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("short form, lower case")
        << QByteArray("#f50") << QList<int>{255, 85, 0} << Codes(kOrangeRow);
    QTest::newRow("blanks and a line break around")
        << QByteArray("  #336699\n") << QList<int>{0x33, 0x66, 0x99} << Codes(kSteelRow);
    QTest::newRow("six digits, tab and CRLF")
        << QByteArray("\t00FF00\r\n") << QList<int>{0, 255, 0} << Codes(kGreenRow);
    QTest::newRow("any first character")
        << QByteArray("x000000") << QList<int>{0, 0, 0} << Codes(kBlackRow);
    // Any CSS colour: each notation "Copy primary color as" writes, a named
    // colour, a code with its alpha, and one beyond sRGB that the gamut
    // mapping brings in.
    const QList<int> steel{0x33, 0x66, 0x99};
    QTest::newRow("rgb") << QByteArray("rgb(51, 102, 153)\n") << steel << Codes(kSteelRow);
    QTest::newRow("hsl") << QByteArray(" hsl(210, 50%, 40%) ") << steel << Codes(kSteelRow);
    QTest::newRow("hwb") << QByteArray("hwb(210 20% 40%)") << steel << Codes(kSteelRow);
    QTest::newRow("lab") << QByteArray("lab(41.52% -4.57 -33.49)") << steel << Codes(kSteelRow);
    QTest::newRow("lch") << QByteArray("lch(41.52% 33.80 262.23)") << steel << Codes(kSteelRow);
    QTest::newRow("oklab") << QByteArray("oklab(49.93% -0.0330 -0.0930)") << steel
                           << Codes(kSteelRow);
    QTest::newRow("display-p3") << QByteArray("color(display-p3 0.2499 0.3952 0.5840)") << steel
                                << Codes(kSteelRow);
    QTest::newRow("rgba, legacy alpha")
        << QByteArray("rgba(0, 255, 0, 1)") << QList<int>{0, 255, 0} << Codes(kGreenRow);
    QTest::newRow("oklch at the edge of sRGB")
        << QByteArray("oklch(86.64% 0.2948 142.5)") << QList<int>{0, 255, 0} << Codes(kGreenRow);
    QTest::newRow("named, any case")
        << QByteArray("BLACK") << QList<int>{0, 0, 0} << Codes(kBlackRow);
    QTest::newRow("with alpha") << QByteArray("#336699ff") << steel << Codes(kSteelRow);
}

void KeyboardTest::pasteOfACodeSetsThePrimary()
{
    QFETCH(QByteArray, clipboard);
    QFETCH(QList<int>, sliders);
    QFETCH(QStringList, row);
    QVERIFY(SetClipboardFromOutside(clipboard));

    ModalAnswer noBox([](QWidget* modal) { QFAIL(qPrintable(modal->windowTitle())); });
    TypeKeys({"ctrl+v"});
    QTRY_COMPARE_WITH_TIMEOUT(LabelCodes(*form_), row, 10000);
    QCOMPARE(Sliders(*form_), sliders);
    QCOMPARE(noBox.Count(), 0);
    // Reading the clipboard leaves it as it was.
    QCOMPARE(ClipboardFromOutside(), clipboard);
}

void KeyboardTest::pasteOfABadCodeShowsTheErrorAndChangesNothing_data()
{
    QTest::addColumn<QByteArray>("clipboard");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad first pair")
        << QByteArray("#GG0000") << "'$GG' is not a valid integer value.";
    QTest::newRow("bad last pair, trimmed")
        << QByteArray(" #FF55G0 \n") << "'$G0' is not a valid integer value.";
    QTest::newRow("five characters")
        << QByteArray("#FF00\n") << "'#FF00' has an alpha below F: Huevora has no transparency.";
    QTest::newRow("six characters")
        << QByteArray("#FF000\n") << "'$#F' is not a valid integer value.";
    QTest::newRow("a notation with a bad value")
        << QByteArray("hsl(120 x 50%)") << "hsl(): saturation 'x' is not a number.";
    QTest::newRow("transparency") << QByteArray("rgb(0 0 0 / 50%)")
                                  << "rgb(): alpha '50%' is below 1: Huevora has no transparency.";
    // The code is quoted as huevora-scheme quotes it: a control or invisible
    // character is shown, not let act (a NUL would end the text there).
    QTest::newRow("a line break inside")
        << QByteArray("#FF\n0000") << "'#FF\\n0000' is not a valid HTML hex color code.";
    QTest::newRow("a NUL inside") << QByteArray("#00FF00\0junk", 12)
                                  << "'#00FF00\\x00junk' is not a valid HTML hex color code.";
    QTest::newRow("an escape sequence and a right-to-left override")
        << QByteArray("\x1b[2J#F00\xe2\x80\xae")
        << "'\\x1B[2J#F00\\xE2\\x80\\xAE' is not a valid HTML hex color code.";
    // The box holds 255 characters: the rest of a longer paste is dropped.
    const QByteArray longText = "#" + QByteArray(299, 'A');
    QTest::newRow("longer than the box")
        << longText
        << "'" + QString::fromLatin1(longText.left(255)) + "' is not a valid HTML hex color code.";
    // A notation cut at 255 characters has lost its end.
    const QByteArray longNotation = "rgb(" + QByteArray(300, ' ') + "0 0 0)";
    QTest::newRow("notation longer than the box")
        << longNotation
        << "rgb(): '" + QString::fromLatin1(longNotation.left(255)) +
               "' does not end with its closing parenthesis.";
}

void KeyboardTest::pasteOfABadCodeShowsTheErrorAndChangesNothing()
{
    QFETCH(QByteArray, clipboard);
    QFETCH(QString, message);
    QVERIFY(SetClipboardFromOutside(clipboard));

    QString shown;
    ModalAnswer answer([&](QWidget* modal) { AnswerErrorBox(modal, shown); });
    TypeKeys({"ctrl+v"});
    QTRY_COMPARE_WITH_TIMEOUT(answer.Count(), 1, 10000);
    QCOMPARE(shown, message);
    QCOMPARE(Sliders(*form_), (QList<int>{255, 0, 0}));
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));
    QCOMPARE(ColorCode(form_->PrimaryColor->color()), QStringLiteral("#FF0000"));
}

void KeyboardTest::pasteOfNoTextDoesNothing_data()
{
    QTest::addColumn<QByteArray>("clipboard");
    QTest::addColumn<QString>("target");
    QTest::newRow("empty text") << QByteArray("") << "UTF8_STRING";
    QTest::newRow("blanks and line breaks") << QByteArray(" \t\r\n \n") << "UTF8_STRING";
    // Eight bytes of PNG signature: what matters is that no text is offered.
    QTest::newRow("an image") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "image/png";
}

void KeyboardTest::pasteOfNoTextDoesNothing()
{
    QFETCH(QByteArray, clipboard);
    QFETCH(QString, target);
    QVERIFY(SetClipboardFromOutside(clipboard, target));

    ModalAnswer noBox([](QWidget* modal) { QFAIL(qPrintable(modal->windowTitle())); });
    QVERIFY(TypeKeysAndWait({"ctrl+v"}));
    // A key typed after the paste has arrived, so the paste has been read.
    QVERIFY(TypeKeysAndWait({"ctrl+2"}));
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardFromOutside(), QByteArray("#B30000"), 10000);
    QCOMPARE(noBox.Count(), 0);
    QCOMPARE(Sliders(*form_), (QList<int>{255, 0, 0}));
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));
}

void KeyboardTest::keysDoNothingWhileADialogIsOpen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("typed code box") << "M15";
    QTest::newRow("About box") << "M99";
}

void KeyboardTest::keysDoNothingWhileADialogIsOpen()
{
    QFETCH(QString, dialog);
    QVERIFY(SetClipboardFromOutside("#00FF00"));
    // Ctrl+C is left out: in the typed code box it is the box's own copy.
    const QStringList keys{"2", "KP_4", "6", "ctrl+1", "ctrl+5", "ctrl+v"};

    bool typed = false;
    ModalAnswer answer([&](QWidget* modal) {
        QVERIFY(QTest::qWaitForWindowActive(modal));
        typed = TypeKeysAndWait(keys);
        // Cancel: neither box changes a colour when cancelled.
        DismissIfOpen(modal);
    });
    if (dialog == QLatin1String("M15"))
        form_->M15->trigger();
    else
        form_->M99->trigger();
    QCOMPARE(answer.Count(), 1);
    QVERIFY(typed);

    QCOMPARE(Sliders(*form_), (QList<int>{255, 0, 0}));
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));
    QCOMPARE(ClipboardFromOutside(), QByteArray("#00FF00"));
    // And the keys work again once the box is gone.
    // Nothing hands the focus back on a bare X server: the user's click.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QVERIFY(TypeKeysAndWait({"3"}));
    QCOMPARE(LabelCodes(*form_), Codes(kOrangeRow));
}

void KeyboardTest::keysDoNothingWhilePicking()
{
    form_->Button2Click();
    // The pick's ticks would move the sliders to the pixel under the
    // pointer; without them the row stays where only the keys could move it.
    form_->Timer2->stop();
    QVERIFY(form_->IsPicking());
    QVERIFY(SetClipboardFromOutside("#00FF00"));

    QVERIFY(TypeKeysAndWait({"2", "KP_4", "6", "ctrl+c", "ctrl+3", "ctrl+v"}));
    QCOMPARE(Sliders(*form_), (QList<int>{255, 0, 0}));
    QCOMPARE(LabelCodes(*form_), Codes(kRedRow));
    QCOMPARE(ClipboardFromOutside(), QByteArray("#00FF00"));
    QVERIFY(form_->IsPicking());
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
