// Huevora colour model: colour records, RGB <-> HSV with exact rounding,
// HTML hex codes and the matching-colour rule.
//
// Standard library only. Every routine is a pure function of its arguments:
// records go in and come out by value, nothing is cached or shared, so the
// routines may be called from any thread.
//
// Results are bit-exact and the same on every CPU and compiler: every
// "Round" is round-half-to-even, and the one computation that is defined in
// 80-bit extended precision (the chromatic branch of HsvToRgb) is carried
// out in integer arithmetic rather than in `long double`, whose width
// differs between platforms.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <array>

namespace huevora {

// A colour as three channels on the scale 0 to 255. Every record the program
// builds holds whole numbers; the routines below expect whole numbers in
// 0..255 and their results hold whole numbers in 0..255.
struct TRGBColor {
    double R = 0;
    double G = 0;
    double B = 0;
    friend bool operator==(const TRGBColor&, const TRGBColor&) = default;
};

// Hue in degrees (0..360; 360 occurs, see RgbToHsv), saturation and value in
// percent (0..100). Records from RgbToHsv hold whole numbers.
struct THSVColor {
    double H = 0;
    double S = 0;
    double V = 0;
    friend bool operator==(const THSVColor&, const THSVColor&) = default;
};

// Packed colour value 0x00BBGGRR: red in the lowest byte, then green, then
// blue, top byte zero.
using TColor = std::uint32_t;

// Raised when a text cannot be read as a colour code. Message() is the text
// the user sees (before the error display adds its full stop); it quotes the
// typed text, which may hold a NUL byte, so prefer it to what().
// The message quotes the text as typed, however long: it is held once.
class EConvertError : public std::exception {
public:
    explicit EConvertError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// Round to the nearest whole number, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, 359.5 -> 360). Independent of the FPU rounding mode.
// x: any finite value of magnitude below 2^52.
double Round(double x);

// RGB (whole numbers 0..255) to HSV: H 0..360, S and V 0..100, all whole.
// A red with a faint blue cast rounds its hue up to 360, e.g. (255, 0, 1).
THSVColor RgbToHsv(TRGBColor rgb);

// HSV (whole numbers: H 0..360, S and V 0..100; H = 360 is taken as 0) to
// RGB with whole channels 0..255. Bit-exact with 80-bit extended
// intermediates and stored doubles, however the host computes.
TRGBColor HsvToRgb(THSVColor hsv);

// Rounds each channel (0..255) and packs it as 0x00BBGGRR.
TColor RgbToColor(TRGBColor rgb);

// 0 below 0, 100 above 100, x otherwise.
double Clamp100(double x);

// "#RRGGBB" in upper-case hexadecimal from rounded channels 0..255.
std::string RgbToHtml(TRGBColor rgb);

// "#RRGGBB" of a colour value written to text[0..6], no string built: for
// writing many codes into one buffer. RgbToHtml(rgb) is the same text as
// WriteHtml(RgbToColor(rgb)) for channels 0..255.
void WriteHtml(TColor color, char* text);

// Reads a two-character hexadecimal pair ("FF", "a0") as 0..255. Only the
// digits 0-9, A-F and a-f; no blank, no sign. Throws EConvertError
// "'$PAIR' is not a valid integer value" otherwise.
int HexPairToInt(std::string_view pair);

// Reads a typed colour code, UTF-8 encoded. Its length is counted in
// characters (code points), exactly as typed, nothing trimmed:
//   7: any first character and six digits   ("#FF5500")
//   6: six digits                             ("FF5500")
//   4: any first character and three digits, each doubled ("#F50")
//   3: three digits, each doubled             ("F50")
// Throws EConvertError with "'$PAIR' is not a valid integer value" for the
// first bad pair (in the order R, G, B), or "'TEXT' is not a valid HTML hex
// color code" for any other length. Never returns a partial colour.
TRGBColor HtmlToRgb(std::string_view code);

// The five colours that go with a primary whose HSV is `hsv` (as RgbToHsv
// returned it): [0] the shade, [1] and [2] the two companions picked by hue
// band, [3] the contrast grey, [4] the equal grey. These are swatches 2..6
// of the row; swatch 1 is the primary itself.
std::array<TRGBColor, 5> ComputeSwatches(THSVColor hsv);

// The whole swatch row of a primary (channels 0..255, as HtmlToRgb returns
// them) as colour values: [0] the primary, [1..5] RgbToColor of each of
// ComputeSwatches(RgbToHsv(primary)). The same results, without doubles on
// the way: the form for converting many colours.
std::array<TColor, 6> SchemeColors(TRGBColor primary);

// The text an error display shows for `message`: a full stop is appended
// when the last character's code is greater than that of '.', so a message
// ending in a letter or digit gets one and one ending in '.' or '!' does not.
std::string MessageWithFullStop(std::string_view message);

}  // namespace huevora
