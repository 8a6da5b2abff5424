#include "CommandLine.h"
#include "huevora_version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "huevora/model.h"

#include <string>

namespace huevora {

namespace {

const QString kPick = QStringLiteral("pick");
const QString kNotation = QStringLiteral("notation");
const QString kStartPicking = QStringLiteral("start-picking");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

const QString kUsage = QStringLiteral("Usage: huevora [OPTION]...\n");

const QString kAfterOptions = QStringLiteral(
    "\n"
    "--pick opens no window: on X11 the pointer picks, with a loupe beside it\n"
    "(a click, Enter, Return or Space keeps the colour under it, Esc cancels);\n"
    "elsewhere the desktop portal's colour picker opens. Bind it to a key with,\n"
    "for example:\n"
    "  huevora --pick | xclip -selection clipboard   (X11)\n"
    "  huevora --pick | wl-copy                      (Wayland)\n"
    "\n"
    "Exit status: 0 if the window was closed or a colour was printed, 1 if the\n"
    "pick was cancelled (nothing printed) or the window's last palette changes\n"
    "could not be written (standard error names the file), 2 if no pick was\n"
    "possible (no display, no desktop portal, a portal error, a write error on\n"
    "standard output; one line on standard error says which) or for a usage\n"
    "error.\n");

// Qt's own options, taken out of the arguments by QApplication later; they
// are known here so that they are not refused, and Qt documents them.
QList<QCommandLineOption> QtOptions()
{
    QList<QCommandLineOption> options;
    const char* const withValue[] = {"platform",    "platformpluginpath", "platformtheme",
                                     "plugin",      "qmljsdebugger",      "qwindowgeometry",
                                     "qwindowicon", "qwindowtitle",       "session",
                                     "display",     "geometry",           "style",
                                     "stylesheet"};
    for (const char* name : withValue)
        options.append(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        options.append(QCommandLineOption(QString::fromLatin1(name)));
    for (QCommandLineOption& option : options)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

QList<QCommandLineOption> OwnOptions()
{
    return {
        QCommandLineOption(
            kPick, QStringLiteral("Pick one colour from the screen, print its code on standard "
                                  "output and exit; no window opens.")),
        QCommandLineOption(kNotation,
                           QStringLiteral("With --pick: print the colour as hex (the default, "
                                          "#336699), rgb, hsl, hwb, lab, lch, oklab, oklch or p3, "
                                          "as \"Copy primary color as\" copies it."),
                           QStringLiteral("N")),
        QCommandLineOption(kStartPicking,
                           QStringLiteral("Open the window with a pick from the screen under way, "
                                          "as if P had been pressed.")),
        QCommandLineOption(kHelp, QStringLiteral("Show this help and exit.")),
        QCommandLineOption(kVersion, QStringLiteral("Show the version and exit.")),
    };
}

// An argument as every complaint quotes a text it was given (as
// huevora-scheme does): control and invisible characters escaped, and only
// its start, so that nothing typed can act on the terminal or flood it.
QString Quoted(const QString& text, std::size_t longest = kLongestQuote)
{
    const QByteArray utf8 = text.toUtf8();
    std::string out;
    AppendQuotedText(std::string_view(utf8.constData(), std::size_t(utf8.size())), out, longest);
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

ProgramOptions UsageError(const QString& complaint)
{
    ProgramOptions options;
    options.action = ProgramOptions::Action::UsageError;
    options.text = QStringLiteral("huevora: ") + complaint +
                   QStringLiteral("\nTry 'huevora --help' for more information.\n");
    return options;
}

ProgramOptions Print(const QString& text)
{
    ProgramOptions options;
    options.action = ProgramOptions::Action::Print;
    options.text = text;
    return options;
}

}  // namespace

ProgramOptions ParseProgramOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform, -reverse); ours are
    // read the same way, with one dash or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(OwnOptions());
    parser.addOptions(QtOptions());
    if (!parser.parse(arguments)) {
        // Qt's own words, with the option that was typed quoted as ours are.
        // Its other complaints name only options of ours, as they were
        // matched exactly.
        if (!parser.unknownOptionNames().isEmpty())
            return UsageError(QStringLiteral("Unknown option '%1'.")
                                  .arg(Quoted(parser.unknownOptionNames().constFirst())));
        return UsageError(Quoted(parser.errorText(), std::string_view::npos));
    }
    if (parser.isSet(kHelp)) {
        // The parser's own usage line names the program as it was started
        // (or not at all before QApplication exists): ours is fixed.
        QString help = parser.helpText();
        help = kUsage + help.mid(help.indexOf(QLatin1Char('\n')) + 1) + kAfterOptions;
        return Print(help);
    }
    if (parser.isSet(kVersion))
        return Print(QStringLiteral("huevora " HUEVORA_VERSION_TEXT "\n"));
    if (!parser.positionalArguments().isEmpty())
        return UsageError(QStringLiteral("unexpected argument '%1'")
                              .arg(Quoted(parser.positionalArguments().first())));

    ProgramOptions options;
    if (parser.isSet(kNotation)) {
        if (!parser.isSet(kPick))
            return UsageError(QStringLiteral("--notation needs --pick"));
        const QString name = parser.values(kNotation).constLast();
        const auto notation = ParseNotation(name.toStdString());
        if (!notation)
            return UsageError(
                QStringLiteral("bad value '%1' for --notation (%2)")
                    .arg(Quoted(name), QString::fromLatin1(kNotationNames.data(),
                                                           qsizetype(kNotationNames.size()))));
        options.notation = *notation;
    }
    if (parser.isSet(kPick) && parser.isSet(kStartPicking))
        return UsageError(QStringLiteral("--pick and --start-picking cannot be used together"));
    if (parser.isSet(kPick))
        options.action = ProgramOptions::Action::Pick;
    options.startPicking = parser.isSet(kStartPicking);
    return options;
}

QStringList ProgramLongOptions()
{
    QStringList names;
    for (const QCommandLineOption& option : OwnOptions())
        names.append(QStringLiteral("--") + option.names().constLast());
    return names;
}

}  // namespace huevora
