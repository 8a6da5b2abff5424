// huevora --pick outside X11, run as a script runs it: the stand-in portal
// (portal_standin.py) on the test's own session bus answers, and the
// program's standard output, standard error and exit status must say what
// happened.
//
// Run on a private bus with QT_QPA_PLATFORM=offscreen and
// XDG_SESSION_TYPE=wayland, and again in a Wayland compositor of its own
// (see CMakeLists.txt).
#include "PortalStandIn.h"
#include "SchemeTool.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

struct Run {
    // Stays -1 when the program does not end normally, so a hang or a crash cannot match the
    // expected 0, 1 or 2.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// huevora --pick with `arguments` after it; its standard output goes to
// `outputFile` when one is named.
Run Pick(const QStringList& arguments, const QString& outputFile = QString())
{
    QProcess program;
    // Must come before start(). The redirected output then bypasses readAllStandardOutput(), so
    // Run::out stays empty.
    if (!outputFile.isEmpty())
        program.setStandardOutputFile(outputFile);
    program.start(QStringLiteral(HUEVORA_PROGRAM),
                  QStringList{QStringLiteral("--pick")} + arguments);
    Run run;
    // Also true when the program could not be started or is still running after 60 seconds;
    // QProcess's destructor kills a child that is left over.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

// Channels are fractions of full intensity, not bytes: 0.2 stands for 51 of 255.
QStringList Colour(const char* answer, double red, double green, double blue)
{
    return {QLatin1String(answer), Exact(red), Exact(green), Exact(blue)};
}

// What huevora-scheme -f css --notation=N writes for the primary `code`.
QByteArray SchemePrimary(const QString& code, const QString& notation)
{
    const QByteArray css = SchemeToolOutput({QStringLiteral("-f"), QStringLiteral("css"),
                                             QStringLiteral("--notation=") + notation, code});
    const QRegularExpression primary(QStringLiteral("--huevora-primary: ([^;]*);"));
    const auto match = primary.match(QString::fromUtf8(css));
    // On a miss the tool's whole output becomes the expected value, so the failing comparison
    // shows it.
    return match.hasMatch() ? match.captured(1).toUtf8() : "no primary in: " + css;
}

const QByteArray kNoPortal =
    "huevora: Cannot pick a color from the screen: no desktop portal is running in this "
    "session\n";

}  // namespace

class PickCommandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void notationsAreTheSchemeToolsBytes_data();
    void notationsAreTheSchemeToolsBytes();
    void aFullDiskIsAnError();
};

void PickCommandTest::initTestCase()
{
    // A failure here keeps Qt Test from running any of the test functions.
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the test needs its own bus");
    // A Wayland session, by its display or by its type.
    QVERIFY(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
            qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"));
}

void PickCommandTest::answers_data()
{
    QTest::addColumn<QStringList>("standIn");  // empty: no portal at all
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("red") << Colour("color", 1, 0, 0) << QStringList() << 0
                         << QByteArray("#FF0000\n") << QByteArray();
    // Times 255 the channels are 127.5, 1.5 and 2.5, which go to 128 (80), 2 and 2. Blue is the
    // telling one: rounding halves up would give 03.
    QTest::newRow("rounded, halves to even")
        << Colour("late", 0.5, 1.5 / 255, 2.5 / 255) << QStringList() << 0
        << QByteArray("#800202\n") << QByteArray();
    QTest::newRow("on a path of the portal's choosing")
        << Colour("otherlate", 0.2, 0.4, 0.6) << QStringList{"--notation=rgb"} << 0
        << QByteArray("rgb(51, 102, 153)\n") << QByteArray();
    // Cancelling is silent on both streams and has its own status 1, apart from the errors' 2.
    QTest::newRow("cancelled") << Colour("cancel", 1, 0, 0) << QStringList() << 1 << QByteArray()
                               << QByteArray();
    QTest::newRow("portal error")
        << Colour("failed", 1, 0, 0) << QStringList() << 2 << QByteArray()
        << QByteArray(
               "huevora: Cannot pick a color from the screen: the desktop portal could "
               "not pick a color\n");
    QTest::newRow("no picker")
        << Colour("version1", 1, 0, 0) << QStringList() << 2 << QByteArray()
        << QByteArray(
               "huevora: Cannot pick a color from the screen: the desktop portal of this "
               "session has no color picker\n");
    QTest::newRow("no portal") << QStringList() << QStringList() << 2 << QByteArray() << kNoPortal;
}

void PickCommandTest::answers()
{
    QFETCH(QStringList, standIn);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    std::unique_ptr<StandIn> portal;
    QVERIFY(StartStandIn(standIn, portal));
    const Run run = Pick(arguments);
    // Compared first, since QCOMPARE leaves the test at the first mismatch and the program's own
    // message explains most about a failed run.
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
}

void PickCommandTest::notationsAreTheSchemeToolsBytes_data()
{
    QTest::addColumn<QString>("notation");
    for (const char* notation : {"hex", "rgb", "hsl", "hwb", "lab", "lch", "oklab", "oklch", "p3"})
        QTest::newRow(notation) << QString::fromLatin1(notation);
}

void PickCommandTest::notationsAreTheSchemeToolsBytes()
{
    QFETCH(QString, notation);
    // #C86432: (200, 100, 50) / 255.
    StandIn portal(Colour("color", 200.0 / 255, 100.0 / 255, 50.0 / 255));
    QVERIFY(portal.Ready());
    const Run run = Pick({QStringLiteral("--notation=") + notation});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    // The captured value ends before the semicolon and has no line end, while the pick command
    // ends its line.
    QCOMPARE(run.out, SchemePrimary(QStringLiteral("#C86432"), notation) + '\n');
}

void PickCommandTest::aFullDiskIsAnError()
{
    StandIn portal(Colour("color", 1, 0, 0));
    QVERIFY(portal.Ready());
    // /dev/full opens normally but fails each write with ENOSPC, so the error arises only once the
    // color is written.
    const Run run = Pick({}, QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QByteArray("huevora: cannot write the color to standard output: No space "
                                 "left on device\n"));
}

// No GUI application is needed here: the windowing platform matters to the child process, which
// inherits the environment.
QTEST_GUILESS_MAIN(PickCommandTest)
#include "tst_pickcommand.moc"
