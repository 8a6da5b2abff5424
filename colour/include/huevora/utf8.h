// How typed text is split into characters.
#pragma once

#include <cstddef>
#include <string_view>

namespace huevora {

// One character of UTF-8 text, read by the rule every reader of typed text
// here shares (the code reader counts these, the JSON writer replaces the
// ill-formed ones): a well-formed sequence as the Unicode standard's table of
// well-formed byte sequences defines it (no overlong form, no surrogate,
// nothing past U+10FFFF), else one maximal ill-formed subpart, the longest
// start of a well-formed sequence there or else a single byte, which a
// decoder shows as one U+FFFD (as the Unicode standard and WHATWG advise).
struct Utf8Char {
    std::size_t length = 0;  // bytes, 1..4; 0 only for empty text
    bool wellFormed = false;
    char32_t codePoint = 0xFFFD;  // U+FFFD when not well formed
};

// The first character of `text`, by the rule above.
Utf8Char FirstUtf8Char(std::string_view text);

}  // namespace huevora
