// The pick command on X11, on a display of the test's own
// (on_private_display.sh): the desktop's background set by xsetroot, the real
// P key, menu and pointer driven by xdotool through the X server.
//
// Run a second time with QT_SCALE_FACTOR=2 (oddDevicePixels only): every
// device pixel must be pickable, not only those at even coordinates.
#include "FormTestSupport.h"
#include "KnownRows.h"
#include "ModalAnswer.h"
#include "X11Tools.h"

#include "Swatch.h"
#include "UColorPicker.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using huevora::test::kGreenRow;
using huevora::test::kRedRow;
using huevora::test::kSteelRow;
using huevora::test::kWhiteRow;

namespace {

// A spot of the background well clear of the window, which is centred.
const QPoint kBackground(12, 12);

bool Run(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

bool SetBackground(const QString& code)
{
    return Run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), code});
}

// Moves the pointer to `device`, a position in the X server's own pixels.
bool PointerTo(QPoint device)
{
    return Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(device.x()),
                                           QString::number(device.y())});
}

bool ClickLeft()
{
    return Run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

// The centre of a widget's part `local`, in device pixels.
QPoint DeviceCentre(const QWidget* widget, const QRect& local)
{
    const qreal scale = widget->devicePixelRatioF();
    const QPoint global = widget->mapToGlobal(local.center());
    return QPoint(qRound(global.x() * scale), qRound(global.y() * scale));
}

std::unique_ptr<TForm1> FocusedForm()
{
    auto form = ShownForm();
    form->activateWindow();
    if (!QTest::qWaitFor([&] { return form->isActiveWindow(); }, 5000))
        qWarning("the window did not get the keyboard");
    return form;
}

}  // namespace

class ScreenPickTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void thePKeyPicksTheBackground();
    void theMenuItemStartsAPickThatItsClickDoesNotEnd();
    void escPutsTheColourBack();
    void oddDevicePixels();
};

void ScreenPickTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

void ScreenPickTest::thePKeyPicksTheBackground()
{
    QVERIFY(SetBackground(QStringLiteral("#FF0000")));
    const auto form = FocusedForm();

    TypeKeys({QStringLiteral("p")});
    QTRY_VERIFY(form->IsPicking());
    QVERIFY(PointerTo(kBackground));
    QTRY_COMPARE(SliderCode(*form), QStringLiteral("#FF0000"));
    QVERIFY(ClickLeft());
    QTRY_VERIFY(!form->IsPicking());
    QCOMPARE(LabelCodes(*form), Codes(kRedRow));
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void ScreenPickTest::theMenuItemStartsAPickThatItsClickDoesNotEnd()
{
    QVERIFY(SetBackground(QStringLiteral("#00FF00")));
    const auto form = FocusedForm();
    QMenuBar* bar = form->menuBar();
    QVERIFY(PointerTo(DeviceCentre(bar, bar->actionGeometry(form->MenuColors->menuAction()))));
    QVERIFY(ClickLeft());
    QTRY_VERIFY(form->MenuColors->isVisible());
    QMenu* menu = form->MenuColors;
    QVERIFY(PointerTo(DeviceCentre(menu, menu->actionGeometry(form->ActionPickColor))));
    QVERIFY(ClickLeft());
    QTRY_VERIFY(form->IsPicking());
    QTRY_VERIFY(!menu->isVisible());

    // The press and release that chose the item, and whatever trails them,
    // are over: the mode follows the pointer until a press of its own.
    QVERIFY(PointerTo(kBackground));
    QTRY_COMPARE(SliderCode(*form), QStringLiteral("#00FF00"));
    QVERIFY(form->IsPicking());
    QVERIFY(ClickLeft());
    QTRY_VERIFY(!form->IsPicking());
    QCOMPARE(LabelCodes(*form), Codes(kGreenRow));
}

void ScreenPickTest::escPutsTheColourBack()
{
    QVERIFY(SetBackground(QStringLiteral("#FFFFFF")));
    const auto form = FocusedForm();
    form->SetPrimary(huevora::TRGBColor{0x33, 0x66, 0x99});
    QCOMPARE(LabelCodes(*form), Codes(kSteelRow));

    TypeKeys({QStringLiteral("p")});
    QTRY_VERIFY(form->IsPicking());
    QVERIFY(PointerTo(kBackground));
    QTRY_COMPARE(LabelCodes(*form), Codes(kWhiteRow));

    // Each slider that moves would run the update cycle: count them.
    int moves = 0;
    for (QSlider* slider : {form->TrackBarRed, form->TrackBarGreen, form->TrackBarBlue})
        connect(slider, &QSlider::valueChanged, form.get(), [&moves] { ++moves; });
    TypeKeys({QStringLiteral("Escape")});
    QTRY_VERIFY(!form->IsPicking());
    QCOMPARE(moves, 0);
    QCOMPARE(LabelCodes(*form), Codes(kSteelRow));
    QCOMPARE(SliderCode(*form), QStringLiteral("#336699"));
    QCOMPARE(CodeOf(form->PrimaryColor->color()), QStringLiteral("#336699"));
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(form->windowTitle(), QStringLiteral("Huevora"));

    // Outside the mode Esc is no command.
    TypeKeys({QStringLiteral("Escape")});
    QCOMPARE(LabelCodes(*form), Codes(kSteelRow));
}

void ScreenPickTest::oddDevicePixels()
{
    // Red only where both device coordinates are odd, blue elsewhere.
    QTemporaryDir dir;
    QFile bitmap(dir.filePath(QStringLiteral("odd.xbm")));
    QVERIFY(bitmap.open(QIODevice::WriteOnly));
    bitmap.write(
        "#define odd_width 2\n#define odd_height 2\n"
        "static unsigned char odd_bits[] = {\n   0x00, 0x02};\n");
    bitmap.close();
    QVERIFY(Run(QStringLiteral("xsetroot"),
                {QStringLiteral("-bitmap"), bitmap.fileName(), QStringLiteral("-fg"),
                 QStringLiteral("#FF0000"), QStringLiteral("-bg"), QStringLiteral("#0000FF")}));

    const auto form = FocusedForm();
    form->ActionPickColor->trigger();
    QVERIFY(form->IsPicking());
    const struct {
        QPoint device;
        const char* code;
    } spots[] = {{{101, 21}, "#FF0000"}, {{100, 21}, "#0000FF"}, {{11, 11}, "#FF0000"},
                 {{101, 20}, "#0000FF"}, {{13, 15}, "#FF0000"},  {{100, 20}, "#0000FF"},
                 {{13, 13}, "#FF0000"},  {{13, 14}, "#0000FF"},  {{1, 1}, "#FF0000"}};
    // Neighbours alternate, so each spot's colour is that spot's reading.
    for (const auto& spot : spots) {
        QVERIFY(PointerTo(spot.device));
        QTRY_COMPARE(SliderCode(*form), QString::fromLatin1(spot.code));
    }
    QVERIFY(ClickLeft());
    QTRY_VERIFY(!form->IsPicking());
    QCOMPARE(SliderCode(*form), QStringLiteral("#FF0000"));
}

QTEST_MAIN(ScreenPickTest)
#include "tst_screenpick.moc"
