/*
 * Turns one input code into the text printed for it, always by appending to the caller's string,
 * except for a fast path that fills a raw buffer. FormatLine reads the code, then either hands
 * over to the contrast fix or builds a row of colours, alters it for the chosen vision, lets the
 * library write it and patches the text just written. AppendStart goes before the first line of a
 * run and must be given the same choices, as both take the row's name and size from them.
 */
#include "format_line.h"

#include <array>
#include <charconv>

namespace huevora {

std::string BadCodeMessage(const EConvertError& error)
{
    return MessageWithFullStop(ComplaintText(error, kLongestQuote));
}

std::size_t WritePlainLine(std::string_view code, char* out)
{
    // `out` needs room for kPlainLineBytes. The call below picks the overload taking the six
    // colours, so this does not recurse.
    TColor primary = 0;
    if (!ReadSixDigitCode(code, primary))
        return 0;
    WritePlainLine(SchemeColors(primary), out);
    return kPlainLineBytes;
}

namespace {

// The row a choice other than the scheme gives for `primary`, and its name
// and word.
ColourRow ChosenRow(const RowChoice& choice, TColor primary)
{
    if (choice.kind == RowChoice::Kind::Blend)
        return BlendColors(primary, choice.other, choice.steps);
    return HarmonyColors(primary, choice.rule, choice.wheel);
}

std::string_view RowName(const RowChoice& choice)
{
    return choice.kind == RowChoice::Kind::Blend ? kBlendName : HarmonyName(choice.rule);
}

std::string_view RowWord(const RowChoice& choice)
{
    return choice.kind == RowChoice::Kind::Blend ? kBlendWord : HarmonyWord(choice.rule);
}

void AppendCode(TColor colour, std::string& out)
{
    // Exactly "#RRGGBB" with no terminating zero, hence the append by size.
    char code[7];
    WriteHtml(colour, code);
    out.append(code, sizeof code);
}

void AppendJsonCode(TColor colour, std::string& out)
{
    out += '"';
    AppendCode(colour, out);
    out += '"';
}

// Two decimals, rounded from the exact value of the double.
void AppendHundredths(double value, std::string& out)
{
    char text[32];
    // to_chars ignores the locale, so the decimal mark stays a point, as JSON requires: 0.4 gives
    // "0.40".
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    out.append(text, end.ptr);
}

}  // namespace

void AppendStart(const SchemeRun& format, const SchemeChanges& changes, std::string& out)
{
    const RowChoice& choice = changes.row;
    if (choice.kind == RowChoice::Kind::Scheme) {
        AppendSchemeStart(format, out);
        return;
    }
    // Every row of a run has as many colours as the first.
    AppendRowStart(format, RowName(choice), ChosenRow(choice, 0).size(), out);
}

void AppendFixLine(SchemeFormat format, TColor colour, double ratio, TColor against,
                   std::string& out)
{
    const std::optional<ContrastFix> fix = NearestPassing(colour, against, ratio);
    if (format == SchemeFormat::Json) {
        out += "{\"code\":";
        AppendJsonCode(colour, out);
        out += ",\"against\":";
        AppendJsonCode(against, out);
        out += ",\"target\":";
        char text[32];
        // Without a precision to_chars writes the shortest text that reads back as the same
        // double: 4.5 gives "4.5", 7.0 gives "7".
        out.append(text, std::to_chars(text, text + sizeof text, ratio).ptr);
        out += ",\"fixed\":";
        if (fix) {
            AppendJsonCode(fix->color, out);
            out += ",\"ratio\":";
            out += ContrastRatioDigits(fix->ratio);
            out += ",\"difference\":";
            AppendHundredths(fix->difference, out);
            out += "}\n";
        } else {
            out += "null,\"ratio\":null,\"difference\":null}\n";
        }
        return;
    }
    AppendCode(colour, out);
    if (!fix) {
        out += " none\n";
        return;
    }
    out += ' ';
    AppendCode(fix->color, out);
    out += ' ';
    out += ContrastRatioDigits(fix->ratio);
    out += ' ';
    AppendHundredths(fix->difference, out);
    out += '\n';
}

bool FormatLine(const SchemeRun& format, std::string_view code, std::string& out,
                std::string& error, const SchemeChanges& changes)
{
    const CssReadResult read = ReadCssColor(code);
    if (!read) {
        error = BadCodeMessage(*read.error);
        return false;
    }
    // A fix replaces the whole row, so the row choice, vision and names have no effect past this
    // return.
    if (changes.fixRatio) {
        AppendFixLine(format.format, read.color, *changes.fixRatio, changes.fixAgainst, out);
        return true;
    }
    const RowChoice& choice = changes.row;
    // `colours` is a view into either `scheme` or `row`, so both must live until the end of the
    // function. Writing through it changes the very array that is printed and named below.
    std::array<TColor, 6> scheme{};
    ColourRow row;
    std::span<TColor> colours;
    // Kept apart because the vision loop may overwrite colours[0].
    const TColor first = read.color;
    if (choice.kind == RowChoice::Kind::Scheme) {
        scheme = SchemeColors(ColorToRgb(read.color));
        colours = scheme;
    } else {
        row = ChosenRow(choice, first);
        colours = row.Editable();
    }
    if (changes.vision != ColourVision::Typical) {
        for (TColor& colour : colours)
            colour = SimulateColourVision(colour, changes.vision, changes.severity);
    }
    // `out` may already hold earlier lines, so the patch below counts from here. With start at 100
    // it replaces bytes 109 to 114.
    const std::size_t start = out.size();
    if (choice.kind == RowChoice::Kind::Scheme)
        AppendScheme(format, code, scheme, out);
    else
        AppendRow(format, code, {RowName(choice), RowWord(choice), colours}, out);
    if (format.format == SchemeFormat::Css && format.severalCodes && colours[0] != first) {
        // The block's class names the scheme's primary, as without --vision:
        // only the values change. ".huevora-" is 9 bytes, then RRGGBB.
        char hex[7];
        // hex[0] is the '#', which the class name lacks. Six characters replace six, so nothing
        // after them moves.
        WriteHtml(first, hex);
        out.replace(start + 9, 6, hex + 1, 6);
    }
    if (changes.names && format.format == SchemeFormat::Json) {
        // The object AppendScheme wrote ends in "}\n"; the names go in as
        // its last member.
        out.resize(out.size() - 2);
        out += ",\"names\":[";
        // With a vision set, these are the simulated colours, so the names match the codes
        // printed.
        PrepareColourNames(colours);
        for (std::size_t k = 0; k < colours.size(); ++k) {
            if (k > 0)
                out += ',';
            AppendJsonString(ColourName(colours[k]), out);
        }
        out += "]}\n";
    }
    return true;
}

}  // namespace huevora
