// One palette format's reader, built once per format (HUEVORA_FUZZ_FORMAT
// names it). Any input must give either a palette within the caps or an
// EPaletteError; a palette read must survive being written in the same
// format and read again with the same colours. Any other outcome (another
// exception, a crash, a sanitizer report, memory past the run's limit)
// aborts the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "huevora/palette_io.h"

namespace {

using huevora::PaletteFileFormat;

constexpr PaletteFileFormat kFormat = PaletteFileFormat::HUEVORA_FUZZ_FORMAT;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

huevora::TPaletteRead Read(std::string_view bytes)
{
    // Each format straight to its reader, so the run is not spent on
    // detection; Krita's through the zip.
    if (kFormat == PaletteFileFormat::Kpl) {
        huevora::TPaletteRead read;
        read.palette = huevora::ReadKritaPalette(bytes);
        return read;
    }
    return huevora::ReadPaletteAs(kFormat, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    huevora::TPaletteRead read;
    try {
        read = Read(bytes);
    } catch (const huevora::EPaletteError&) {
        return 0;
    }
    if (read.palette.entries.size() > huevora::kMaxPaletteEntries)
        Fail("more entries than the cap");
    if (kFormat == PaletteFileFormat::Aco && read.palette.entries.size() > 65535)
        Fail("more ACO entries than a count can say");
    const std::string again =
        huevora::WritePaletteFile(kFormat, read.palette.name, read.palette.entries);
    const huevora::TPaletteRead back = huevora::ReadPaletteFile(again);
    if (back.palette.entries.size() != read.palette.entries.size())
        Fail("a written palette reads back with another count");
    for (std::size_t k = 0; k < back.palette.entries.size(); ++k)
        if (back.palette.entries[k].colour != read.palette.entries[k].colour)
            Fail("a written palette reads back with another colour");
    // Detection must name the format the reader accepted.
    if (huevora::DetectPaletteFormat(again) != kFormat)
        Fail("a written palette is detected as another format");
    return 0;
}
