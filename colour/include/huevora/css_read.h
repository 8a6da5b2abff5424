// Reading a colour as a style sheet writes it: the one rule for "text a user
// gave as a colour", shared by paste, drop and huevora-scheme's codes.
#pragma once

#include "huevora/model.h"

#include <optional>
#include <string_view>

namespace huevora {

// The longest text read as a colour, in bytes: the typed code box's and the
// paste's 255 characters. Every valid colour is ASCII, so a longer text is
// never one.
inline constexpr std::size_t kLongestColorText = 255;

// What ReadCssColor made of a text: the colour, or why there is none.
struct CssReadResult {
    TColor color = 0;
    std::optional<EConvertError> error;  // set when the text is no colour
    bool alphaDropped = false;           // CssAlpha::Drop only: the alpha was below 1
    explicit operator bool() const noexcept { return !error; }
};

// What an alpha below 1 is to ReadCssColor: refused (a colour typed, pasted
// or dropped, which the user would see change), or dropped and said
// (a palette file's colours, whose import tells it once for the file, as
// for every palette format).
enum class CssAlpha { Refuse, Drop };

// Reads one CSS Color 4 colour, exactly as given (nothing trimmed; a caller
// that reads pasted or typed text trims it first):
//   - the codes HtmlToRgb reads ("#F50", "#FF5500", "FF5500", ...), with its
//     complaints for a text that is neither a code nor one of the forms below;
//   - "#RGBA" and "#RRGGBBAA";
//   - the 148 named colours, in any case;
//   - rgb() rgba() hsl() hsla() in the legacy comma form and the modern
//     space-separated one, hwb() lab() lch() oklab() oklch(), and
//     color(srgb ...) and color(display-p3 ...); names, units and "none" in
//     any case, numbers as CSS writes them, percentages where CSS takes
//     them, hues in deg, rad, grad or turn, "none" for 0 in the modern form.
// Values outside the range of rgb(), hsl() and hwb() are clamped to it; an
// alpha above 1 is clamped to 1. An alpha below 1 (or of "none"), and
// "transparent", are refused: the program has no transparency, and quietly
// dropping it would change the colour the user sees. A colour that sRGB
// cannot show (lab, lch, oklab, oklch, display-p3, srgb beyond 0..1) is
// brought into it by GamutMapCss (huevora/gamut.h). The result is rounded to
// 8 bits a channel, halves to even: "rgb(12.5 0 0)" is #0C0000.
// A text longer than kLongestColorText bytes is refused without being read.
// With CssAlpha::Drop, an alpha below 1 (or "none") is read, checked as any
// alpha, and dropped, with alphaDropped set; "transparent" is still refused,
// as it names no colour.
// Pure and never throws (but std::bad_alloc).
CssReadResult ReadCssColor(std::string_view text, CssAlpha alpha = CssAlpha::Refuse);

// ReadCssColor's colour, or its error thrown.
TColor ReadCssColorOrThrow(std::string_view text);

}  // namespace huevora
