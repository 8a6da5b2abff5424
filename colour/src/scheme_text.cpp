// The scheme as text, in every format huevora-scheme writes: the one writer
// behind both the tool and the window's "Copy scheme as", so the two cannot
// drift apart.
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "huevora/contrast.h"
#include "huevora/model.h"
#include "huevora/notation.h"
#include "huevora/scheme_text.h"
#include "huevora/swatch_page.h"
#include "huevora/swatches.h"
#include "huevora/utf8.h"

namespace huevora {
namespace {

// The six colours of a scheme in row order, their codes and, where contrast
// or colour needs them, their luminances and the contrast of every pair.
struct Scheme {
    std::array<TColor, 6> colours;
    std::array<std::array<char, 7>, 6> codes;
    RowContrast contrast;

    std::string_view Code(std::size_t k) const { return {codes[k].data(), codes[k].size()}; }
};

Scheme MakeScheme(const SchemeRun& run, const std::array<TColor, 6>& colours)
{
    Scheme scheme;
    // The codes written in place: no string per code.
    scheme.colours = colours;
    for (std::size_t k = 0; k < colours.size(); ++k)
        WriteHtml(colours[k], scheme.codes[k].data());
    if (run.options.contrast || run.terminalColour)
        scheme.contrast = ContrastGrid(colours);
    return scheme;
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
// to_chars decides exactly. `lead` (unless '\0') and the blanks that pad the
// digits to `width` go before them, all appended at once: a table or an
// array holds 36 of these per scheme.
void AppendRatio(double ratio, std::string& out, char lead = '\0', int width = 0)
{
    constexpr int kBefore = 8;  // room for the lead and the padding
    char buffer[kBefore + 32];
    char* const text = buffer + kBefore;
    char* const last = buffer + sizeof buffer;
    char* end = text;
    const double hundredths = ratio * 100.0;
    const double whole = std::floor(hundredths);
    if (ratio >= 0 && ratio < 1e6 && std::fabs(hundredths - whole - 0.5) > 1e-6) {
        const long long n = static_cast<long long>(whole) + (hundredths - whole > 0.5 ? 1 : 0);
        end = std::to_chars(text, last, n / 100).ptr;
        *end++ = '.';
        *end++ = static_cast<char>('0' + n % 100 / 10);
        *end++ = static_cast<char>('0' + n % 10);
    } else {
        end = std::to_chars(text, last, ratio, std::chars_format::fixed, 2).ptr;
    }
    char* start = text;
    for (int length = static_cast<int>(end - text); length < width && start > buffer + 1; ++length)
        *--start = ' ';
    if (lead != '\0')
        *--start = lead;
    out.append(start, end);
}

// A colour's value as a style sheet or JSON shows it: the code itself for
// hexadecimal (already written, and the common case), else its notation.
void AppendValue(const SchemeRun& run, TColor colour, std::string_view code, std::string& out)
{
    if (run.options.notation == CssNotation::Hex)
        out += code;
    else
        out += CssColor(colour, run.options.notation);
}

void AppendValue(const SchemeRun& run, const Scheme& scheme, std::size_t k, std::string& out)
{
    AppendValue(run, scheme.colours[k], scheme.Code(k), out);
}

// ---------------------------------------------------------------------------
// Plain

// A code on a block of its own colour, its text black or white, whichever
// stands out more against it; without colour just the code.
// `luminance` is the colour's RelativeLuminance, asked for only when the
// terminal shows colour.
template <typename Luminance>
void AppendCode(const SchemeRun& run, TColor rgb, std::string_view code, Luminance luminanceOf,
                std::string& out)
{
    if (!run.terminalColour) {
        out += code;
        return;
    }
    const bool blackText = BlackTextOnLuminance(luminanceOf());
    out += "\x1b[48;2;";
    AppendInt(RedOf(rgb), out);
    out += ';';
    AppendInt(GreenOf(rgb), out);
    out += ';';
    AppendInt(BlueOf(rgb), out);
    out += blackText ? "m\x1b[38;2;0;0;0m" : "m\x1b[38;2;255;255;255m";
    out += code;
    out += "\x1b[0m";
}

void AppendCode(const SchemeRun& run, const Scheme& scheme, std::size_t k, std::string& out)
{
    AppendCode(run, scheme.colours[k], scheme.Code(k),
               [&scheme, k] { return scheme.contrast.luminances[k]; }, out);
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
void AppendContrastTable(const SchemeRun& run, const Scheme& scheme, std::string& out)
{
    out += "       ";
    for (std::size_t j = 0; j < 6; ++j) {
        out += "  ";
        AppendCode(run, scheme, j, out);
        out += "  ";
    }
    EndLine(out);
    for (std::size_t i = 0; i < 6; ++i) {
        AppendCode(run, scheme, i, out);
        for (std::size_t j = 0; j < 6; ++j) {
            const double ratio = scheme.contrast.ratios[i][j];
            AppendRatio(ratio, out, ' ', 6);
            // The mark judges the exact ratio: 4.499 is shown as 4.50 and fails.
            const std::string_view mark = ContrastMark(ratio);
            out += ' ';
            out += mark;
            out.append(3 - mark.size(), ' ');
        }
        EndLine(out);
    }
    out += '\n';
}

void AppendPlain(const SchemeRun& run, const Scheme& scheme, std::string& out)
{
    if (!run.terminalColour) {
        char line[kPlainLineBytes];
        WritePlainLine(scheme.colours, line);
        out.append(line, sizeof line);
    } else {
        for (std::size_t k = 0; k < 6; ++k) {
            if (k > 0)
                out += ' ';
            AppendCode(run, scheme, k, out);
        }
        out += '\n';
    }
    if (run.options.contrast)
        AppendContrastTable(run, scheme, out);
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

// `primary` is the "#RRGGBB" of the block's primary.
void AppendCssBlockStart(const SchemeRun& run, std::string_view primary, std::string& out)
{
    if (run.severalCodes) {
        // The class is named after the code whatever the notation: a name
        // holds no parentheses or blanks.
        out += ".huevora-";
        out += primary.substr(1);  // without the '#'
        out += " {\n";
    } else {
        out += ":root {\n";
    }
}

void AppendCss(const SchemeRun& run, const Scheme& scheme, std::string& out)
{
    AppendCssBlockStart(run, scheme.Code(0), out);
    for (std::size_t k = 0; k < 6; ++k) {
        out += "  ";
        out += kCssNames[k];
        out += ": ";
        AppendValue(run, scheme, k, out);
        out += ";\n";
    }
    out += "}\n";
}

// {"input":CODE,"colors":[...] of the `count` colours `value` appends,
// the object left open.
template <typename Value>
void AppendJsonColours(std::string_view code, std::size_t count, Value value, std::string& out)
{
    out += "{\"input\":";
    AppendJsonString(code, out);
    out += ",\"colors\":[";
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0)
            out += ',';
        out += '"';
        value(k);  // plain ASCII, no quote or backslash
        out += '"';
    }
    out += ']';
}

void AppendJson(const SchemeRun& run, std::string_view code, const Scheme& scheme, std::string& out)
{
    AppendJsonColours(code, 6, [&](std::size_t k) { AppendValue(run, scheme, k, out); }, out);
    if (run.options.contrast) {
        out += ",\"contrast\":[";
        for (std::size_t i = 0; i < 6; ++i) {
            out += i > 0 ? ",[" : "[";
            for (std::size_t j = 0; j < 6; ++j) {
                AppendRatio(scheme.contrast.ratios[i][j], out, j > 0 ? ',' : '\0');
            }
            out += ']';
        }
        out += ']';
    }
    out += "}\n";
}

// "R G B" and the tab before an entry's name.
void AppendGplChannels(TColor colour, std::string& out)
{
    AppendInt(RedOf(colour), out);
    out += ' ';
    AppendInt(GreenOf(colour), out);
    out += ' ';
    AppendInt(BlueOf(colour), out);
    out += '\t';
}

void AppendGpl(const Scheme& scheme, std::string& out)
{
    for (std::size_t k = 0; k < 6; ++k) {
        AppendGplChannels(scheme.colours[k], out);
        out += scheme.Code(k);
        out += ' ';
        out += kRoleNames[k];
        out += '\n';
    }
}

void AppendHtml(const SchemeRun& run, const Scheme& scheme, std::string& out)
{
    std::array<std::string, 6> codes;
    for (std::size_t k = 0; k < codes.size(); ++k)
        codes[k] = scheme.Code(k);
    out += BuildSwatchPage(codes, run.options.siteAddress);
    // One code gives exactly the window's file, which has no line break.
    if (run.severalCodes)
        out += '\n';
}

// ---------------------------------------------------------------------------
// Rows of any length (harmonies, blends)

void AppendRowPlain(const SchemeRun& run, const NamedRow& row,
                    std::span<const std::array<char, 7>> codes, std::string& out)
{
    for (std::size_t k = 0; k < row.colours.size(); ++k) {
        if (k > 0)
            out += ' ';
        const TColor colour = row.colours[k];
        AppendCode(run, colour, {codes[k].data(), 7},
                   [colour] { return RelativeLuminance(ColorToRgb(colour)); }, out);
    }
    out += '\n';
}

void AppendRowCss(const SchemeRun& run, const NamedRow& row,
                  std::span<const std::array<char, 7>> codes, std::string& out)
{
    AppendCssBlockStart(run, {codes[0].data(), 7}, out);
    for (std::size_t k = 0; k < row.colours.size(); ++k) {
        out += "  --huevora-";
        out += row.word;
        out += '-';
        AppendInt(int(k + 1), out);
        out += ": ";
        AppendValue(run, row.colours[k], {codes[k].data(), 7}, out);
        out += ";\n";
    }
    out += "}\n";
}

void AppendRowGpl(const NamedRow& row, std::string& out)
{
    for (std::size_t k = 0; k < row.colours.size(); ++k) {
        AppendGplChannels(row.colours[k], out);
        out += row.name;
        out += ' ';
        AppendInt(int(k + 1), out);
        out += '\n';
    }
}

// Four hexadecimal digits for \uXXXX.
void AppendUnicodeEscape(unsigned value, std::string& out)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHexDigits[(value >> shift) & 0xF];
}

}  // namespace

void AppendJsonString(std::string_view text, std::string& out)
{
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const Utf8Char character = FirstUtf8Char(text.substr(i));
            if (character.wellFormed)
                out.append(text.substr(i, character.length));
            else
                out += "\\uFFFD";
            i += character.length;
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

void WritePlainLine(const std::array<TColor, 6>& colours, char* out)
{
    for (std::size_t k = 0; k < colours.size(); ++k) {
        WriteHtml(colours[k], out + 8 * k);
        out[8 * k + 7] = ' ';
    }
    out[kPlainLineBytes - 1] = '\n';
}

void AppendSchemeStart(const SchemeRun& run, std::string& out)
{
    if (run.format == SchemeFormat::Gpl)
        out += "GIMP Palette\nName: Huevora scheme\nColumns: 6\n";
}

void AppendScheme(const SchemeRun& run, std::string_view code, const std::array<TColor, 6>& colours,
                  std::string& out)
{
    const Scheme scheme = MakeScheme(run, colours);
    switch (run.format) {
    case SchemeFormat::Plain: AppendPlain(run, scheme, out); break;
    case SchemeFormat::Css: AppendCss(run, scheme, out); break;
    case SchemeFormat::Json: AppendJson(run, code, scheme, out); break;
    case SchemeFormat::Gpl: AppendGpl(scheme, out); break;
    case SchemeFormat::Html: AppendHtml(run, scheme, out); break;
    }
}

void AppendRowStart(const SchemeRun& run, std::string_view name, std::size_t size,
                    std::string& out)
{
    if (run.format != SchemeFormat::Gpl)
        return;
    out += "GIMP Palette\nName: Huevora ";
    out += name;
    out += "\nColumns: ";
    AppendInt(int(size), out);
    out += '\n';
}

void AppendRow(const SchemeRun& run, std::string_view code, const NamedRow& row, std::string& out)
{
    // The codes written in place, as for the scheme; no row is longer.
    std::array<std::array<char, 7>, 16> codeTexts;
    const std::size_t count = std::min(row.colours.size(), codeTexts.size());
    const NamedRow shown{row.name, row.word, row.colours.first(count)};
    for (std::size_t k = 0; k < count; ++k)
        WriteHtml(row.colours[k], codeTexts[k].data());
    const std::span<const std::array<char, 7>> codes(codeTexts.data(), count);
    switch (run.format) {
    case SchemeFormat::Plain: AppendRowPlain(run, shown, codes, out); break;
    case SchemeFormat::Css: AppendRowCss(run, shown, codes, out); break;
    case SchemeFormat::Json:
        AppendJsonColours(code, count,
                          [&](std::size_t k) {
                              AppendValue(run, shown.colours[k], {codes[k].data(), 7}, out);
                          },
                          out);
        out += "}\n";
        break;
    case SchemeFormat::Gpl: AppendRowGpl(shown, out); break;
    case SchemeFormat::Html: {
        std::vector<std::string> pageCodes;
        pageCodes.reserve(count);
        for (const auto& text : codes)
            pageCodes.emplace_back(text.data(), 7);
        out += BuildSwatchPage(std::span<const std::string>(pageCodes), run.options.siteAddress);
        if (run.severalCodes)
            out += '\n';
        break;
    }
    }
}

std::string ContrastRatioText(double ratio)
{
    std::string text;
    AppendRatio(ratio, text);
    const std::string_view mark = ContrastMark(ratio);
    if (!mark.empty()) {
        text += ' ';
        text += mark;
    }
    return text;
}

std::string ContrastRatioDigits(double ratio)
{
    std::string text;
    AppendRatio(ratio, text);
    return text;
}

std::string SchemeText(SchemeFormat format, std::string_view code, const SchemeTextOptions& options)
{
    const SchemeRun run{format, options};
    const std::array<TColor, 6> colours = SchemeColors(HtmlToRgb(code));
    std::string text;
    AppendSchemeStart(run, text);
    AppendScheme(run, code, colours, text);
    return text;
}

}  // namespace huevora
