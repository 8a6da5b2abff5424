// The CSS colour reader. The text is split on blanks, commas and one slash
// into at most a handful of values, each read by CSS's number grammar and
// converted by the formulas of CSS Color 4's sample code; no allocation but
// for a complaint, so that a paste or a line of huevora-scheme costs well
// under a microsecond or two.
#include "huevora/css_read.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <system_error>

#include "huevora/gamut.h"
#include "huevora/names.h"
#include "light.h"

namespace huevora {
namespace {

using detail::kLinearP3ToXyzD65;
using detail::kXyzD65ToLinearSrgb;
using detail::LinearOfEncoded;
using detail::Multiply;
using detail::Vector3;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII case-insensitive comparison with a lower-case word, as CSS compares
// its keywords, function names and units.
bool SameWord(std::string_view text, std::string_view lowerWord)
{
    if (text.size() != lowerWord.size())
        return false;
    for (std::size_t k = 0; k < text.size(); ++k)
        if (Lower(text[k]) != lowerWord[k])
            return false;
    return true;
}

bool IsBlank(char c)
{
    // CSS's whitespace: space, tab and the line breaks.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    const char l = Lower(c);
    return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

// One value as CSS writes it.
struct Value {
    enum Kind { Number, Percentage, Angle, None } kind = Number;
    double number = 0;  // an angle in degrees
};

// Reads `token` by CSS's number grammar, then "%", a unit or nothing:
// [+-] (digits [. digits] | . digits) [e [+-] digits], no blank inside.
// False for anything else. A number beyond a double's range is taken as
// the largest double of its sign (CSS clamps infinite values), one too small
// for a double as 0.
bool ReadValue(std::string_view token, Value& value, bool& unknownUnit)
{
    unknownUnit = false;
    if (SameWord(token, "none")) {
        value = {Value::None, 0};
        return true;
    }
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        ++i;
    const std::size_t digitsStart = i;
    while (i < token.size() && IsDigit(token[i]))
        ++i;
    bool anyDigit = i > digitsStart;
    if (i < token.size() && token[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < token.size() && IsDigit(token[i]))
            ++i;
        if (i == fraction)
            return false;  // "1." is no CSS number
        anyDigit = true;
    }
    if (!anyDigit)
        return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < token.size() && (token[j] == '+' || token[j] == '-'))
            ++j;
        if (j < token.size() && IsDigit(token[j])) {
            while (j < token.size() && IsDigit(token[j]))
                ++j;
            i = j;
        }
        // Otherwise the "e" begins a unit ("1em").
    }
    const std::string_view digits = token.substr(0, i);
    const std::string_view unit = token.substr(i);
    const char* first = digits.data() + (digits[0] == '+' ? 1 : 0);
    double number = 0;
    const auto [end, ec] =
        std::from_chars(first, digits.data() + digits.size(), number, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone: an exponent beyond the range
        // is huge or tiny by its own sign.
        const std::size_t e = digits.find_first_of("eE");
        const bool tiny =
            e != std::string_view::npos && digits.size() > e + 1 && digits[e + 1] == '-';
        const bool negative = digits[0] == '-';
        number = tiny ? 0 : negative ? -DBL_MAX : DBL_MAX;
    } else if (ec != std::errc{} || end != digits.data() + digits.size()) {
        return false;
    }
    if (unit.empty()) {
        value = {Value::Number, number};
        return true;
    }
    if (unit == "%") {
        value = {Value::Percentage, number};
        return true;
    }
    constexpr double kPi = std::numbers::pi;
    if (SameWord(unit, "deg"))
        value = {Value::Angle, number};
    else if (SameWord(unit, "rad"))
        value = {Value::Angle, number * (180 / kPi)};
    else if (SameWord(unit, "grad"))
        value = {Value::Angle, number * 0.9};
    else if (SameWord(unit, "turn"))
        value = {Value::Angle, number * 360};
    else {
        unknownUnit = true;
        return false;
    }
    return true;
}

enum class Form { Rgb, Hsl, Hwb, Lab, Lch, Oklab, Oklch, Color };

struct FormInfo {
    std::string_view name;  // as CSS writes it, lower case
    Form form;
    bool legacy;  // has the comma form
};

constexpr FormInfo kForms[] = {
    {"rgb", Form::Rgb, true},      {"rgba", Form::Rgb, true},     {"hsl", Form::Hsl, true},
    {"hsla", Form::Hsl, true},     {"hwb", Form::Hwb, false},     {"lab", Form::Lab, false},
    {"lch", Form::Lch, false},     {"oklab", Form::Oklab, false}, {"oklch", Form::Oklch, false},
    {"color", Form::Color, false},
};

// What each of a form's three values is called in a complaint.
std::array<std::string_view, 3> ChannelNames(Form form)
{
    switch (form) {
    case Form::Rgb:
    case Form::Color: return {"red", "green", "blue"};
    case Form::Hsl: return {"hue", "saturation", "lightness"};
    case Form::Hwb: return {"hue", "whiteness", "blackness"};
    case Form::Lab:
    case Form::Oklab: return {"lightness", "a", "b"};
    case Form::Lch:
    case Form::Oklch: return {"lightness", "chroma", "hue"};
    }
    return {"", "", ""};
}

// The complaints. `lead` is the function as the user wrote its name,
// "hsl(): ".
class Reader {
public:
    Reader(std::string_view text, std::string_view name) : text_(text)
    {
        lead_.reserve(name.size() + 4);
        for (const char c : name)
            lead_ += Lower(c);
        lead_ += "(): ";
    }

    EConvertError Whole(std::string_view rest) const { return {lead_, text_, rest}; }

    EConvertError Plain(std::string_view rest) const
    {
        std::string message = lead_;
        message += rest;
        return EConvertError(std::move(message));
    }

    EConvertError Channel(std::string_view channel, std::string_view token,
                          std::string_view rest) const
    {
        std::string lead = lead_;
        lead += channel;
        lead += ' ';
        return {lead, token, rest};
    }

private:
    std::string_view text_;
    std::string lead_;
};

double Clamp(double x, double low, double high)
{
    return std::min(std::max(x, low), high);
}

// The hue in degrees, in [0, 360).
double NormalHue(double degrees)
{
    double h = std::fmod(degrees, 360);
    if (h < 0)
        h += 360;
    return h >= 360 ? 0 : h;
}

// CSS Color 4's hslToRgb, channels 0..1: s and l in 0..1.
RgbUnit HslToRgb(double hue, double s, double l)
{
    const double a = s * std::min(l, 1 - l);
    const auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

// CSS Color 4's hwbToRgb: w and b in 0..1.
RgbUnit HwbToRgb(double hue, double w, double b)
{
    if (w + b >= 1) {
        const double grey = w / (w + b);
        return {grey, grey, grey};
    }
    const RgbUnit pure = HslToRgb(hue, 1, 0.5);
    const double scale = 1 - w - b;
    return {pure.r * scale + w, pure.g * scale + w, pure.b * scale + w};
}

bool InSrgbExactly(const RgbUnit& rgb)
{
    return rgb.r >= 0 && rgb.r <= 1 && rgb.g >= 0 && rgb.g <= 1 && rgb.b >= 0 && rgb.b <= 1;
}

// A colour that may lie outside sRGB, to 8 bits: mapped where it does.
TColor ToScreen(const RgbUnit& rgb)
{
    if (InSrgbExactly(rgb))
        return ToColor8(rgb);
    return ToColor8(GamutMapCss(ToOklch(OklabOfSrgb(rgb))));
}

int RoundChannel(double value255)
{
    return static_cast<int>(Round(Clamp(value255, 0, 255)));
}

CssReadResult Fail(EConvertError error)
{
    CssReadResult result;
    result.error = std::move(error);
    return result;
}

CssReadResult Done(TColor color)
{
    CssReadResult result;
    result.color = color;
    return result;
}

CssReadResult DoneWithoutAlpha(TColor color, bool dropped)
{
    CssReadResult result = Done(color);
    result.alphaDropped = dropped;
    return result;
}

// The "#RGBA" and "#RRGGBBAA" forms; the others are HtmlToRgb's.
CssReadResult ReadHexWithAlpha(std::string_view text, CssAlpha rule)
{
    const std::string_view digits = text.substr(1);
    int values[8] = {};
    for (std::size_t k = 0; k < digits.size(); ++k) {
        values[k] = HexValue(digits[k]);
        if (values[k] < 0)
            return Fail(EConvertError(text, " is not a valid HTML hex color code"));
    }
    const bool drop = rule == CssAlpha::Drop;
    if (digits.size() == 4) {
        if (values[3] != 15 && !drop)
            return Fail(EConvertError(text, " has an alpha below F: Huevora has no transparency"));
        return DoneWithoutAlpha(ColorOfChannels(values[0] * 17, values[1] * 17, values[2] * 17),
                                values[3] != 15);
    }
    const bool below = values[6] * 16 + values[7] != 255;
    if (below && !drop)
        return Fail(EConvertError(text, " has an alpha below FF: Huevora has no transparency"));
    return DoneWithoutAlpha(ColorOfChannels(values[0] * 16 + values[1], values[2] * 16 + values[3],
                                            values[4] * 16 + values[5]),
                            below);
}

// Splits the inside of the parentheses into its values. `tokens` gets at
// most kMostTokens; `count` says how many there were.
constexpr std::size_t kMostTokens = 6;

struct Split {
    std::array<std::string_view, kMostTokens> tokens{};
    std::size_t count = 0;     // values before any slash
    bool commas = false;       // the legacy form
    bool slash = false;        // "/ alpha" follows
    std::string_view alpha{};  // the value after the slash
    bool badComma = false;     // a comma missing a value beside it
    bool extraSlash = false;   // a second slash, or one in the comma form
    bool slashAlone = false;   // a slash with no value, or more than one, after it
};

Split SplitValues(std::string_view body)
{
    Split split;
    std::size_t i = 0;
    std::size_t afterSlash = 0;
    bool valueSinceSeparator = false;
    while (i < body.size()) {
        const char c = body[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        if (c == ',') {
            if (!valueSinceSeparator || split.slash)
                split.badComma = true;
            split.commas = true;
            valueSinceSeparator = false;
            ++i;
            continue;
        }
        if (c == '/') {
            if (split.slash || split.commas)
                split.extraSlash = true;
            split.slash = true;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < body.size() && !IsBlank(body[end]) && body[end] != ',' && body[end] != '/')
            ++end;
        const std::string_view token = body.substr(i, end - i);
        if (split.slash) {
            if (afterSlash++ == 0)
                split.alpha = token;
        } else {
            if (split.count < kMostTokens)
                split.tokens[split.count] = token;
            ++split.count;
        }
        valueSinceSeparator = true;
        i = end;
    }
    if (split.commas && !valueSinceSeparator)
        split.badComma = true;  // a trailing comma
    if (split.slash && afterSlash != 1)
        split.slashAlone = true;
    return split;
}

std::string CountText(std::size_t count)
{
    return count == 1 ? "1 value" : std::to_string(count) + " values";
}

// The alpha after a slash or a fourth comma: 1 or more (clamped to 1), or a
// complaint; below 1 (or "none") is no complaint but `dropped` where the
// rule drops it.
std::optional<EConvertError> CheckAlpha(const Reader& reader, std::string_view token, CssAlpha rule,
                                        bool& dropped)
{
    Value value;
    bool unknownUnit = false;
    if (!ReadValue(token, value, unknownUnit) || value.kind == Value::Angle)
        return reader.Channel("alpha", token, " is not a number or a percentage");
    const double alpha = value.kind == Value::Percentage ? value.number / 100 : value.number;
    dropped = value.kind == Value::None || !(alpha >= 1);
    if (!dropped || rule == CssAlpha::Drop)
        return std::nullopt;
    if (value.kind == Value::None)
        return reader.Channel("alpha", token, " leaves the transparency open: Huevora has none");
    return reader.Channel("alpha", token, " is below 1: Huevora has no transparency");
}

// `dropped`: whether the rule dropped an alpha below 1.
CssReadResult ReadFunction(std::string_view text, std::size_t open, const FormInfo& info,
                           CssAlpha rule, bool& dropped)
{
    const Reader reader(text, text.substr(0, open));
    if (text.back() != ')')
        return Fail(reader.Whole(" does not end with its closing parenthesis"));
    std::string_view body = text.substr(open + 1, text.size() - open - 2);
    if (body.find_first_of("()") != std::string_view::npos)
        return Fail(
            reader.Whole(" holds a parenthesis inside; calc() and other functions are not read"));

    Form form = info.form;
    // color(): the first value names the space.
    bool displayP3 = false;
    if (form == Form::Color) {
        std::size_t start = 0;
        while (start < body.size() && IsBlank(body[start]))
            ++start;
        std::size_t end = start;
        while (end < body.size() && !IsBlank(body[end]) && body[end] != ',' && body[end] != '/')
            ++end;
        const std::string_view space = body.substr(start, end - start);
        if (SameWord(space, "display-p3"))
            displayP3 = true;
        else if (!SameWord(space, "srgb"))
            return Fail(reader.Channel("color space", space, " is neither srgb nor display-p3"));
        body = body.substr(end);
    }

    const Split split = SplitValues(body);
    if (split.commas && !info.legacy)
        return Fail(reader.Plain("values are separated by blanks, not commas"));
    if (split.badComma)
        return Fail(reader.Plain("a comma stands where a value should"));
    if (split.extraSlash)
        return Fail(reader.Plain(
            split.commas ? "the comma form takes its alpha after a fourth comma, not after '/'"
                         : "only one '/' may come before the alpha"));
    if (split.slashAlone)
        return Fail(reader.Plain("'/' must be followed by exactly one alpha value"));
    std::string_view alpha = split.alpha;
    std::size_t count = split.count;
    if (split.commas && count == 4) {
        alpha = split.tokens[3];
        count = 3;
    }
    if (count != 3) {
        std::string rest = CountText(split.count);
        rest += split.commas ? " where 3 or 4 are needed"
                             : " where 3 are needed; an alpha goes after a slash";
        return Fail(reader.Plain(rest));
    }
    if (!alpha.empty())
        if (std::optional<EConvertError> bad = CheckAlpha(reader, alpha, rule, dropped))
            return Fail(std::move(*bad));

    const std::array<std::string_view, 3> names = ChannelNames(form);
    std::array<Value, 3> values;
    for (int k = 0; k < 3; ++k) {
        const std::string_view token = split.tokens[k];
        bool unknownUnit = false;
        if (!ReadValue(token, values[k], unknownUnit)) {
            return Fail(reader.Channel(
                names[k], token,
                unknownUnit ? " has a unit CSS does not give it" : " is not a number"));
        }
        const Value::Kind kind = values[k].kind;
        const bool hue = (form == Form::Hsl || form == Form::Hwb)     ? k == 0
                         : (form == Form::Lch || form == Form::Oklch) ? k == 2
                                                                      : false;
        if (kind == Value::None) {
            if (split.commas)
                return Fail(reader.Channel(names[k], token, " is not taken in the comma form"));
            values[k].number = 0;
            continue;
        }
        if (hue) {
            if (kind == Value::Percentage)
                return Fail(reader.Channel(names[k], token, " is not a number or an angle"));
            continue;
        }
        if (kind == Value::Angle)
            return Fail(reader.Channel(names[k], token, " is not a number or a percentage"));
        if (split.commas && form == Form::Hsl && kind != Value::Percentage)
            return Fail(
                reader.Channel(names[k], token, " is not a percentage, as the comma form needs"));
    }
    if (split.commas && form == Form::Rgb &&
        !(values[0].kind == values[1].kind && values[1].kind == values[2].kind))
        return Fail(
            reader.Plain("the comma form takes three numbers or three percentages, not a mix"));

    // Each value on its own scale: a percentage's 100 % is the reference
    // range's top (255 for rgb(), 1 for oklab()'s L, 0.4 for its a ...).
    const auto scaled = [&](int k, double hundredPercent) {
        return values[k].kind == Value::Percentage ? values[k].number * hundredPercent / 100
                                                   : values[k].number;
    };
    switch (form) {
    case Form::Rgb: {
        // Percentages as 255 p / 100, so that 50% is exactly 127.5, and
        // rounded from the 0..255 value itself: rgb(12.5 0 0) is 12.
        const auto channel = [&](int k) {
            return RoundChannel(values[k].kind == Value::Percentage ? values[k].number * 255 / 100
                                                                    : values[k].number);
        };
        return Done(ColorOfChannels(channel(0), channel(1), channel(2)));
    }
    case Form::Hsl:
    case Form::Hwb: {
        const double hue = NormalHue(values[0].number);
        const double second = Clamp(scaled(1, 100) / 100, 0, 1);
        const double third = Clamp(scaled(2, 100) / 100, 0, 1);
        return Done(ToColor8(form == Form::Hsl ? HslToRgb(hue, second, third)
                                               : HwbToRgb(hue, second, third)));
    }
    case Form::Lab:
    case Form::Lch: {
        const double L = Clamp(scaled(0, 100), 0, 100);
        CieLab lab{L, 0, 0};
        if (form == Form::Lab) {
            lab.a = scaled(1, 125);
            lab.b = scaled(2, 125);
        } else {
            const double C = std::max(scaled(1, 150), 0.0);
            const double h = NormalHue(values[2].number) * (std::numbers::pi / 180);
            lab.a = C * std::cos(h);
            lab.b = C * std::sin(h);
        }
        return Done(ToScreen(SrgbOfLab(lab)));
    }
    case Form::Oklab:
    case Form::Oklch: {
        const double L = Clamp(scaled(0, 1), 0, 1);
        Oklab lab{L, 0, 0};
        if (form == Form::Oklab) {
            lab.a = scaled(1, 0.4);
            lab.b = scaled(2, 0.4);
        } else {
            lab = ToOklab({L, std::max(scaled(1, 0.4), 0.0), NormalHue(values[2].number)});
        }
        return Done(ToScreen(SrgbOf(lab)));
    }
    case Form::Color: {
        RgbUnit rgb{scaled(0, 1), scaled(1, 1), scaled(2, 1)};
        if (displayP3) {
            const Vector3 linear{LinearOfEncoded(rgb.r), LinearOfEncoded(rgb.g),
                                 LinearOfEncoded(rgb.b)};
            const Vector3 srgb = Multiply(kXyzD65ToLinearSrgb, Multiply(kLinearP3ToXyzD65, linear));
            rgb = {detail::EncodedOfLinear(srgb[0]), detail::EncodedOfLinear(srgb[1]),
                   detail::EncodedOfLinear(srgb[2])};
        }
        return Done(ToScreen(rgb));
    }
    }
    return Fail(reader.Plain("is not read"));
}

// The named colour `text` names, any case; false when it names none.
bool FindNamedColour(std::string_view text, TColor& color)
{
    constexpr std::size_t kLongestName = 20;  // "lightgoldenrodyellow"
    if (text.size() > kLongestName)
        return false;
    std::array<char, kLongestName> lower{};
    for (std::size_t k = 0; k < text.size(); ++k)
        lower[k] = Lower(text[k]);
    const std::string_view name(lower.data(), text.size());
    const auto named = CssNamedColours();
    const auto found =
        std::lower_bound(named.begin(), named.end(), name,
                         [](const NamedColour& n, std::string_view x) { return n.name < x; });
    if (found == named.end() || found->name != name)
        return false;
    color = found->color;
    return true;
}

}  // namespace

CssReadResult ReadCssColor(std::string_view text, CssAlpha alpha)
{
    // The function form: a name of letters (and hyphens), then "(".
    std::size_t open = 0;
    while (open < text.size() && (IsLetter(text[open]) || text[open] == '-'))
        ++open;
    if (open > 0 && open < text.size() && text[open] == '(') {
        const std::string_view name = text.substr(0, open);
        const auto info = std::find_if(std::begin(kForms), std::end(kForms),
                                       [&](const FormInfo& f) { return SameWord(name, f.name); });
        if (info == std::end(kForms))
            return Fail(EConvertError(name, " is not a CSS color function"));
        if (text.size() > kLongestColorText)
            return Fail(EConvertError(text.substr(0, kLongestColorText),
                                      " is longer than the 255 characters a color may take"));
        bool dropped = false;
        CssReadResult result = ReadFunction(text, open, *info, alpha, dropped);
        result.alphaDropped = result && dropped;
        return result;
    }
    if (open == text.size() && open > 0) {
        TColor color = 0;
        if (FindNamedColour(text, color))
            return Done(color);
        if (SameWord(text, "transparent"))
            return Fail(EConvertError(text, " is no color: Huevora has no transparency"));
        if (SameWord(text, "currentcolor"))
            return Fail(EConvertError(text, " names no color outside a style sheet"));
    }
    if ((text.size() == 5 || text.size() == 9) && text[0] == '#')
        return ReadHexWithAlpha(text, alpha);
    // The codes typed today, with their complaints; HtmlToRgb counts a long
    // text's characters once and quotes it, which the complaint display cuts.
    try {
        return Done(RgbToColor(HtmlToRgb(text)));
    } catch (EConvertError& error) {
        return Fail(std::move(error));
    }
}

TColor ReadCssColorOrThrow(std::string_view text)
{
    CssReadResult result = ReadCssColor(text);
    if (result.error)
        throw std::move(*result.error);
    return result.color;
}

}  // namespace huevora
