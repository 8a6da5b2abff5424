// The pick command in a Wayland session, through the desktop portal: a
// stand-in portal on the test's own session bus (portal_standin.py) answers
// each case, and the window must take the colour exactly, or show why not
// and change nothing, and stay usable while the picker is open.
//
// Run on a private bus (see CMakeLists.txt). With HUEVORA_REAL_PORTAL set,
// the bus already holds the real xdg-desktop-portal with a mock picker
// behind it, and only realPortal runs against it.
#include "FormTestSupport.h"
#include "KnownRows.h"
#include "ModalAnswer.h"
#include "PortalStandIn.h"

#include "PortalPick.h"
#include "Swatch.h"
#include "UColorPicker.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QtTest>

#include <cmath>
#include <memory>
#include <optional>

using namespace huevora;
using huevora::test::kBlackRow;
using huevora::test::kGreenRow;
using huevora::test::kRedRow;
using huevora::test::kSteelRow;
using huevora::test::kWhiteRow;

namespace {

const QString kNoPortal = QStringLiteral(
    "Cannot pick a color from the screen: no desktop portal is running in this session.");
const QString kNoPicker = QStringLiteral(
    "Cannot pick a color from the screen: the desktop portal of this session has no color "
    "picker.");
const QString kPortalFailed = QStringLiteral(
    "Cannot pick a color from the screen: the desktop portal could not pick a color.");
const QString kNoColor = QStringLiteral(
    "Cannot pick a color from the screen: the desktop portal did not send a valid color.");
const QString kPortalQuit =
    QStringLiteral("Cannot pick a color from the screen: the desktop portal quit during the pick.");

const QString kBusLost = QStringLiteral(
    "Cannot pick a color from the screen: the connection to the session bus was lost during the "
    "pick.");

// A call of the stand-in's own interface (Sync, Release), answered once
// everything the stand-in sent before has reached this process.
bool CallStandIn(const char* method)
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        kPortalName, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.huevora.test.PortalStandIn"), QString::fromLatin1(method)));
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The steel-blue start: a colour no case hands back by chance.
const QString kStart = QStringLiteral("#336699");

std::unique_ptr<TForm1> SteelForm()
{
    auto form = ShownForm();
    form->SetPrimary(TRGBColor{0x33, 0x66, 0x99});
    return form;
}

}  // namespace

class PortalPickTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void answers_data();
    void answers();
    void whilePendingTheWindowWorksAndClosingClosesTheRequest();
    void escapeClosesAPickThatNeverAnswers();
    void floodedAnswersStayFewAndTheRightOneCounts();
    void aLostBusEndsThePick();
    void realPortal();
    void withoutASessionBus();
};

void PortalPickTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("QT_QPA_PLATFORM"));
}

void PortalPickTest::init()
{
    // Every case but one needs the test's own session bus.
    if (QString::fromLatin1(QTest::currentTestFunction()) != QLatin1String("withoutASessionBus"))
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the test needs its own bus");
}

void PortalPickTest::answers_data()
{
    QTest::addColumn<QStringList>("standIn");  // empty: no portal at all
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QStringList>("row");  // empty: not checked beyond the primary
    QTest::addColumn<QString>("error");

    const auto colour = [](const char* answer, double red, double green, double blue) {
        return QStringList{QLatin1String(answer), Exact(red), Exact(green), Exact(blue)};
    };
    QTest::newRow("red, answered before the reply")
        << colour("color", 1, 0, 0) << "#FF0000" << Codes(kRedRow) << QString();
    QTest::newRow("green, answered after the reply")
        << colour("late", 0, 1, 0) << "#00FF00" << Codes(kGreenRow) << QString();
    QTest::newRow("white, on a path the portal chose, before the reply")
        << colour("otherpath", 1, 1, 1) << "#FFFFFF" << Codes(kWhiteRow) << QString();
    QTest::newRow("black, on a path the portal chose, after the reply")
        << colour("otherlate", 0, 0, 0) << "#000000" << Codes(kBlackRow) << QString();
    // v * 255 exactly half-way between two whole numbers: to the even one.
    QTest::newRow("halves: 127.5 -> 128, 1.5 -> 2, 2.5 -> 2")
        << colour("color", 0.5, 1.5 / 255, 2.5 / 255) << "#800202" << QStringList() << QString();
    QTest::newRow("halves: 253.5 -> 254, 254.5 -> 254, 0.5 -> 0")
        << colour("color", 253.5 / 255, 254.5 / 255, 0.5 / 255) << "#FEFE00" << QStringList()
        << QString();
    QTest::newRow("just off the halves")
        << colour("color", std::nextafter(0.5, 0.0), std::nextafter(2.5 / 255, 1.0), 0.2)
        << "#7F0333" << QStringList() << QString();

    const QStringList unchanged = Codes(kSteelRow);
    QTest::newRow("cancelled") << colour("cancel", 1, 0, 0) << kStart << unchanged << QString();
    QTest::newRow("response 2") << colour("failed", 1, 0, 0) << kStart << unchanged
                                << kPortalFailed;
    QTest::newRow("no color") << colour("nocolor", 1, 0, 0) << kStart << unchanged << kNoColor;
    QTest::newRow("color of the wrong type")
        << colour("wrongtype", 1, 0, 0) << kStart << unchanged << kNoColor;
    QTest::newRow("response of the wrong signature")
        << colour("wrongsig", 1, 0, 0) << kStart << unchanged << kNoColor;
    QTest::newRow("NaN") << QStringList{"color", "nan", "0", "0"} << kStart << unchanged
                         << kNoColor;
    QTest::newRow("above 1") << colour("color", 0.5, std::nextafter(1.0, 2.0), 0.5) << kStart
                             << unchanged << kNoColor;
    QTest::newRow("below 0") << colour("color", 0.5, 0.5, -0.25) << kStart << unchanged << kNoColor;
    QTest::newRow("screenshot version 1")
        << colour("version1", 1, 0, 0) << kStart << unchanged << kNoPicker;
    QTest::newRow("no PickColor") << colour("nomethod", 1, 0, 0) << kStart << unchanged
                                  << kNoPicker;
    QTest::newRow("portal quits mid-pick")
        << colour("quit", 1, 0, 0) << kStart << unchanged << kPortalQuit;
    QTest::newRow("no portal") << QStringList() << kStart << unchanged << kNoPortal;
}

void PortalPickTest::answers()
{
    QFETCH(QStringList, standIn);
    QFETCH(QString, primary);
    QFETCH(QStringList, row);
    QFETCH(QString, error);

    std::unique_ptr<StandIn> portal;
    QVERIFY(StartStandIn(standIn, portal));
    const auto form = SteelForm();
    QCOMPARE(LabelCodes(*form), Codes(kSteelRow));

    ModalAnswer boxes;
    QString shown;
    if (error.isEmpty())
        boxes.Watch();
    else
        boxes.Expect(QStringLiteral("the error box"),
                     [&](QWidget* modal) { AnswerErrorBox(modal, shown); });

    form->ActionPickColor->trigger();
    QVERIFY(form->IsAwaitingPortal());
    QTRY_VERIFY(!form->IsAwaitingPortal());
    if (!error.isEmpty())
        QTRY_COMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.TakeProblems(), QString());
    QCOMPARE(shown, error);

    QCOMPARE(SliderCode(*form), primary);
    QCOMPARE(form->Label1->text(), primary);
    QCOMPARE(CodeOf(form->PrimaryColor->color()), primary);
    if (!row.isEmpty())
        QCOMPARE(LabelCodes(*form), row);
}

void PortalPickTest::whilePendingTheWindowWorksAndClosingClosesTheRequest()
{
    StandIn portal({QStringLiteral("silent")});
    QVERIFY(portal.Ready());
    const auto form = SteelForm();
    ModalAnswer boxes;
    boxes.Watch();

    form->ActionPickColor->trigger();
    QTRY_VERIFY(portal.Log().contains(QStringLiteral("PickColor")));
    QVERIFY(form->IsAwaitingPortal());

    // The window goes on working while the picker is open...
    QTest::keyClick(form->TrackBarRed, Qt::Key_Right);
    QCOMPARE(SliderCode(*form), QStringLiteral("#346699"));
    QCOMPARE(form->Label1->text(), QStringLiteral("#346699"));
    // ...and a second pick command asks the portal for nothing.
    form->ActionPickColor->trigger();
    QVERIFY(form->IsAwaitingPortal());

    // Closing the window takes the picker away. Our calls reach the portal
    // in order, so a second pick's calls would show before the Close.
    form->close();
    QVERIFY(!form->IsAwaitingPortal());
    const QString unique = QDBusConnection::sessionBus().baseService().mid(1).replace(
        QLatin1Char('.'), QLatin1Char('_'));
    const QString closed = QStringLiteral("Close /org/freedesktop/portal/desktop/request/") +
                           unique + QLatin1Char('/');
    QTRY_COMPARE(portal.Log().size(), 4);
    const QStringList log = portal.Log();
    QCOMPARE(log.mid(0, 3), QStringList({"ready", "Get", "PickColor"}));
    QVERIFY2(log[3].startsWith(closed), qPrintable(log[3]));
    QCOMPARE(boxes.TakeProblems(), QString());
    QCOMPARE(SliderCode(*form), QStringLiteral("#346699"));
}

// A portal that answers on a path its reply never names leaves the pick
// pending for good: Esc ends it, asks the portal to close its request, and
// changes nothing; the next P asks again.
void PortalPickTest::escapeClosesAPickThatNeverAnswers()
{
    StandIn portal({QStringLiteral("elsewhere"), QStringLiteral("1"), QStringLiteral("0"),
                    QStringLiteral("0")});
    QVERIFY(portal.Ready());
    const auto form = SteelForm();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    ModalAnswer boxes;
    boxes.Watch();

    // Esc with no pick under way is no command.
    QTest::keyClick(form->TrackBarRed, Qt::Key_Escape);
    QCOMPARE(portal.Log(), QStringList{QStringLiteral("ready")});

    QTest::keyClick(form->TrackBarRed, Qt::Key_P);
    QTRY_VERIFY(portal.Log().contains(QStringLiteral("PickColor")));
    QVERIFY(form->IsAwaitingPortal());
    QTest::keyClick(form->TrackBarRed, Qt::Key_Escape);
    QVERIFY(!form->IsAwaitingPortal());
    QTRY_COMPARE(portal.Log().size(), 4);
    QVERIFY2(portal.Log()[3].startsWith(
                 QStringLiteral("Close /org/freedesktop/portal/desktop/request/")),
             qPrintable(portal.Log()[3]));

    QTest::keyClick(form->TrackBarRed, Qt::Key_P);
    QVERIFY(form->IsAwaitingPortal());
    QTRY_COMPARE(portal.Log().count(QStringLiteral("PickColor")), 2);
    QTest::keyClick(form->TrackBarRed, Qt::Key_Escape);
    QVERIFY(!form->IsAwaitingPortal());

    QTest::qWait(200);
    QCOMPARE(boxes.TakeProblems(), QString());
    QCOMPARE(LabelCodes(*form), Codes(kSteelRow));
}

// 200 answers on paths the reply never names, then the real one: no more
// than a few of them are held while the reply is awaited, the real one
// among them, and none once the pick is over.
void PortalPickTest::floodedAnswersStayFewAndTheRightOneCounts()
{
    StandIn portal(
        {QStringLiteral("flood"), QStringLiteral("0"), QStringLiteral("0.4"), QStringLiteral("1")});
    QVERIFY(portal.Ready());
    PortalPick pick(nullptr);
    std::optional<TRGBColor> picked;
    connect(&pick, &PortalPick::picked, this, [&](const TRGBColor& rgb) { picked = rgb; });
    pick.Start(QString());
    QTRY_VERIFY(portal.Log().contains(QStringLiteral("flooded")));
    QVERIFY(CallStandIn("Sync"));
    // What the stand-in sent before its answer to Sync waits in this
    // thread's queue of events.
    QCoreApplication::processEvents();
    QVERIFY(pick.IsPending());
    QVERIFY2(pick.WaitingAnswers() > 0 && pick.WaitingAnswers() <= 4,
             qPrintable(QString::number(pick.WaitingAnswers())));

    QVERIFY(CallStandIn("Release"));
    QTRY_VERIFY(picked.has_value());
    QCOMPARE(CodeOf(RgbToColor(*picked)), QStringLiteral("#0066FF"));
    QCOMPARE(pick.WaitingAnswers(), 0);
}

// The session bus going away after the portal's reply: no answer can come,
// so the pick ends at once with a message, and the window stays as it was.
void PortalPickTest::aLostBusEndsThePick()
{
    if (qEnvironmentVariableIsEmpty("HUEVORA_LOSE_THE_BUS"))
        QSKIP("ends the session bus: run by ctest on a bus of its own");
    StandIn portal({QStringLiteral("losebus")});
    QVERIFY(portal.Ready());
    const auto form = SteelForm();
    ModalAnswer boxes;
    QString shown;
    boxes.Expect(QStringLiteral("the error box"),
                 [&](QWidget* modal) { AnswerErrorBox(modal, shown); });
    form->ActionPickColor->trigger();
    QVERIFY(form->IsAwaitingPortal());
    QTRY_VERIFY_WITH_TIMEOUT(!form->IsAwaitingPortal(), 10000);
    QTRY_COMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.TakeProblems(), QString());
    QCOMPARE(shown, kBusLost);
    QCOMPARE(LabelCodes(*form), Codes(kSteelRow));
}

void PortalPickTest::realPortal()
{
    if (qEnvironmentVariableIsEmpty("HUEVORA_REAL_PORTAL"))
        QSKIP("run by portal_frontend.sh against the real xdg-desktop-portal");
    QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortalName));
    const auto form = SteelForm();
    ModalAnswer boxes;
    boxes.Watch();

    // The mock picker answers (1, 0.5, 0) first, then the user cancels.
    form->ActionPickColor->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!form->IsAwaitingPortal(), 20000);
    QCOMPARE(boxes.TakeProblems(), QString());
    QCOMPARE(SliderCode(*form), QStringLiteral("#FF8000"));
    QCOMPARE(form->Label1->text(), QStringLiteral("#FF8000"));
    boxes.Watch();

    form->ActionPickColor->trigger();
    QVERIFY(form->IsAwaitingPortal());
    QTRY_VERIFY_WITH_TIMEOUT(!form->IsAwaitingPortal(), 20000);
    QCOMPARE(SliderCode(*form), QStringLiteral("#FF8000"));
    QCOMPARE(boxes.TakeProblems(), QString());
}

void PortalPickTest::withoutASessionBus()
{
    if (QDBusConnection::sessionBus().isConnected())
        QSKIP("run by ctest with no session bus to connect to");
    const auto form = SteelForm();
    ModalAnswer boxes;
    QString shown;
    boxes.Expect(QStringLiteral("the error box"),
                 [&](QWidget* modal) { AnswerErrorBox(modal, shown); });
    form->ActionPickColor->trigger();
    QTRY_COMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.TakeProblems(), QString());
    QCOMPARE(shown, kNoPortal);
    QVERIFY(!form->IsAwaitingPortal());
    QCOMPARE(LabelCodes(*form), Codes(kSteelRow));
}

QTEST_MAIN(PortalPickTest)
#include "tst_portalpick.moc"
