// Huevora colour model: colour records, RGB <-> HSV with exact rounding,
// HTML hex codes, the matching-colour rule and the ramp drawn under the
// sliders, and what the window and huevora-scheme share beyond it: the
// random primary, the contrast between two colours and the text of the
// exported page.
//
// Standard library only. Every routine but MillisecondsSinceMidnightUtc
// (which reads the clock) is a pure function of its arguments: records go in
// and come out by value, nothing is cached or shared, so the routines may be
// called from any thread.
//
// Results are bit-exact and the same on every CPU and compiler: every
// "Round" is round-half-to-even, and the one computation that is defined in
// 80-bit extended precision (the chromatic branch of HsvToRgb) is carried
// out in integer arithmetic rather than in `long double`, whose width
// differs between platforms.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Raised when a text cannot be read as a colour code. Message() is the text
// the user sees (before the error display adds its full stop); it quotes the
// typed text, which may hold a NUL byte, so prefer it to what().
// The message quotes the text as typed, however long: it is held once.
// Quoted() and Rest() are its two parts, "'" + Quoted() + "'" + Rest(), for
// a front end that must show the quoted text in a form of its own (a
// terminal, where raw control bytes would act rather than show).
class EConvertError : public std::exception {
public:
    explicit EConvertError(std::string message) : message_(std::move(message)) {}
    EConvertError(std::string_view quoted, std::string_view rest);
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    // False, Quoted() empty and Rest() the whole message, when built from a
    // message alone.
    bool HasQuote() const noexcept { return quoted_; }
    std::string_view Quoted() const noexcept
    {
        return quoted_ ? std::string_view(message_).substr(1, quoteLength_) : std::string_view();
    }
    std::string_view Rest() const noexcept
    {
        return std::string_view(message_).substr(quoted_ ? quoteLength_ + 2 : 0);
    }

private:
    std::string message_;
    std::size_t quoteLength_ = 0;
    bool quoted_ = false;
};

// The sixteen digits of hexadecimal text, upper case, by value.
inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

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

// SchemeColors of a primary given as a colour value (RgbToColor of it).
std::array<TColor, 6> SchemeColors(TColor primary);

// Piecewise cubic Hermite curve through the given knots whose tangents are
// limited the Fritsch-Carlson way, so that it never overshoots: between two
// equal values it stays flat, and over rising data it never falls. (A plain
// cubic spline would bulge past a plateau.)
class MonotoneCubic {
public:
    struct Knot {
        double X;
        double Y;
    };

    // knots: at least two, X strictly increasing; throws
    // std::invalid_argument otherwise. The knots are copied.
    explicit MonotoneCubic(std::span<const Knot> knots);

    // The curve at x; left of the first knot and right of the last it holds
    // that knot's Y. Passes through every knot exactly.
    double operator()(double x) const;

private:
    std::vector<Knot> knots_;
    std::vector<double> tangents_;
};

// Width in pixels of the strip drawn under each slider.
inline constexpr int kChannelStripWidth = 429;

// Columns and channel values the strip passes through exactly: black at the
// left column, the full channel at the right, slow at both ends.
inline constexpr std::array<MonotoneCubic::Knot, 9> kChannelRampKnots{{
    {0, 0},
    {54, 22},
    {107, 52},
    {160, 88},
    {214, 128},
    {268, 167},
    {321, 203},
    {374, 233},
    {428, 255},
}};

// Channel value 0..255 of every column of a strip, left to right: the curve
// through kChannelRampKnots, rounded (halves away from zero) and never
// falling from one column to the next.
std::array<std::uint8_t, kChannelStripWidth> ChannelRamp();

// The text an error display shows for `message`: a full stop is appended
// when the last character's code is greater than that of '.', so a message
// ending in a letter or digit gets one and one ending in '.' or '!' does not.
std::string MessageWithFullStop(std::string_view message);

// ---------------------------------------------------------------------------
// The random primary of the "Create random color" button (and of
// huevora-scheme --random).

// A 32-bit linear congruential generator: each draw first advances the seed,
// seed := seed * 134775813 + 1 (mod 2^32), then scales it into the range.
// Both front ends draw from this one generator, so a seed gives the same
// colour in the window and on the command line.
class LinearCongruential {
public:
    explicit LinearCongruential(std::uint32_t seed) : seed_(seed) {}

    // Advances the seed, then returns (range * seed) div 2^32: 0..range-1
    // (range 1..2^31).
    int Next(std::uint32_t range)
    {
        seed_ = seed_ * 134775813u + 1u;  // wraps modulo 2^32
        return static_cast<int>((static_cast<std::uint64_t>(range) * seed_) >> 32);
    }

    std::uint32_t Seed() const { return seed_; }

private:
    std::uint32_t seed_;
};

// Milliseconds since the last midnight, universal time (0..86399999): the
// seed of a press of the random button. The one routine here that reads the
// clock.
std::uint32_t MillisecondsSinceMidnightUtc();

// The primary drawn from a fresh generator seeded with `seed`: three draws
// of 0..254 in the order blue, red, green (255 itself never comes up).
TRGBColor RandomPrimary(std::uint32_t seed);

// ---------------------------------------------------------------------------
// Contrast between two colours, as the Web Content Accessibility Guidelines
// (WCAG 2) define it for text.

// Relative luminance of a colour with whole channels 0..255: 0 for black,
// 1 for white. Each channel c = value / 255 goes through the sRGB transfer
// curve (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055)^2.4), then
// L = 0.2126 R + 0.7152 G + 0.0722 B. (WCAG 2.1 writes the threshold as
// 0.04045; no channel value lies between the two, so both give the same.)
double RelativeLuminance(TRGBColor rgb);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter luminance: 1 for two equal
// colours up to 21 for black and white, the same whichever colour comes
// first. Unrounded: judge thresholds (4.5, 7) on this value, not on a
// rounded display of it, or 4.499 would pass as 4.50.
double ContrastRatio(TRGBColor a, TRGBColor b);

// The same ratio from two relative luminances (0..1), for a caller that
// compares each of several colours with the others and so works each
// luminance out once: ContrastRatio(a, b) is exactly
// ContrastRatioOfLuminances(RelativeLuminance(a), RelativeLuminance(b)).
double ContrastRatioOfLuminances(double la, double lb);

// Ratios at and above these pass WCAG 2 level AA and AAA for normal text.
inline constexpr double kContrastAA = 4.5;
inline constexpr double kContrastAAA = 7.0;

// The level a pair with this unrounded ratio reaches: "AAA", "AA", or ""
// when it fails AA. Shown after the ratio wherever one is shown, so that the
// window's contrast view and huevora-scheme --contrast judge alike.
std::string_view ContrastMark(double ratio);

// A ratio as huevora-scheme --contrast and the contrast window show it: two
// decimals rounded from the exact value, then a blank and ContrastMark(ratio)
// where there is one: "4.54 AA", "21.00 AAA", "3.21".
std::string ContrastRatioText(double ratio);

// ---------------------------------------------------------------------------
// The swatch row as a small web page ("Export colors to HTML file").

// The page for the six codes of the swatch row, left to right, byte for
// byte: one line of plain ASCII, no byte-order mark, no line break anywhere,
// none at the end. `siteAddress` is given without a trailing slash; the link
// adds it. The window writes this to a file and huevora-scheme --format=html
// prints it, so the two cannot drift apart.
std::string BuildSwatchPage(const std::array<std::string, 6>& codes, std::string_view siteAddress);

// ---------------------------------------------------------------------------
// A colour in the notations a style sheet is written in, for the window's
// "Copy primary color as" and huevora-scheme --notation.

enum class CssNotation {
    Hex,    // "#336699"
    Rgb,    // "rgb(51, 102, 153)"
    Hsl,    // "hsl(210, 50%, 40%)"
    Oklch,  // "oklch(62.80% 0.2577 29.23)" for #FF0000
};

// `color` written in `notation`, numbers in ASCII digits with a decimal
// point whatever the locale:
//   Hex    "#RRGGBB" in upper case, as WriteHtml.
//   Rgb    "rgb(R, G, B)", the channels 0..255.
//   Hsl    "hsl(H, S%, L%)": with max, min and d = max - min of the channels,
//          L = (max + min) / 510, S = d / (255 - |max + min - 255|) (0 for a
//          grey) and H by the usual sector formula in degrees (0 for a grey),
//          each rounded to one decimal from its exact value, halves to even,
//          and a trailing ".0" dropped: #808080 is "hsl(0, 0%, 50.2%)". H is
//          in [0, 360): a hue rounding to 360.0 would be written 0 (none does:
//          the largest is 359.8, from #FF0001).
//   Oklch  "oklch(L% C H)": Oklab by Björn Ottosson's matrices from linear
//          sRGB (transfer threshold 0.04045), L as a percentage with two
//          decimals, C = hypot(a, b) with four, H = atan2(b, a) in degrees in
//          [0, 360) with two; a hue that rounds to 360.00 is written 0.00, and
//          a grey writes C and H as "0" ("oklch(100.00% 0 0)" for white).
//          Computed in double and rounded from it, halves to even. Ties at
//          the printed decimal cannot be decided exactly in doubles: a value
//          within a few ulps of a half-way point could print either way, and
//          differ between CPUs whose glibc picks another variant of pow or
//          atan2. No colour's exact L, C or H comes within 1e-13 of one, a
//          hundred times the doubles' error or more, so every colour prints
//          its exactly rounded value, the same everywhere.
// Never "-0". Throws std::invalid_argument for a value outside the enum.
std::string CssColor(TColor color, CssNotation notation);

// ---------------------------------------------------------------------------
// The scheme of one code as huevora-scheme prints it, for the window's
// "Copy scheme as" and "Export scheme as...".

enum class SchemeFormat { Plain, Css, Json, Gpl, Html };

struct SchemeTextOptions {
    bool contrast = false;                    // Plain and Json
    CssNotation notation = CssNotation::Hex;  // Css and Json
    std::string_view siteAddress{};           // Html, without a trailing slash
};

// Exactly what `huevora-scheme -f FORMAT [--contrast] [--notation=N] CODE`
// prints on standard output for the one code `code`. Throws EConvertError,
// as HtmlToRgb does, for a bad code.
std::string SchemeText(SchemeFormat format, std::string_view code,
                       const SchemeTextOptions& options);

// The writers behind SchemeText, for a front end that writes many schemes
// into one buffer (huevora-scheme): everything a run of codes sets once.
struct SchemeRun {
    SchemeFormat format = SchemeFormat::Plain;
    SchemeTextOptions options{};
    // Css selects each block by the class .huevora-RRGGBB of its primary
    // instead of :root; Html ends each page with a line feed so the pages can
    // be told apart.
    bool severalCodes = false;
    // Plain: each code on a block of its own colour (24-bit SGR escapes),
    // its text black or white, whichever stands out more.
    bool terminalColour = false;
};

// What goes before the first scheme: the palette header for Gpl, nothing
// for the other formats. Appended to `out`.
void AppendSchemeStart(const SchemeRun& run, std::string& out);

// Appends the scheme of the typed code `code`, whose row is `colours`
// (SchemeColors of its primary), to `out`. Throws only what the notations
// and allocation throw.
void AppendScheme(const SchemeRun& run, std::string_view code, const std::array<TColor, 6>& colours,
                  std::string& out);

// The plain line without contrast or colour, the six codes and "\n",
// written at `out`: kPlainLineBytes bytes, no string built.
inline constexpr std::size_t kPlainLineBytes = 6 * 8;
void WritePlainLine(const std::array<TColor, 6>& colours, char* out);

// Appends `text` as a JSON string, quotes included: quotes, backslashes and
// control characters escaped, and each character FirstUtf8Char finds ill
// formed replaced by one U+FFFD, so any bytes at all give valid JSON.
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace huevora

// Palettes: GIMP palette files, lists of codes, and their export forms.
#include <huevora/palette.h>
