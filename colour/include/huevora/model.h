// The colour model: the colour records and the packed colour value, RGB <->
// HSV with exact rounding, and the HTML hex codes with the error a bad one
// raises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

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

// The channels of a colour value, 0..255 each, and the value of three
// channels 0..255: the one place that knows the packing.
constexpr int RedOf(TColor color)
{
    return static_cast<int>(color & 0xFF);
}
constexpr int GreenOf(TColor color)
{
    return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int BlueOf(TColor color)
{
    return static_cast<int>((color >> 16) & 0xFF);
}
constexpr TColor ColorOfChannels(int red, int green, int blue)
{
    return static_cast<TColor>(red) | (static_cast<TColor>(green) << 8) |
           (static_cast<TColor>(blue) << 16);
}

// The record of a colour value, its channels whole numbers 0..255: the
// inverse of RgbToColor.
constexpr TRGBColor ColorToRgb(TColor color)
{
    return {static_cast<double>(RedOf(color)), static_cast<double>(GreenOf(color)),
            static_cast<double>(BlueOf(color))};
}

// Raised when a text cannot be read as a colour code. Message() is the text
// the user sees (before the error display adds its full stop); it quotes the
// typed text, which may hold a NUL byte, so prefer it to what().
// The message quotes the text as typed, however long: it is held once.
// Lead(), Quoted() and Rest() are its parts,
// Lead() + "'" + Quoted() + "'" + Rest(), for a front end that must show the
// quoted text in a form of its own (a terminal, where raw control bytes
// would act rather than show). Lead() is empty but for a complaint that
// names where in the text the fault lies ("hsl(): saturation 'x' is not a
// number").
class EConvertError : public std::exception {
public:
    explicit EConvertError(std::string message) : message_(std::move(message)) {}
    EConvertError(std::string_view quoted, std::string_view rest);
    EConvertError(std::string_view lead, std::string_view quoted, std::string_view rest);
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    // False, Lead() and Quoted() empty and Rest() the whole message, when
    // built from a message alone.
    bool HasQuote() const noexcept { return quoted_; }
    std::string_view Lead() const noexcept
    {
        return std::string_view(message_).substr(0, leadLength_);
    }
    std::string_view Quoted() const noexcept
    {
        return quoted_ ? std::string_view(message_).substr(leadLength_ + 1, quoteLength_)
                       : std::string_view();
    }
    std::string_view Rest() const noexcept
    {
        return std::string_view(message_).substr(quoted_ ? leadLength_ + quoteLength_ + 2 : 0);
    }

private:
    std::string message_;
    std::size_t leadLength_ = 0;
    std::size_t quoteLength_ = 0;
    bool quoted_ = false;
};

// Appends `text` as every complaint quotes a text it was given: control
// characters (C0, DEL, C1), invisible ones (zero-width, direction marks,
// byte-order mark) and bytes that are not UTF-8 as escapes (\t, \r, \n,
// \xHH for each byte), so nothing in it can act on a terminal or hide what it
// says. Printable text comes out unchanged. At most the first `longest`
// bytes of `text` are quoted (whole characters), then "..." if there is more.
void AppendQuotedText(std::string_view text, std::string& out,
                      std::size_t longest = std::string_view::npos);

// Longest text quoted in a complaint about a line of input (on a terminal,
// in a file being imported), in bytes of the input: a bad line is named by
// its start, which is what tells the lines apart and stays readable however
// long the line is.
inline constexpr std::size_t kLongestQuote = 32;

// The message of `error` as the user should read it (before the error
// display adds its full stop): its quoted text as AppendQuotedText writes
// it, with the same `longest`.
std::string ComplaintText(const EConvertError& error, std::size_t longest = std::string_view::npos);

// The text an error display shows for `message`: a full stop is appended
// when the last character's code is greater than that of '.', so a message
// ending in a letter or digit gets one and one ending in '.' or '!' does not.
std::string MessageWithFullStop(std::string_view message);

// The sixteen digits of hexadecimal text, upper case, by value.
inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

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

// "#RRGGBB" of a colour value, upper case: the same text as
// RgbToHtml(ColorToRgb(color)).
std::string ColorToHtml(TColor color);

// "#RRGGBB" of a colour value written to text[0..6], no string built: for
// writing many codes into one buffer. RgbToHtml(rgb) is the same text as
// WriteHtml(RgbToColor(rgb)) for channels 0..255.
void WriteHtml(TColor color, char* text);

// Reads a two-character hexadecimal pair ("FF", "a0") as 0..255. Only the
// digits 0-9, A-F and a-f; no blank, no sign. Throws EConvertError
// "'$PAIR' is not a valid integer value" otherwise.
int HexPairToInt(std::string_view pair);

// Reads a typed colour code, UTF-8 encoded. Its length is counted in
// characters as FirstUtf8Char splits them (so bytes that are not UTF-8 count
// as the U+FFFD a decoder shows for them), exactly as typed, nothing trimmed:
//   7: any first character and six digits   ("#FF5500")
//   6: six digits                             ("FF5500")
//   4: any first character and three digits, each doubled ("#F50")
//   3: three digits, each doubled             ("F50")
// Throws EConvertError with "'$PAIR' is not a valid integer value" for the
// first bad pair (in the order R, G, B), or "'TEXT' is not a valid HTML hex
// color code" for any other length. Never returns a partial colour.
TRGBColor HtmlToRgb(std::string_view code);

// HtmlToRgb's usual forms alone, for reading many codes: six digits with or
// without one leading byte. Sets `color` to the code's colour value and
// returns true; false, `color` untouched, for any other text, which
// HtmlToRgb then reads or explains. Never throws.
bool ReadSixDigitCode(std::string_view code, TColor& color);

}  // namespace huevora
