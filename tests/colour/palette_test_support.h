// What the palette format tests share: an entry list as readable lines and
// the message a reader refuses bytes with.
#pragma once

#include <string>
#include <vector>

#include <huevora/model.h>
#include <huevora/palette.h>

namespace palette_test {

// "#RRGGBB" of a colour.
inline std::string Code(huevora::TColor colour)
{
    char text[8] = {};
    huevora::WriteHtml(colour, text);
    return text;
}

// The entries as "#RRGGBB name" lines, for readable failures.
inline std::vector<std::string> Listed(const std::vector<huevora::TPaletteEntry>& entries)
{
    std::vector<std::string> lines;
    for (const huevora::TPaletteEntry& entry : entries)
        lines.push_back(Code(entry.colour) + " " + entry.name);
    return lines;
}

// The message `read` throws its EPaletteError with, or "(no error)".
template <typename Read>
std::string ErrorOf(Read read)
{
    try {
        read();
    } catch (const huevora::EPaletteError& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace palette_test
