// huevora's command line, read before any display is opened: --help,
// --version and a usage error need none, and --pick must know whether there
// is one before Qt gives up on it.
#pragma once

#include "huevora/notation.h"

#include <QString>
#include <QStringList>

namespace huevora {

struct ProgramOptions {
    enum class Action {
        Window,      // the main window (with a pick under way for --start-picking)
        Pick,        // --pick: one colour on standard output, no window
        Print,       // --help or --version: `text` on standard output, exit status 0
        UsageError,  // `text` is the complaint; the program exits with 2
    };
    Action action = Action::Window;
    QString text;
    bool startPicking = false;
    CssNotation notation = CssNotation::Hex;
};

// Reads `arguments` (the program's name first) with QCommandLineParser.
// Qt's own options (-platform NAME, -style NAME, -reverse, ...) are known
// and left to Qt; anything else unknown, any argument that is not an
// option, --notation without --pick and --pick with --start-picking are
// usage errors.
ProgramOptions ParseProgramOptions(const QStringList& arguments);

// The long options of huevora's own, "--pick" and the like, for the
// documents' check.
QStringList ProgramLongOptions();

}  // namespace huevora
