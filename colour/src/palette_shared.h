// Rules the palette formats' readers and writers share.
#pragma once

#include "huevora/model.h"
#include "huevora/palette.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace huevora {

// "more than 1000000 colors": the complaint when a file holds more than
// kMaxPaletteEntries.
std::string TooManyColours();

// One line per name: control characters become spaces, blanks around dropped.
std::string OneLine(std::string_view name);

// "#RRGGBB", upper case.
std::string HtmlOf(TColor colour);

// "#rrggbb", lower case, as the XML formats' own programs write it.
std::string LowerHtmlOf(TColor colour);

// An error at a byte offset of a binary file: "Offset N: REASON".
EPaletteError OffsetError(std::size_t offset, std::string_view reason);

// An error at a byte offset of a text file: "Line L, column C: REASON", the
// column counted in characters (as FirstUtf8Char splits them) from 1.
EPaletteError PositionError(std::string_view text, std::size_t offset, std::string_view reason);

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8OfUtf16(const std::u16string& units);

// UTF-8 to UTF-16 code units, ill-formed bytes as U+FFFD, at most
// `maxUnits` units (cut before a character that would not fit).
std::u16string Utf16OfUtf8(std::string_view text, std::size_t maxUnits);

void AppendUtf8(char32_t codePoint, std::string& out);

// Text for an XML attribute value between double quotes: the five special
// characters escaped, ill-formed UTF-8 as U+FFFD, control characters
// (which XML 1.0 cannot hold) as spaces.
std::string XmlEscaped(std::string_view text);

}  // namespace huevora
