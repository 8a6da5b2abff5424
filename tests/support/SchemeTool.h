// The built huevora-scheme, run as a user runs it: what the window copies
// and exports is compared with what the tool prints.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// The tool's standard output for `arguments`, or a text starting
// "huevora-scheme failed" that no comparison will take for output.
inline QByteArray SchemeToolOutput(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(HUEVORA_SCHEME_PROGRAM), arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return "huevora-scheme failed: " + tool.readAllStandardError();
    return tool.readAllStandardOutput();
}
