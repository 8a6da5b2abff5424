// The one safe writer of the files a user asks for: it puts an exported
// file on disk (the HTML page of "Export colors to HTML file", any form of
// "Export scheme as...", every format of "Export palette as...") without
// ever leaving a half-written file behind. Every export goes through it, so
// they all keep the same promises and report the same errors. (The palette
// lists the program keeps for itself have their own writer in PaletteStore,
// which writes under the lists' lock and refuses what is not a regular file.)
#pragma once

#include <QByteArray>
#include <QString>

namespace huevora {

// Writes `bytes` to `path`. Either the whole new file is there afterwards, or an
// existing file at `path` is left exactly as it was and no temporary file stays
// behind. A device such as /dev/full or a named pipe cannot be replaced, so it
// is written directly, and never waited on: a pipe without a reader, or one
// too full to take the bytes now, is a file that cannot be created.
// Throws std::runtime_error("Cannot create file <full native path>") when the
// file cannot be created or opened, and std::runtime_error("Stream write error")
// when writing or committing stops short. The error display adds the full stop.
void WriteExportFile(const QString& path, const QByteArray& bytes);

}  // namespace huevora
