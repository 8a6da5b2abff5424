// The X11 live pick to the exact pixel, on a display of the test's own
// (on_private_display.sh): the loupe checked in the X server's image of the
// root window, the keys typed and the wheel turned through the X server, the
// averaged sample on a chequer against a mean worked out independently
// (tests/colour/sample_reference.py), the pointer grab fought over by an X
// client of the test's own, and the pick with no window (ScreenPick).
// With HUEVORA_TWO_MONITORS the screen is two monitors, each maybe scaled on
// its own (QT_SCREEN_SCALE_FACTORS), and the pick crosses between them.
//
// Run at QT_SCALE_FACTOR=1 and 2 (everything is in device pixels). The
// sample's size holds for the whole run: every test leaves it at 1 x 1.
#include "FormTestSupport.h"
#include "ModalAnswer.h"
#include "X11Tools.h"

#include "ScreenPick.h"
#include "Swatch.h"
#include "UColorPicker.h"
#include "XcbReply.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <memory>

using namespace huevora;

namespace {

// The loupe's geometry in device pixels.
constexpr int kRadius = 5;
constexpr int kBlock = 10;
constexpr int kOffset = 24;

// Another X client: the test's own connection to the display, to read the
// screen and the pointer as the X server has them, and to hold grabs.
class XClient {
public:
    XClient() : connection_(xcb_connect(nullptr, nullptr))
    {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~XClient() { xcb_disconnect(connection_); }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    QPoint Pointer() const
    {
        const XcbReply reply(xcb_query_pointer_reply(
            connection_, xcb_query_pointer(connection_, screen_->root), nullptr));
        return reply ? QPoint(reply->root_x, reply->root_y) : QPoint(-1, -1);
    }

    QSize Size() const { return QSize(screen_->width_in_pixels, screen_->height_in_pixels); }

    // The root window's pixels as the X server shows them (a 24-bit
    // TrueColor screen, 32 bits a pixel, as Xvfb has it).
    QImage Screenshot() const
    {
        const QSize size = Size();
        const XcbReply reply(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root,
                                              0, 0, static_cast<std::uint16_t>(size.width()),
                                              static_cast<std::uint16_t>(size.height()), ~0u),
                                nullptr));
        if (!reply || xcb_get_image_data_length(reply.get()) != size.width() * size.height() * 4)
            return {};
        return QImage(xcb_get_image_data(reply.get()), size.width(), size.height(),
                      QImage::Format_RGB32)
            .copy();
    }

    bool GrabPointer()
    {
        const XcbReply reply(xcb_grab_pointer_reply(
            connection_,
            xcb_grab_pointer(connection_, 0, screen_->root, XCB_EVENT_MASK_BUTTON_PRESS,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                             XCB_CURRENT_TIME),
            nullptr));
        return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    }

    bool GrabKeyboard()
    {
        const XcbReply reply(xcb_grab_keyboard_reply(
            connection_,
            xcb_grab_keyboard(connection_, 0, screen_->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                              XCB_GRAB_MODE_ASYNC),
            nullptr));
        return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    }

    // Whether no other client holds the pointer (taken and given back).
    bool PointerIsFree()
    {
        const bool free = GrabPointer();
        Ungrab();
        return free;
    }

    void Ungrab()
    {
        xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
        xcb_aux_sync();
    }

private:
    void xcb_aux_sync()
    {
        // Any reply will do: it comes after every request before it.
        const XcbReply answered(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
};

bool Run(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

// The desktop's background, tiled from the top left corner of the screen
// by xsetroot: a bitmap of `width` x rows.size() pixels, `fg` where a bit is
// set.
bool SetBackground(int width, const QList<int>& rows, const QString& fg, const QString& bg)
{
    QTemporaryDir dir;
    QFile bitmap(dir.filePath(QStringLiteral("tile.xbm")));
    if (!bitmap.open(QIODevice::WriteOnly))
        return false;
    QStringList bytes;
    for (int row : rows)
        bytes << QStringLiteral("0x%1").arg(row, 2, 16, QLatin1Char('0'));
    bitmap.write(QStringLiteral("#define tile_width %1\n#define tile_height %2\n"
                                "static unsigned char tile_bits[] = {\n   %3};\n")
                     .arg(width)
                     .arg(rows.size())
                     .arg(bytes.join(QStringLiteral(", ")))
                     .toLatin1());
    bitmap.close();
    return Run(QStringLiteral("xsetroot"), {QStringLiteral("-bitmap"), bitmap.fileName(),
                                            QStringLiteral("-fg"), fg, QStringLiteral("-bg"), bg});
}

// An irregular tile, 5 x 3, so that no two pixels near each other are
// mistaken for one another.
const QList<int> kTileRows{0x0D, 0x12, 0x07};
const QRgb kInk = qRgb(0x30, 0x50, 0xC0);    // dark: outlined in white
const QRgb kPaper = qRgb(0xE0, 0xC0, 0x40);  // light: outlined in black

QRgb TileAt(QPoint device)
{
    if (device.x() < 0 || device.y() < 0)
        return qRgb(0, 0, 0);
    const int row = kTileRows[device.y() % kTileRows.size()];
    return (row >> (device.x() % 5)) & 1 ? kInk : kPaper;
}

bool SetTile()
{
    return SetBackground(5, kTileRows, QStringLiteral("#3050C0"), QStringLiteral("#E0C040"));
}

// Teal where x + y is even, rose elsewhere.
const QString kTeal = QStringLiteral("#129ACD");
const QString kRose = QStringLiteral("#E04071");
bool SetChequer()
{
    return SetBackground(2, {0x01, 0x02}, kTeal, kRose);
}

// Means worked out by tests/colour/sample_reference.py (its chequer3_,
// chequer5_, corner3_ and corner5_teal_rose rows): a teal pixel amid the
// chequer, and the top left corner of the screen.
const QString kChequer3 = QStringLiteral("#9C7CAC");
const QString kChequer5 = QStringLiteral("#A279A9");
const QString kCorner3 = QStringLiteral("#A578A7");
const QString kCorner5 = QStringLiteral("#9C7CAC");

bool PointerTo(QPoint device)
{
    return Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(device.x()),
                                           QString::number(device.y())});
}

QString Code(QRgb rgb)
{
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QWidget* VisibleLoupe()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->accessibleName() == QLatin1String("Loupe") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Where the loupe of `loupe` device pixels must sit for a pointer at
// `device` on a monitor of `monitor` device pixels.
QPoint LoupeCorner(QPoint device, QSize loupe, QRect monitor)
{
    QPoint at = device + QPoint(kOffset, kOffset);
    if (at.x() + loupe.width() > monitor.right() + 1)
        at.setX(device.x() - kOffset - loupe.width());
    if (at.y() + loupe.height() > monitor.bottom() + 1)
        at.setY(device.y() - kOffset - loupe.height());
    return at;
}

QPoint LoupeCorner(QPoint device, QSize loupe, QSize screen)
{
    return LoupeCorner(device, loupe, QRect(QPoint(0, 0), screen));
}

// Two RandR monitors side by side on one X screen of 2560 x 2048 device
// pixels, as a desktop with two monitors has them; the right one primary,
// so that Qt's second screen is the left one.
const QRect kLeftMonitor(0, 0, 1280, 2048);
const QRect kRightMonitor(1280, 0, 1280, 2048);

void SplitIntoMonitors()
{
    if (std::system("xrandr --setmonitor L 1280/338x2048/541+0+0 none"
                    " && xrandr --setmonitor '*R' 1280/338x2048/541+1280+0 screen") != 0)
        qWarning("xrandr did not split the screen into two monitors");
}

// The first difference between the loupe in `shot` at `corner` and what it
// must show for a pointer at `device`: each pixel around it as a 10 x 10
// block (black beyond the screen's edge), the `sampleRadius` square outlined
// on its outermost device pixels in `outline`. Empty when none.
QString LoupeDifference(const QImage& shot, QPoint corner, QPoint device, int sampleRadius,
                        QRgb outline)
{
    const int side = (2 * kRadius + 1) * kBlock;
    const int start = (kRadius - sampleRadius) * kBlock;
    const int end = (kRadius + sampleRadius + 1) * kBlock - 1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool ring = x >= start && x <= end && y >= start && y <= end &&
                              (x == start || x == end || y == start || y == end);
            const QPoint shown = device + QPoint(x / kBlock - kRadius, y / kBlock - kRadius);
            const bool onScreen = shown.x() >= 0 && shown.y() >= 0 && shown.x() < shot.width() &&
                                  shown.y() < shot.height();
            const QRgb want = ring ? outline : onScreen ? TileAt(shown) : qRgb(0, 0, 0);
            const QPoint at = corner + QPoint(x, y);
            if (!shot.rect().contains(at))
                return QStringLiteral("the loupe leaves the screen at %1,%2")
                    .arg(at.x())
                    .arg(at.y());
            const QRgb got = shot.pixel(at) & 0xFFFFFF;
            if (got != (want & 0xFFFFFF))
                return QStringLiteral("device pixel %1,%2 of the loupe is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(Code(got), Code(want));
        }
    }
    return {};
}

// The loupe's size in device pixels.
QSize DeviceSize(const QWidget& loupe)
{
    const qreal scale = loupe.devicePixelRatioF();
    return QSize(qRound(loupe.width() * scale), qRound(loupe.height() * scale));
}

}  // namespace

class LivePickTest : public QObject {
    Q_OBJECT
public:
    // With HUEVORA_TWO_MONITORS the screen is split into two monitors
    // before the application starts: Qt reads the monitors as it connects.
    // Should it fail, the test finds one screen.
    static void initMain()
    {
        if (qEnvironmentVariableIsSet("HUEVORA_TWO_MONITORS"))
            SplitIntoMonitors();
    }

private slots:
    void initTestCase();
    void theLoupeShowsTheDevicePixelsAroundThePointer_data();
    void theLoupeShowsTheDevicePixelsAroundThePointer();
    void arrowsMoveOneDevicePixelShiftTenAndEnterKeeps();
    void plusMinusAndTheWheelStepTheSample();
    void theWheelTurnedThroughTheServerStepsTheSample();
    void theCornerCutsTheAreaAndTheLoupe();
    void aPointerHeldByAnotherClientIsWaitedFor();
    void aPointerKeptByAnotherClientEndsThePick();
    void anUnmappedWindowTakesThePointerAgain();
    void withNoWindowKeysAndClicksEndThePick_data();
    void withNoWindowKeysAndClicksEndThePick();
    void withNoWindowAKeyboardHeldElsewhereFails();
    void aPickStaysOnThePointersMonitor_data();
    void aPickStaysOnThePointersMonitor();

private:
    // Starts a pick from the window and waits for the loupe to show the
    // pointer's pixel.
    void StartPick(TForm1& form);
};

void LivePickTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void LivePickTest::StartPick(TForm1& form)
{
    form.ActionPickColor->trigger();
    QVERIFY(form.IsPicking());
    QTRY_VERIFY(VisibleLoupe());
}

void LivePickTest::theLoupeShowsTheDevicePixelsAroundThePointer_data()
{
    QTest::addColumn<QPoint>("device");
    // On a dark pixel (white outline) and on a light one (black outline),
    // at odd and even device coordinates; near the right and bottom edges
    // the loupe moves to the other side.
    QTest::newRow("dark") << QPoint(203, 151);
    QTest::newRow("light") << QPoint(120, 160);
    QTest::newRow("right and bottom edge") << QPoint(-8, -12);
}

void LivePickTest::theLoupeShowsTheDevicePixelsAroundThePointer()
{
    QFETCH(QPoint, device);
    XClient x;
    if (device.x() < 0)
        device += QPoint(x.Size().width(), x.Size().height());
    QVERIFY(SetTile());
    const auto form = ActiveForm();
    QVERIFY(PointerTo(device));
    CHECKED(StartPick(*form));
    const QRgb centre = TileAt(device);
    QWidget* loupe = VisibleLoupe();
    QTRY_COMPARE(loupe->accessibleDescription(), Code(centre));
    QCOMPARE(SliderCode(*form), Code(centre));

    const QRgb outline = centre == kInk ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    const QPoint corner = LoupeCorner(device, DeviceSize(*loupe), x.Size());
    QString difference;
    QTRY_VERIFY2(
        (difference = LoupeDifference(x.Screenshot(), corner, device, 0, outline)).isEmpty(),
        qPrintable(difference));
    // The code under the grid is written in some pixels of the band.
    TypeKeys({QStringLiteral("Escape")});
    QTRY_VERIFY(!form->IsPicking());
    QVERIFY(!VisibleLoupe());
}

void LivePickTest::arrowsMoveOneDevicePixelShiftTenAndEnterKeeps()
{
    XClient x;
    QVERIFY(SetTile());
    const auto form = ActiveForm();
    const QPoint start(301, 207);
    QVERIFY(PointerTo(start));
    CHECKED(StartPick(*form));
    const struct {
        const char* key;
        QPoint step;
    } moves[] = {{"Right", {1, 0}},        {"Down", {0, 1}},         {"Left", {-1, 0}},
                 {"Up", {0, -1}},          {"shift+Right", {10, 0}}, {"shift+Down", {0, 10}},
                 {"shift+Left", {-10, 0}}, {"shift+Up", {0, -10}},   {"Right", {1, 0}},
                 {"Right", {1, 0}},        {"shift+Down", {0, 10}}};
    QPoint at = start;
    for (const auto& move : moves) {
        QVERIFY(TypeKeysAndWait({QString::fromLatin1(move.key)}));
        at += move.step;
        QCOMPARE(x.Pointer(), at);
        // The colour and the loupe follow at once, with no tick between.
        QCOMPARE(SliderCode(*form), Code(TileAt(at)));
        QCOMPARE(VisibleLoupe()->accessibleDescription(), Code(TileAt(at)));
        QVERIFY(form->IsPicking());
    }
    // No window command ran: the focused slider did not move, the row is
    // the pick's.
    QCOMPARE(form->focusWidget(), static_cast<QWidget*>(form->TrackBarRed));

    form->Timer2->stop();
    QVERIFY(TypeKeysAndWait({QStringLiteral("Return")}));
    QVERIFY(!form->IsPicking());
    QCOMPARE(SliderCode(*form), Code(TileAt(at)));
    QCOMPARE(CodeOf(form->Shape1->color()), Code(TileAt(at)));
    QVERIFY(!VisibleLoupe());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);

    // Space keeps too, and outside the mode the arrows are the slider's.
    CHECKED(StartPick(*form));
    QVERIFY(TypeKeysAndWait({QStringLiteral("space")}));
    QVERIFY(!form->IsPicking());
    const QPoint kept = x.Pointer();
    QVERIFY(TypeKeysAndWait({QStringLiteral("Right")}));
    QCOMPARE(x.Pointer(), kept);
}

// xdotool's buttons 4 and 5, as a real wheel sends them to the window that
// holds the pointer.
void LivePickTest::theWheelTurnedThroughTheServerStepsTheSample()
{
    XClient x;
    QVERIFY(SetChequer());
    const auto form = ActiveForm();
    const QPoint teal(100, 700);  // x + y even, clear of the window
    QVERIFY(PointerTo(teal));
    CHECKED(StartPick(*form));
    // From 1 x 1, whatever an earlier pick left.
    QVERIFY(TypeKeysAndWait({QStringLiteral("minus"), QStringLiteral("minus")}));
    QTRY_COMPARE(SliderCode(*form), kTeal);
    const struct {
        QString button;
        QString code;
    } turns[] = {{"4", kChequer3}, {"4", kChequer5}, {"5", kChequer3}, {"5", kTeal}};
    for (const auto& turn : turns) {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("click"), turn.button});
        QTRY_COMPARE(SliderCode(*form), turn.code);
        QCOMPARE(VisibleLoupe()->accessibleDescription(), turn.code);
    }
    QVERIFY(form->IsPicking());
    QVERIFY(TypeKeysAndWait({QStringLiteral("Escape")}));
    QTRY_VERIFY(!form->IsPicking());
}

void LivePickTest::plusMinusAndTheWheelStepTheSample()
{
    XClient x;
    QVERIFY(SetChequer());
    const auto form = ActiveForm();
    const QPoint teal(100, 700);  // x + y even, clear of the window
    QVERIFY(PointerTo(teal));
    CHECKED(StartPick(*form));
    QTRY_COMPARE(SliderCode(*form), kTeal);

    const struct {
        QString key;
        QString code;
    } steps[] = {
        {"plus", kChequer3},   {"plus", kChequer5},   {"plus", kChequer5},  // stops at 5 x 5
        {"minus", kChequer3},  {"minus", kTeal},      {"minus", kTeal},     // and at 1 x 1
        {"KP_Add", kChequer3}, {"KP_Subtract", kTeal}};
    for (const auto& step : steps) {
        QVERIFY(TypeKeysAndWait({step.key}));
        QCOMPARE(SliderCode(*form), step.code);
        QCOMPARE(VisibleLoupe()->accessibleDescription(), step.code);
    }
    // The wheel: up for larger, down for smaller. Xvfb's test pointer has no
    // scroll axes for XInput 2.1, so Qt takes in no wheel from xdotool:
    // the window is handed the wheel events Qt would make of a real one.
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(10, 10), QPointF(teal), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(form->windowHandle(), &event);
    };
    wheel(120);
    QCOMPARE(SliderCode(*form), kChequer3);
    wheel(120);
    QCOMPARE(SliderCode(*form), kChequer5);
    wheel(-120);
    QCOMPARE(SliderCode(*form), kChequer3);
    QVERIFY(form->IsPicking());

    // The outline goes round the 3 x 3 area: check it in the screenshot.
    QWidget* loupe = VisibleLoupe();
    const QPoint corner = LoupeCorner(teal, DeviceSize(*loupe), x.Size());
    const int start = (kRadius - 1) * kBlock;
    const int end = (kRadius + 2) * kBlock - 1;
    // #9C7CAC (luminance 0.245) stands out more against black (5.9:1) than
    // against white (3.6:1); inside the ring the blocks show.
    const auto outlined = [&] {
        const QImage shot = x.Screenshot();
        for (const QPoint ring : {QPoint(start, start), QPoint(end, end), QPoint(start, end),
                                  QPoint(start + 15, start)}) {
            if (Code(shot.pixel(corner + ring)) != QLatin1String("#000000"))
                return false;
        }
        // Blocks (4, 4) and (5, 4): the pixels one up and left, one up.
        return Code(shot.pixel(corner + QPoint(start + 1, start + 1))) == kTeal &&
               Code(shot.pixel(corner + QPoint(start + kBlock + 1, start + 1))) == kRose;
    };
    QTRY_VERIFY(outlined());

    // Esc: the size holds for the next pick, kept or not.
    TypeKeys({QStringLiteral("Escape")});
    QTRY_VERIFY(!form->IsPicking());
    CHECKED(StartPick(*form));
    QTRY_COMPARE(SliderCode(*form), kChequer3);
    QVERIFY(TypeKeysAndWait({QStringLiteral("minus")}));
    QCOMPARE(SliderCode(*form), kTeal);
    TypeKeys({QStringLiteral("Escape")});
    QTRY_VERIFY(!form->IsPicking());
}

void LivePickTest::theCornerCutsTheAreaAndTheLoupe()
{
    XClient x;
    QVERIFY(SetChequer());
    const auto form = ActiveForm();
    QVERIFY(PointerTo(QPoint(0, 0)));
    CHECKED(StartPick(*form));
    QTRY_COMPARE(SliderCode(*form), kTeal);
    QVERIFY(TypeKeysAndWait({QStringLiteral("plus")}));
    QCOMPARE(SliderCode(*form), kCorner3);
    QVERIFY(TypeKeysAndWait({QStringLiteral("plus")}));
    QCOMPARE(SliderCode(*form), kCorner5);
    // Off the screen the loupe is black: the top left five rows and
    // columns of its grid.
    QWidget* loupe = VisibleLoupe();
    const QPoint corner = LoupeCorner(QPoint(0, 0), DeviceSize(*loupe), x.Size());
    QCOMPARE(corner, QPoint(kOffset, kOffset));
    const QImage shot = x.Screenshot();
    for (const QPoint block : {QPoint(0, 0), QPoint(4, 4), QPoint(10, 0), QPoint(0, 10)})
        QCOMPARE(Code(shot.pixel(corner + block * kBlock + QPoint(5, 5))),
                 QStringLiteral("#000000"));
    QCOMPARE(Code(shot.pixel(corner + QPoint(5, 5) * kBlock + QPoint(5, 5))), kTeal);
    QCOMPARE(Code(shot.pixel(corner + QPoint(6, 5) * kBlock + QPoint(5, 5))), kRose);
    QVERIFY(TypeKeysAndWait({QStringLiteral("minus"), QStringLiteral("minus")}));
    // The arrows stop at the edge as the pointer does.
    QVERIFY(TypeKeysAndWait({QStringLiteral("Left"), QStringLiteral("Up")}));
    QCOMPARE(x.Pointer(), QPoint(0, 0));
    QVERIFY(TypeKeysAndWait({QStringLiteral("Return")}));
    QVERIFY(!form->IsPicking());
    QCOMPARE(SliderCode(*form), kTeal);
}

void LivePickTest::aPointerHeldByAnotherClientIsWaitedFor()
{
    XClient other;
    QVERIFY(SetChequer());
    const auto form = ActiveForm();
    QVERIFY(PointerTo(QPoint(100, 700)));
    QVERIFY(other.GrabPointer());
    form->ActionPickColor->trigger();
    QVERIFY(form->IsPicking());
    // Without the pointer the pick does not follow it.
    QTest::qWait(300);
    QVERIFY(form->IsPicking());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    other.Ungrab();
    QTRY_COMPARE(QWidget::mouseGrabber(), form.get());
    QTRY_COMPARE(SliderCode(*form), kTeal);
    // The press is the pick's: the other client is not asked.
    QVERIFY(Run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}));
    QTRY_VERIFY(!form->IsPicking());
    QVERIFY(other.GrabPointer());
    other.Ungrab();
}

void LivePickTest::aPointerKeptByAnotherClientEndsThePick()
{
    XClient other;
    const auto form = ActiveForm();
    QVERIFY(other.GrabPointer());
    QString text;
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    form->ActionPickColor->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(answer.Count(), 1, 10000);
    QCOMPARE(text, QStringLiteral("Cannot pick a color: another program holds the mouse pointer."));
    QVERIFY(!form->IsPicking());
    QVERIFY(!VisibleLoupe());
    other.Ungrab();
}

void LivePickTest::anUnmappedWindowTakesThePointerAgain()
{
    XClient other;
    QVERIFY(SetChequer());
    const auto form = ActiveForm();
    QVERIFY(PointerTo(QPoint(100, 700)));
    CHECKED(StartPick(*form));
    const QString id = QString::number(form->windowHandle()->winId());
    QVERIFY(Run(QStringLiteral("xdotool"),
                {QStringLiteral("windowunmap"), QStringLiteral("--sync"), id}));
    QTRY_VERIFY(!form->windowHandle()->isExposed());
    QVERIFY(Run(QStringLiteral("xdotool"),
                {QStringLiteral("windowmap"), QStringLiteral("--sync"), id}));
    QTRY_VERIFY(form->windowHandle()->isExposed());
    QVERIFY(form->IsPicking());
    // The pick holds the pointer again: another client cannot take it...
    QTRY_VERIFY(!other.GrabPointer());
    // ...and the next press ends the pick.
    QVERIFY(Run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}));
    QTRY_VERIFY(!form->IsPicking());
    QVERIFY(other.GrabPointer());
    other.Ungrab();
}

void LivePickTest::withNoWindowKeysAndClicksEndThePick_data()
{
    QTest::addColumn<QString>("key");  // xdotool's key, or "click N"
    QTest::addColumn<bool>("keeps");
    QTest::newRow("Return") << "Return" << true;
    QTest::newRow("KP_Enter") << "KP_Enter" << true;
    QTest::newRow("space") << "space" << true;
    QTest::newRow("left click") << "click 1" << true;
    QTest::newRow("right click") << "click 3" << true;
    QTest::newRow("Escape") << "Escape" << false;
}

void LivePickTest::withNoWindowKeysAndClicksEndThePick()
{
    QFETCH(QString, key);
    QFETCH(bool, keeps);
    XClient x;
    QVERIFY(SetTile());
    const QPoint start(250, 170);
    QVERIFY(PointerTo(start));
    ScreenPick pick;
    QSignalSpy kept(&pick, &ScreenPick::kept);
    QSignalSpy cancelled(&pick, &ScreenPick::cancelled);
    QSignalSpy failed(&pick, &ScreenPick::failed);
    pick.Start();
    QCOMPARE(kept.count() + cancelled.count() + failed.count(), 0);
    QTRY_VERIFY(VisibleLoupe());
    // Held for the pick: no other client may take the keyboard or pointer.
    QTRY_VERIFY(!x.GrabKeyboard());
    QTRY_VERIFY(!x.PointerIsFree());
    // The keys move the pointer with no window of ours but the loupe.
    RunTool(QStringLiteral("xdotool"), {"key", "shift+Right", "Down"});
    const QPoint at = start + QPoint(10, 1);
    QTRY_COMPARE(x.Pointer(), at);
    QTRY_COMPARE(VisibleLoupe()->accessibleDescription(), Code(TileAt(at)));
    if (key.startsWith(QLatin1String("click")))
        RunTool(QStringLiteral("xdotool"), key.split(QLatin1Char(' ')));
    else
        RunTool(QStringLiteral("xdotool"), {"key", key});
    QTRY_COMPARE(kept.count() + cancelled.count() + failed.count(), 1);
    QCOMPARE(kept.count(), keeps ? 1 : 0);
    QCOMPARE(cancelled.count(), keeps ? 0 : 1);
    if (keeps) {
        const auto rgb = kept.first().first().value<TRGBColor>();
        QCOMPARE(Code(qRgb(int(rgb.R), int(rgb.G), int(rgb.B))), Code(TileAt(at)));
    }
    QVERIFY(!VisibleLoupe());
    // Both grabs are given back.
    QVERIFY(x.GrabKeyboard());
    QVERIFY(x.GrabPointer());
    x.Ungrab();
}

void LivePickTest::withNoWindowAKeyboardHeldElsewhereFails()
{
    XClient other;
    QVERIFY(other.GrabKeyboard());
    ScreenPick pick;
    QSignalSpy kept(&pick, &ScreenPick::kept);
    QSignalSpy failed(&pick, &ScreenPick::failed);
    pick.Start();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("Cannot pick a color: another program holds the keyboard"));
    QCOMPARE(kept.count(), 0);
    QVERIFY(!VisibleLoupe());
    other.Ungrab();
    // The pointer it took meanwhile is back too.
    QVERIFY(other.GrabPointer());
    other.Ungrab();
}

void LivePickTest::aPickStaysOnThePointersMonitor_data()
{
    QTest::addColumn<QPoint>("device");
    // By the boundary the loupe would cross onto the other monitor: on the
    // left one it moves to the other side of the pointer; on the right one
    // it stays right of it, however near the other monitor its grid reaches.
    // Each pick then follows the pointer to the mirror image of its start
    // on the other monitor.
    QTest::newRow("second monitor") << QPoint(603, 1403);
    QTest::newRow("second monitor by the boundary") << QPoint(1275, 1401);
    QTest::newRow("second monitor by the boundary and bottom") << QPoint(1279, 2040);
    QTest::newRow("first monitor by the boundary") << QPoint(1282, 1402);
}

void LivePickTest::aPickStaysOnThePointersMonitor()
{
    if (!qEnvironmentVariableIsSet("HUEVORA_TWO_MONITORS"))
        QSKIP("Run on two monitors only (window.livepick.monitors)");
    QFETCH(QPoint, device);
    // Qt sees both monitors as screens of their own.
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens[0]->geometry().topLeft(), kRightMonitor.topLeft());
    QCOMPARE(screens[1]->geometry().topLeft(), kLeftMonitor.topLeft());

    XClient x;
    QCOMPARE(x.Size(), QSize(2560, 2048));
    QVERIFY(SetTile());
    const auto form = ActiveForm();
    QVERIFY(PointerTo(device));
    CHECKED(StartPick(*form));
    const QPoint mirrored(x.Size().width() - 1 - device.x(), device.y());
    for (const QPoint at : {device, mirrored}) {
        QVERIFY(PointerTo(at));
        const QRect monitor = kLeftMonitor.contains(at) ? kLeftMonitor : kRightMonitor;
        const QRgb centre = TileAt(at);
        QWidget* loupe = VisibleLoupe();
        QTRY_COMPARE(loupe->accessibleDescription(), Code(centre));
        QCOMPARE(SliderCode(*form), Code(centre));

        // The loupe's size follows the monitor's scale once it is there.
        QTRY_COMPARE(loupe->screen()->geometry().topLeft(), monitor.topLeft());
        const QPoint corner = LoupeCorner(at, DeviceSize(*loupe), monitor);
        QVERIFY2(monitor.contains(QRect(corner, DeviceSize(*loupe))),
                 qPrintable(QStringLiteral("the loupe at %1,%2 leaves its monitor")
                                .arg(corner.x())
                                .arg(corner.y())));
        const QRgb outline = centre == kInk ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        QString difference;
        // A loupe moved onto a monitor of another scale is laid out again
        // before it repaints; under the sanitizers on a loaded machine that
        // takes seconds.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (difference = LoupeDifference(x.Screenshot(), corner, at, 0, outline)).isEmpty(),
            qPrintable(difference), 20000);
    }
    TypeKeys({QStringLiteral("Escape")});
    QTRY_VERIFY(!form->IsPicking());
    QVERIFY(!VisibleLoupe());
}

QTEST_MAIN(LivePickTest)
#include "tst_livepick.moc"
