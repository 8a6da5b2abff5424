// The swatch row as a small web page: building the page text and putting it
// on disk without ever leaving a half-written page behind.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace huevora {

// The page for the six codes of the swatch row, left to right, byte for byte:
// one line of plain ASCII, no byte-order mark, no line break anywhere, none at
// the end. `siteAddress` is given without a trailing slash; the link adds it.
QByteArray BuildSwatchPage(const std::array<QString, 6>& codes, const QString& siteAddress);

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
