#include "format_line.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <huevora/colour.h>

namespace huevora {
namespace {

// The six colours of a scheme in row order, their codes and, where contrast
// or colour needs them, their relative luminances: worked out once each, as
// the 36 ratios of a table would otherwise take 72.
struct Scheme {
    std::array<TColor, 6> colours;
    std::array<std::array<char, 7>, 6> codes;
    std::array<double, 6> luminances;

    std::string_view Code(std::size_t k) const { return {codes[k].data(), codes[k].size()}; }
};

int Red(TColor c)
{
    return static_cast<int>(c & 0xFF);
}
int Green(TColor c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(TColor c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

bool ReadScheme(const Format& format, std::string_view code, Scheme& scheme, std::string& error)
{
    TRGBColor primary;
    try {
        primary = HtmlToRgb(code);
    } catch (const EConvertError& e) {
        error = MessageWithFullStop(e.Message());
        return false;
    }
    // The row as packed values and codes written in place: the form the
    // colour model offers for converting many colours, no string per code.
    scheme.colours = SchemeColors(primary);
    for (std::size_t k = 0; k < scheme.colours.size(); ++k)
        WriteHtml(scheme.colours[k], scheme.codes[k].data());
    if (format.contrast || format.colour) {
        for (std::size_t k = 0; k < scheme.colours.size(); ++k) {
            const TColor c = scheme.colours[k];
            scheme.luminances[k] = RelativeLuminance(TRGBColor{static_cast<double>(Red(c)),
                                                               static_cast<double>(Green(c)),
                                                               static_cast<double>(Blue(c))});
        }
    }
    return true;
}

void AppendInt(int value, std::string& out)
{
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// Two decimals, rounded from the exact value; no locale gets a say. A ratio
// (1..21) is nearly always far from a rounding boundary, where whole
// hundredths give the digits at a fraction of to_chars' cost; next to one,
// to_chars decides exactly.
void AppendRatio(double ratio, std::string& out, int width = 0)
{
    char text[32];
    char* end = text;
    const double hundredths = ratio * 100.0;
    const double whole = std::floor(hundredths);
    if (ratio >= 0 && ratio < 1e6 && std::fabs(hundredths - whole - 0.5) > 1e-6) {
        const long long n = static_cast<long long>(whole) + (hundredths - whole > 0.5 ? 1 : 0);
        end = std::to_chars(text, text + sizeof text, n / 100).ptr;
        *end++ = '.';
        *end++ = static_cast<char>('0' + n % 100 / 10);
        *end++ = static_cast<char>('0' + n % 10);
    } else {
        end = std::to_chars(text, text + sizeof text, ratio, std::chars_format::fixed, 2).ptr;
    }
    const int length = static_cast<int>(end - text);
    if (length < width)
        out.append(static_cast<std::size_t>(width - length), ' ');
    out.append(text, end);
}

// ---------------------------------------------------------------------------
// Plain

// A code on a block of its own colour, its text black or white, whichever
// stands out more against it; without colour just the code.
void AppendCode(const Format& format, const Scheme& scheme, std::size_t k, std::string& out)
{
    const std::string_view code = scheme.Code(k);
    if (!format.colour) {
        out += code;
        return;
    }
    const TColor rgb = scheme.colours[k];
    // Black's luminance is 0, white's 1.
    const double luminance = scheme.luminances[k];
    const bool blackText =
        ContrastRatioOfLuminances(luminance, 0.0) >= ContrastRatioOfLuminances(luminance, 1.0);
    out += "\x1b[48;2;";
    AppendInt(Red(rgb), out);
    out += ';';
    AppendInt(Green(rgb), out);
    out += ';';
    AppendInt(Blue(rgb), out);
    out += blackText ? "m\x1b[38;2;0;0;0m" : "m\x1b[38;2;255;255;255m";
    out += code;
    out += "\x1b[0m";
}

// A line's spaces at its end are noise in a terminal and in a diff.
void EndLine(std::string& out)
{
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    out += '\n';
}

// Columns of 11: "  #RRGGBB  " over " %6.2f %-3s", so each ratio sits under
// its column's code, followed by its mark.
void AppendContrastTable(const Format& format, const Scheme& scheme, std::string& out)
{
    out += "       ";
    for (std::size_t j = 0; j < 6; ++j) {
        out += "  ";
        AppendCode(format, scheme, j, out);
        out += "  ";
    }
    EndLine(out);
    for (std::size_t i = 0; i < 6; ++i) {
        AppendCode(format, scheme, i, out);
        for (std::size_t j = 0; j < 6; ++j) {
            const double ratio =
                ContrastRatioOfLuminances(scheme.luminances[i], scheme.luminances[j]);
            out += ' ';
            AppendRatio(ratio, out, 6);
            // The mark judges the exact ratio: 4.499 is shown as 4.50 and fails.
            out += ratio >= kContrastAAA ? " AAA" : ratio >= kContrastAA ? " AA " : "    ";
        }
        EndLine(out);
    }
    out += '\n';
}

void AppendPlain(const Format& format, const Scheme& scheme, std::string& out)
{
    if (!format.colour) {
        // The common case, millions of times over a table: the line built in
        // place and appended at once.
        char line[6 * 8];
        for (std::size_t k = 0; k < 6; ++k) {
            std::memcpy(line + 8 * k, scheme.codes[k].data(), 7);
            line[8 * k + 7] = ' ';
        }
        line[sizeof line - 1] = '\n';
        out.append(line, sizeof line);
        if (format.contrast)
            AppendContrastTable(format, scheme, out);
        return;
    }
    for (std::size_t k = 0; k < 6; ++k) {
        if (k > 0)
            out += ' ';
        AppendCode(format, scheme, k, out);
    }
    out += '\n';
    if (format.contrast)
        AppendContrastTable(format, scheme, out);
}

// ---------------------------------------------------------------------------
// CSS, JSON, GIMP palette, HTML

// Property names for the six colours in row order; the same for every
// scheme, so a stylesheet can use var(--huevora-shade) inside any block.
constexpr std::array<std::string_view, 6> kCssNames = {
    "--huevora-primary",     "--huevora-shade",         "--huevora-companion-1",
    "--huevora-companion-2", "--huevora-contrast-grey", "--huevora-equal-grey",
};

// Names of the palette entries, after the entry's code.
constexpr std::array<std::string_view, 6> kRoleNames = {
    "primary", "shade", "companion 1", "companion 2", "contrast grey", "equal grey",
};

void AppendCss(const Format& format, const Scheme& scheme, std::string& out)
{
    if (format.severalCodes) {
        out += ".huevora-";
        out += scheme.Code(0).substr(1);  // without the '#'
        out += " {\n";
    } else {
        out += ":root {\n";
    }
    for (std::size_t k = 0; k < 6; ++k) {
        out += "  ";
        out += kCssNames[k];
        out += ": ";
        out += scheme.Code(k);
        out += ";\n";
    }
    out += "}\n";
}

void AppendJson(const Format& format, std::string_view code, const Scheme& scheme, std::string& out)
{
    out += "{\"input\":";
    AppendJsonString(code, out);
    out += ",\"colors\":[";
    for (std::size_t k = 0; k < 6; ++k) {
        if (k > 0)
            out += ',';
        out += '"';
        out += scheme.Code(k);
        out += '"';
    }
    out += ']';
    if (format.contrast) {
        out += ",\"contrast\":[";
        for (std::size_t i = 0; i < 6; ++i) {
            out += i > 0 ? ",[" : "[";
            for (std::size_t j = 0; j < 6; ++j) {
                if (j > 0)
                    out += ',';
                AppendRatio(ContrastRatioOfLuminances(scheme.luminances[i], scheme.luminances[j]),
                            out);
            }
            out += ']';
        }
        out += ']';
    }
    out += "}\n";
}

void AppendGpl(const Scheme& scheme, std::string& out)
{
    for (std::size_t k = 0; k < 6; ++k) {
        AppendInt(Red(scheme.colours[k]), out);
        out += ' ';
        AppendInt(Green(scheme.colours[k]), out);
        out += ' ';
        AppendInt(Blue(scheme.colours[k]), out);
        out += '\t';
        out += scheme.Code(k);
        out += ' ';
        out += kRoleNames[k];
        out += '\n';
    }
}

void AppendHtml(const Format& format, const Scheme& scheme, std::string& out)
{
    std::array<std::string, 6> codes;
    for (std::size_t k = 0; k < codes.size(); ++k)
        codes[k] = scheme.Code(k);
    out += BuildSwatchPage(codes, format.siteAddress);
    // One code gives exactly the window's file, which has no line break.
    if (format.severalCodes)
        out += '\n';
}

// Four hexadecimal digits for \uXXXX.
void AppendUnicodeEscape(unsigned value, std::string& out)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

// Length of the well-formed UTF-8 sequence at text[i] (2..4), or 0 when
// the bytes there are not one: overlong forms, surrogates and values past
// U+10FFFF are not, as the Unicode standard's table of well-formed
// sequences says.
std::size_t WellFormedLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const unsigned lead = byte(0);
    const auto tail = [](unsigned c) { return c >= 0x80 && c <= 0xBF; };
    unsigned low = 0x80, high = 0xBF;  // bounds of the second byte
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!tail(byte(k)))
            return 0;
    return length;
}

}  // namespace

void AppendJsonString(std::string_view text, std::string& out)
{
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = WellFormedLength(text, i);
            if (length == 0) {
                out += "\\uFFFD";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20)
                AppendUnicodeEscape(c, out);
            else
                out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

void AppendFileStart(const Format& format, std::string& out)
{
    if (format.output == OutputFormat::Gpl)
        out += "GIMP Palette\nName: Huevora scheme\nColumns: 6\n";
}

std::size_t WritePlainLine(std::string_view code, char* out)
{
    TColor primary = 0;
    if (!ReadSixDigitCode(code, primary))
        return 0;
    const std::array<TColor, 6> colours = SchemeColors(primary);
    for (std::size_t k = 0; k < colours.size(); ++k) {
        WriteHtml(colours[k], out + 8 * k);
        out[8 * k + 7] = ' ';
    }
    out[kPlainLineBytes - 1] = '\n';
    return kPlainLineBytes;
}

bool FormatLine(const Format& format, std::string_view code, std::string& out, std::string& error)
{
    Scheme scheme;
    if (!ReadScheme(format, code, scheme, error))
        return false;
    switch (format.output) {
    case OutputFormat::Plain: AppendPlain(format, scheme, out); break;
    case OutputFormat::Css: AppendCss(format, scheme, out); break;
    case OutputFormat::Json: AppendJson(format, code, scheme, out); break;
    case OutputFormat::Gpl: AppendGpl(scheme, out); break;
    case OutputFormat::Html: AppendHtml(format, scheme, out); break;
    }
    return true;
}

}  // namespace huevora
