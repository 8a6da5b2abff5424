// A test's files read and written whole, for the tests that check what the
// program left on disk byte for byte.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// The bytes of the file at `path`, or nothing where it cannot be read.
inline std::optional<QByteArray> TryReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// The bytes of the file at `path`; where it cannot be read, a line no file
// of a test holds, naming the file, so that a comparison that fails says so.
inline QByteArray ReadFile(const QString& path)
{
    return TryReadFile(path).value_or("<cannot read " + QFile::encodeName(path) + ">");
}

// `bytes` as the whole of the file at `path` (made, or cut to them); false
// where any of them did not get there.
[[nodiscard]] inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    return file.error() == QFileDevice::NoError;
}
