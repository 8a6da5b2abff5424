// Putting the exported page (BuildSwatchPage in the colour library) on disk
// without ever leaving a half-written page behind.
#pragma once

#include <QByteArray>
#include <QString>

namespace huevora {

// Writes `page` to `path`. Either the whole new file is there afterwards, or an
// existing file at `path` is left exactly as it was and no temporary file stays
// behind. A device such as /dev/full or a named pipe cannot be replaced, so it
// is written directly, and never waited on: a pipe without a reader, or one
// too full to take the page now, is a file that cannot be created.
// Throws std::runtime_error("Cannot create file <full native path>") when the
// file cannot be created or opened, and std::runtime_error("Stream write error")
// when writing or committing stops short. The error display adds the full stop.
void WriteSwatchPage(const QString& path, const QByteArray& page);

}  // namespace huevora
