// huevora's command line: what the parser makes of good lines and of usage
// errors, the program itself answering --help, --version and a usage error
// with no display at all, and the documents naming every option.
#include "CommandLine.h"
#include "huevora_version.h"
#include "option_documents.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <string>
#include <vector>

using namespace huevora;
using Action = ProgramOptions::Action;

// The metatypes let these types be columns of the test tables and be read back by QFETCH. The
// macro must stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(huevora::ProgramOptions::Action)
Q_DECLARE_METATYPE(huevora::CssNotation)

namespace {

struct Run {
    // Stays -1 when the program could not start, ran past the time limit or crashed, so a
    // comparison with a real exit code fails.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The built program with `arguments`, with no display of any kind: no X11
// or Wayland display to find, Qt left to choose its platform itself.
Run RunWithoutDisplay(const QStringList& arguments)
{
    // Works on a copy: the variables go missing for the child only, and this process keeps its
    // own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HUEVORA_PROGRAM), arguments);
    Run run;
    // The wait is at most 30 seconds. A program still running then is killed when the QProcess is
    // destroyed on return.
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    // The two streams are kept apart, so a test can demand that one of them is empty.
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

ProgramOptions Parse(const QStringList& arguments)
{
    // The parser expects the program's name as the first entry, as in a full argument list, so it
    // is put in front here.
    return ParseProgramOptions(QStringList{QStringLiteral("huevora")} + arguments);
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void goodLines_data();
    void goodLines();
    void usageErrors_data();
    void usageErrors();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void usageErrorsNeedNoDisplay();
    void pickWithoutADisplaySaysSo();
    void documentsNameEveryOption();
};

void CommandLineTest::goodLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("startPicking");
    QTest::addColumn<CssNotation>("notation");

    // The defaults that the other rows depart from: open the window, don't start picking, hex
    // notation.
    QTest::newRow("nothing") << QStringList() << Action::Window << false << CssNotation::Hex;
    QTest::newRow("--start-picking")
        << QStringList{"--start-picking"} << Action::Window << true << CssNotation::Hex;
    QTest::newRow("--pick") << QStringList{"--pick"} << Action::Pick << false << CssNotation::Hex;
    QTest::newRow("-pick, one dash as Qt's own options")
        << QStringList{"-pick"} << Action::Pick << false << CssNotation::Hex;
    QTest::newRow("--notation=oklch")
        << QStringList{"--pick", "--notation=oklch"} << Action::Pick << false << CssNotation::Oklch;
    // The value may be an argument of its own as well as follow an equals sign, and the order of
    // the options does not matter.
    QTest::newRow("--notation rgb, before --pick")
        << QStringList{"--notation", "rgb", "--pick"} << Action::Pick << false << CssNotation::Rgb;
    QTest::newRow("the last --notation counts")
        << QStringList{"--pick", "--notation=hsl", "--notation=p3"} << Action::Pick << false
        << CssNotation::DisplayP3;
    QTest::newRow("--notation=hex") << QStringList{"--pick", "--notation=hex"} << Action::Pick
                                    << false << CssNotation::Hex;
    // "offscreen" and "Fusion" are values of Qt's options, so they must not be reported as
    // unexpected arguments the way "file.html" is among the usage errors.
    QTest::newRow("Qt's own options are Qt's")
        << QStringList{"-platform", "offscreen", "-reverse", "--style", "Fusion"} << Action::Window
        << false << CssNotation::Hex;
    QTest::newRow("Qt's with ours")
        << QStringList{"-platform", "xcb", "--pick", "--notation=lab"} << Action::Pick << false
        << CssNotation::Lab;
    // The action is Print although --pick comes first, so nothing is picked.
    QTest::newRow("--help wins over the rest")
        << QStringList{"--pick", "--help"} << Action::Print << false << CssNotation::Hex;
    QTest::newRow("--version") << QStringList{"--version"} << Action::Print << false
                               << CssNotation::Hex;
}

void CommandLineTest::goodLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(bool, startPicking);
    QFETCH(CssNotation, notation);

    const ProgramOptions options = Parse(arguments);
    QCOMPARE(options.action, action);
    QCOMPARE(options.startPicking, startPicking);
    QCOMPARE(options.notation, notation);
    // Only Print may carry text when the line is good. What it says is checked by the tests for
    // --help and --version.
    if (action != Action::Print)
        QCOMPARE(options.text, QString());
}

void CommandLineTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("complaint");  // the first line, after "huevora: "

    QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "Unknown option 'x'.";
    QTest::newRow("an argument") << QStringList{"file.html"} << "unexpected argument 'file.html'";
    QTest::newRow("--notation without --pick")
        << QStringList{"--notation=rgb"} << "--notation needs --pick";
    QTest::newRow("--notation without a value")
        << QStringList{"--pick", "--notation"} << "Missing value after '--notation'.";
    // Values are matched by case: "rgb" is accepted in goodLines, "RGB" is not.
    QTest::newRow("a bad notation")
        << QStringList{"--pick", "--notation=RGB"}
        << "bad value 'RGB' for --notation (hex, rgb, hsl, hwb, lab, lch, oklab, oklch or p3)";
    // An equals sign with nothing after it counts as an empty value, so the complaint is about a
    // bad value and not a missing one.
    QTest::newRow("an empty notation")
        << QStringList{"--pick", "--notation="}
        << "bad value '' for --notation (hex, rgb, hsl, hwb, lab, lch, oklab, oklch or p3)";
    QTest::newRow("a value for --pick")
        << QStringList{"--pick=yes"} << "Unexpected value after '--pick'.";
    // What was typed is quoted as huevora-scheme quotes it: escaped, and
    // only its first 32 bytes.
    QTest::newRow("control characters in an option")
        << QStringList{"--bo\x1b[2Jgus\a"} << "Unknown option 'bo\\x1B[2Jgus\\x07'.";
    // Line breaks come out as a backslash and a letter, which keeps the complaint on one line.
    // Other control characters, as in the row above, become \x and two capital hex digits.
    QTest::newRow("line breaks in an argument")
        << QStringList{"one\ntwo\r"} << "unexpected argument 'one\\ntwo\\r'";
    // Of the 100000 letters 32 are quoted, and "..." marks the cut.
    QTest::newRow("a notation of 100 kB")
        << QStringList{"--pick", "--notation=" + QString(100000, 'z')}
        << "bad value '" + QString(32, 'z') +
               "...' for --notation (hex, rgb, hsl, hwb, lab, lch, oklab, oklch or p3)";
    // Neither option wins over the other, unlike a repeated --notation, where the last one counts.
    QTest::newRow("--pick with --start-picking")
        << QStringList{"--pick", "--start-picking"}
        << "--pick and --start-picking cannot be used together";
}

void CommandLineTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, complaint);

    const ProgramOptions options = Parse(arguments);
    QCOMPARE(options.action, Action::UsageError);
    // The whole text is compared, so the prefix, the hint and the final line break are fixed for
    // every complaint.
    QCOMPARE(options.text, QStringLiteral("huevora: ") + complaint +
                               QStringLiteral("\nTry 'huevora --help' for more information.\n"));
}

void CommandLineTest::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("--help") << "--help" << QByteArray("Usage: huevora [OPTION]...\n");
    // The version macro is a string literal joined to its neighbours when compiled, so the
    // expected line follows the version header.
    QTest::newRow("--version") << "--version" << QByteArray("huevora " HUEVORA_VERSION_TEXT "\n");
}

void CommandLineTest::helpAndVersionNeedNoDisplay()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, start);
    const Run run = RunWithoutDisplay({option});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(run.out.startsWith(start), run.out.constData());
    // The version line must be the entire output. For --help only the first line is compared here,
    // and documentsNameEveryOption looks at the option names.
    if (option == QLatin1String("--version"))
        QCOMPARE(run.out, start);
}

void CommandLineTest::usageErrorsNeedNoDisplay()
{
    // An unknown option, an option that lacks its partner and a stray argument. Each must be
    // refused before the program looks for a display: a Qt GUI application that finds none aborts,
    // and exitCode would be -1 instead of 2.
    for (const QStringList& arguments :
         {QStringList{"--bogus"}, QStringList{"--notation=hex"}, QStringList{"--pick", "x"}}) {
        const Run run = RunWithoutDisplay(arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        // Only the two ends are checked here, since usageErrors compares the full texts.
        QVERIFY2(run.err.startsWith("huevora: ") && run.err.endsWith("for more information.\n"),
                 run.err.constData());
    }
}

void CommandLineTest::pickWithoutADisplaySaysSo()
{
    const Run run = RunWithoutDisplay({QStringLiteral("--pick")});
    // The line itself is good, yet the exit code is 2 as for a usage error. The message differs:
    // it has no hint to try --help.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray("huevora: Cannot pick a color from the screen: no display could "
                                 "be opened\n"));
}

void CommandLineTest::documentsNameEveryOption()
{
    std::vector<std::string> names;
    for (const QString& name : ProgramLongOptions())
        names.push_back(name.toStdString());
    // Names and order are both fixed, so a new option has to be added to this list as well.
    QCOMPARE(names, (std::vector<std::string>{"--pick", "--notation", "--start-picking", "--help",
                                              "--version"}));
    const ProgramOptions help = Parse({QStringLiteral("--help")});
    QCOMPARE(help.action, Action::Print);
    // Each entry describes one disagreement between the names, the help text, the man page and the
    // readme. An empty result means they agree.
    const std::vector<std::string> disagreements = test::OptionDisagreements(
        names, help.text.toStdString(), HUEVORA_WINDOW_MAN_PAGE, HUEVORA_README);
    // Joined into one string so that a failure shows every disagreement at once.
    std::string all;
    for (const std::string& line : disagreements)
        all += line + '\n';
    QVERIFY2(disagreements.empty(), all.c_str());
    // Qt's options stay Qt's to document.
    QVERIFY(!help.text.contains(QLatin1String("platform")));
}

// Runs on a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
