/*
 * Reads and writes whole palette files in memory, sending Krita's zip through libzip and the other
 * formats to ReadPaletteBytes and WritePaletteBytes. A zip is checked step by step before it is
 * parsed: its size, the file count in its end record, libzip's own checks on opening, the mimetype
 * if there is one, and then colorset.xml, inflated under a limit. Writing fills a libzip buffer
 * that can be read back only after the archive has been closed. Problems found on the way are
 * thrown as EPaletteError. With HUEVORA_NO_ZIP defined, the two Krita functions do nothing but
 * throw.
 */
#include "huevora/palette_io.h"

#include "huevora/palette_xml.h"

#ifndef HUEVORA_NO_ZIP
#include <zip.h>
#endif

#include <memory>
#include <optional>

namespace huevora {

#ifdef HUEVORA_NO_ZIP

TPalette ReadKritaPalette(std::string_view)
{
    throw EPaletteError("this build reads no Krita palettes");
}

std::string WriteKritaPalette(std::string_view, const std::vector<TPaletteEntry>&)
{
    throw EPaletteError("this build writes no Krita palettes");
}

#else

namespace {

constexpr std::string_view kColorset = "colorset.xml";
constexpr std::string_view kMimeTypeEntry = "mimetype";
constexpr time_t kFixedTime = 946684800;  // 2000-01-01 00:00 UTC
// A Krita palette holds three files or so; libzip keeps a record of every
// file a zip lists, which a hostile zip of millions of empty files would
// make cost hundreds of megabytes.
constexpr unsigned kMaxZipFiles = 1000;

// The count of files the zip's end record gives, read before libzip builds
// its records; none when there is no end record.
std::optional<unsigned> ZipFileCount(std::string_view zip)
{
    // The fixed part of the record takes 22 bytes. Refusing anything shorter also keeps the
    // subtractions below from wrapping around.
    constexpr std::size_t kEndRecord = 22;
    if (zip.size() < kEndRecord)
        return std::nullopt;
    // The end record closes the file, behind a comment of at most 65535 bytes.
    const std::size_t earliest =
        zip.size() > kEndRecord + 65535 ? zip.size() - kEndRecord - 65535 : 0;
    // Backwards, so the match nearest the end of the file wins. The condition compares before it
    // decrements, hence the + 1: for a zip of 100 bytes the body sees 78 first and 0 last.
    for (std::size_t at = zip.size() - kEndRecord + 1; at-- > earliest;) {
        if (zip.compare(at, 4, "PK\x05\x06") == 0) {
            const auto byte = [&zip, at](std::size_t k) {
                return unsigned(static_cast<unsigned char>(zip[at + k]));
            };
            // The total stands at offset 10, low byte first: E9 03 gives 233 + 3 * 256 = 1001, one
            // more than ReadKritaPalette lets through.
            return byte(10) | byte(11) << 8;
        }
    }
    return std::nullopt;
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Copies the text before zip_error_fini releases what the error holds, so the error is spent
// afterwards.
std::string ZipReason(zip_error_t* error)
{
    std::string reason = zip_error_strerror(error);
    zip_error_fini(error);
    return reason;
}

// An entry's bytes, `limit` at most: the inflated size is counted as it
// comes, whatever the zip claims it to be.
std::string EntryBytes(zip_t* archive, zip_int64_t index, std::string_view name, std::size_t limit)
{
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, zip_uint64_t(index), 0));
    if (!file)
        throw EPaletteError(std::string(name) + " cannot be opened: " + zip_strerror(archive));
    std::string bytes;
    char chunk[65536];
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
        if (got < 0)
            throw EPaletteError(std::string(name) +
                                " cannot be inflated: " + zip_file_strerror(file.get()));
        if (got == 0)
            break;
        // Tested before the append, so bytes never holds more than limit; exactly limit still
        // passes.
        if (bytes.size() + std::size_t(got) > limit)
            throw EPaletteError(std::string(name) + " inflates to more than " +
                                std::to_string(limit / (1024 * 1024)) + " MiB");
        bytes.append(chunk, std::size_t(got));
    }
    return bytes;
}

void AddEntry(zip_t* archive, std::string_view name, const std::string& bytes, bool store)
{
    // The last 0 leaves the bytes with the caller. libzip reads them only in zip_close, so the
    // string must live until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source)
        throw EPaletteError(std::string("cannot write the zip: ") + zip_strerror(archive));
    const zip_int64_t index =
        zip_file_add(archive, std::string(name).c_str(), source, ZIP_FL_ENC_UTF_8);
    // zip_file_add takes over the source only when it succeeds; after a failure it is still ours
    // to free.
    if (index < 0) {
        zip_source_free(source);
        throw EPaletteError(std::string("cannot write the zip: ") + zip_strerror(archive));
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index),
                                 store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) < 0 ||
        zip_file_set_mtime(archive, zip_uint64_t(index), kFixedTime, 0) < 0)
        throw EPaletteError(std::string("cannot write the zip: ") + zip_strerror(archive));
}

}  // namespace

TPalette ReadKritaPalette(std::string_view zip)
{
    if (zip.size() > kMaxPaletteBytes)
        throw EPaletteError("the file is larger than any palette");
    // Exactly kMaxZipFiles pass. A zip with no end record goes on to libzip.
    if (const std::optional<unsigned> files = ZipFileCount(zip); files && *files > kMaxZipFiles)
        throw EPaletteError("the zip holds more than " + std::to_string(kMaxZipFiles) +
                            " files, which no palette needs");
    zip_error_t error;
    zip_error_init(&error);
    // Nothing is copied: the archive reads from the caller's bytes, which outlive it because it
    // ends with this function.
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
    if (!source)
        throw EPaletteError("the zip cannot be read: " + ZipReason(&error));
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_source_free(source);
        throw EPaletteError("the zip cannot be read: " + ZipReason(&error));
    }
    zip_error_fini(&error);
    const zip_int64_t mime = zip_name_locate(archive.get(), kMimeTypeEntry.data(), 0);
    if (mime >= 0) {
        // The comparison is exact, so even a newline after the type is refused.
        const std::string type = EntryBytes(archive.get(), mime, kMimeTypeEntry, 256);
        if (type != kKritaMimeType)
            throw EPaletteError("the zip's mimetype is not " + std::string(kKritaMimeType));
    }
    const zip_int64_t colorset = zip_name_locate(archive.get(), kColorset.data(), 0);
    if (colorset < 0)
        throw EPaletteError("the zip holds no colorset.xml");
    const std::string xml = EntryBytes(archive.get(), colorset, kColorset, kMaxPaletteBytes);
    try {
        return ReadKritaColorset(xml);
    } catch (const EPaletteError& problem) {
        throw EPaletteError("colorset.xml: " + std::string(problem.what()));
    }
}

std::string WriteKritaPalette(std::string_view name, const std::vector<TPaletteEntry>& entries)
{
    const std::string mime(kKritaMimeType);
    const std::string colorset = WriteKritaColorset(name, entries);
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> target(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target)
        throw EPaletteError("cannot write the zip: " + ZipReason(&error));
    // On failure the source still belongs to target alone, which frees it.
    zip_t* archive = zip_open_from_source(target.get(), ZIP_TRUNCATE, &error);
    if (!archive)
        throw EPaletteError("cannot write the zip: " + ZipReason(&error));
    zip_error_fini(&error);
    // The archive frees its source on close; the buffer must outlive it.
    zip_source_keep(target.get());
    try {
        AddEntry(archive, kMimeTypeEntry, mime, true);
        AddEntry(archive, kColorset, colorset, false);
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    // A failed close leaves the archive open, so it must be discarded. The reason is copied first,
    // as its text belongs to the archive.
    if (zip_close(archive) < 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        throw EPaletteError("cannot write the zip: " + reason);
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The archive is gone by now; the reference kept above is what lets the finished bytes be
    // measured and read.
    if (zip_source_stat(target.get(), &stat) < 0 || zip_source_open(target.get()) < 0)
        throw EPaletteError("cannot write the zip");
    std::string bytes(std::size_t(stat.size), '\0');
    const zip_int64_t got = zip_source_read(target.get(), bytes.data(), bytes.size());
    zip_source_close(target.get());
    if (got != zip_int64_t(bytes.size()))
        throw EPaletteError("cannot write the zip");
    return bytes;
}

#endif

TPaletteRead ReadPaletteFile(std::string_view bytes)
{
    // A zip starts with a file's header or, when it is empty, directly with its end record. Both
    // go to the Krita reader, so an empty zip gets a complaint about a zip.
    if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06")) {
        TPaletteRead read;
        read.palette = ReadKritaPalette(bytes);
        return read;
    }
    return ReadPaletteBytes(bytes);
}

std::string WritePaletteFile(PaletteFileFormat format, std::string_view name,
                             const std::vector<TPaletteEntry>& entries)
{
    if (format == PaletteFileFormat::Kpl)
        return WriteKritaPalette(name, entries);
    return WritePaletteBytes(format, name, entries);
}

}  // namespace huevora
