// The style sheet palette reader. It reads a style sheet's structure only
// as far as a palette needs it: blocks, brackets, strings and comments, so
// that a "--name: value" is found wherever CSS puts one and a ";" in a
// string or a url() ends nothing. Blocks and brackets are counted, never
// recursed into, and capped.
#include "huevora/css_read.h"
#include "huevora/palette.h"
#include "huevora/utf8.h"

#include "hex_digit.h"
#include "palette_shared.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace huevora {

namespace {

constexpr std::size_t kMaxDepth = 256;

bool IsCssSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsNewline(char c)
{
    return c == '\n' || c == '\r' || c == '\f';
}

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsCssSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsCssSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameWord(std::string_view text, std::string_view lowerWord)
{
    return text.size() == lowerWord.size() &&
           std::equal(text.begin(), text.end(), lowerWord.begin(),
                      [](char a, char b) { return (IsLetter(a) ? char(a | 0x20) : a) == b; });
}

// The value without a final "!important".
std::string_view WithoutImportant(std::string_view value)
{
    const std::size_t bang = value.rfind('!');
    if (bang != std::string_view::npos && SameWord(Trimmed(value.substr(bang + 1)), "important"))
        return Trimmed(value.substr(0, bang));
    return value;
}

// Whether `value` is written as a style sheet writes a colour: a "#" code,
// a function or a word. A word of three or six hex digits, or digits with
// one character before them, read as a typed code would be a colour
// ("100" as #110000, "abcdef"), but in a style sheet it is a number or a
// name; no colour name is such a word.
bool HasColourNotation(std::string_view value)
{
    if (value.empty())
        return false;
    if (value.front() == '#' || value.find('(') != std::string_view::npos)
        return true;
    if (!std::all_of(value.begin(), value.end(), IsLetter))
        return false;
    const bool hex =
        std::all_of(value.begin(), value.end(), [](char c) { return HexDigitValue(c) >= 0; });
    return !(hex && (value.size() == 3 || value.size() == 6));
}

class CssReader {
public:
    explicit CssReader(std::string_view text) : text_(text) {}

    TPaletteRead Run()
    {
        if (text_.starts_with("\xEF\xBB\xBF"))
            pos_ = 3;
        CheckText();
        std::vector<std::size_t> open;  // where each open block's "{" is
        while (true) {
            SkipBlanks();
            if (AtEnd()) {
                if (!open.empty())
                    FailAt(open.back(), "the block opened here is not closed");
                break;
            }
            const char c = Peek();
            if (c == '}') {
                if (open.empty())
                    Fail("a '}' that closes no block");
                open.pop_back();
                ++pos_;
                continue;
            }
            if (c == ';') {
                ++pos_;
                continue;
            }
            if (CustomProperty())
                continue;
            // A rule's selectors or an at-rule up to its block or its ";",
            // or a declaration that holds no palette colour.
            const std::size_t start = pos_;
            const char stop = Components(nullptr, false);
            if (stop == '{') {
                if (open.size() == kMaxDepth)
                    Fail("blocks nested deeper than " + std::to_string(kMaxDepth));
                open.push_back(pos_);
                ++pos_;
            } else if (stop == ';') {
                ++pos_;
            } else if (stop == '\0' && open.empty()) {
                FailAt(start, "text that is no rule or declaration: expected '{' or ';'");
            }
        }
        if (read_.palette.entries.empty())
            throw EPaletteError("no custom property of the file holds a color");
        if (read_.skipped > 0) {
            const std::string_view before = text_.substr(0, firstSkippedAt_);
            read_.firstSkippedLine =
                1 + std::size_t(std::count(before.begin(), before.end(), '\n'));
        }
        return std::move(read_);
    }

private:
    [[noreturn]] void FailAt(std::size_t at, std::string_view reason) const
    {
        throw PositionError(text_, at, reason);
    }
    [[noreturn]] void Fail(std::string_view reason) const { FailAt(pos_, reason); }

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }
    bool Ahead(std::string_view what) const { return text_.substr(pos_, what.size()) == what; }

    // UTF-8 throughout and no zero byte, before anything is read.
    void CheckText()
    {
        for (std::size_t at = pos_; at < text_.size();) {
            const auto c = static_cast<unsigned char>(text_[at]);
            if (c == 0)
                FailAt(at, "a zero byte");
            if (c < 0x80) {
                ++at;
                continue;
            }
            const Utf8Char u = FirstUtf8Char(text_.substr(at));
            if (!u.wellFormed)
                FailAt(at, "bytes that are not UTF-8");
            at += u.length;
        }
    }

    void SkipComment()
    {
        const std::size_t end = text_.find("*/", pos_ + 2);
        if (end == std::string_view::npos)
            Fail("a comment is not closed");
        pos_ = end + 2;
    }

    // Blanks and comments.
    void SkipBlanks()
    {
        while (!AtEnd()) {
            if (IsCssSpace(Peek()))
                ++pos_;
            else if (Ahead("/*"))
                SkipComment();
            else
                return;
        }
    }

    // The string at pos_ (its quote), escapes and all.
    void SkipString()
    {
        const std::size_t start = pos_;
        const char quote = Peek();
        ++pos_;
        while (true) {
            if (AtEnd())
                FailAt(start, "a string is not closed");
            const char c = Peek();
            if (c == quote) {
                ++pos_;
                return;
            }
            if (IsNewline(c))
                FailAt(start, "a string is not closed on its line");
            if (c == '\\' && pos_ + 1 < text_.size())
                ++pos_;  // an escaped quote, backslash or line break
            ++pos_;
        }
    }

    // Moves past the text up to the first ";" or "}" (or "{" outside a
    // value) that is in no bracket, string or comment; returns it, pos_ at
    // it, or '\0' at the end. Appends what it passed to `out` if given,
    // each comment as a blank (a comment parts tokens as a blank does).
    char Components(std::string* out, bool value)
    {
        std::vector<std::pair<char, std::size_t>>
            brackets;  // the closer wanted, the opener's place
        while (!AtEnd()) {
            const char c = Peek();
            const std::size_t start = pos_;
            if (Ahead("/*")) {
                SkipComment();
                if (out)
                    *out += ' ';
                continue;
            }
            if (c == '"' || c == '\'') {
                SkipString();
                if (out)
                    out->append(text_.substr(start, pos_ - start));
                continue;
            }
            if (c == '\\') {
                pos_ +=
                    pos_ + 1 < text_.size() ? 1 + FirstUtf8Char(text_.substr(pos_ + 1)).length : 1;
                if (out)
                    out->append(text_.substr(start, pos_ - start));
                continue;
            }
            if (brackets.empty() && (c == ';' || c == '}' || (c == '{' && !value)))
                return c;
            if (c == '(' || c == '[' || c == '{') {
                if (brackets.size() == kMaxDepth)
                    Fail("brackets nested deeper than " + std::to_string(kMaxDepth));
                brackets.emplace_back(c == '(' ? ')' : c == '[' ? ']' : '}', pos_);
            } else if (c == ')' || c == ']' || c == '}') {
                if (brackets.empty())
                    Fail(std::string("a '") + c + "' that closes nothing");
                if (brackets.back().first != c)
                    FailAt(brackets.back().second, std::string("a bracket closed by '") + c +
                                                       "', where '" + brackets.back().first +
                                                       "' was wanted");
                brackets.pop_back();
            }
            if (out)
                *out += c;
            ++pos_;
        }
        if (!brackets.empty())
            FailAt(brackets.back().second, "a bracket that is not closed");
        return '\0';
    }

    // The character of the escape at `at` (a backslash followed by no line
    // break) appended to `out`; returns where the escape ends.
    std::size_t Escape(std::size_t at, std::string& out) const
    {
        std::size_t p = at + 1;
        if (HexDigitValue(text_[p]) < 0) {
            const std::size_t length = FirstUtf8Char(text_.substr(p)).length;
            out.append(text_.substr(p, length));
            return p + length;
        }
        char32_t point = 0;
        for (int k = 0; k < 6 && p < text_.size() && HexDigitValue(text_[p]) >= 0; ++k, ++p)
            point = point * 16 + char32_t(HexDigitValue(text_[p]));
        if (text_.substr(p, 2) == "\r\n")
            p += 2;
        else if (p < text_.size() && IsCssSpace(text_[p]))
            ++p;
        if (point == 0 || (point >= 0xD800 && point < 0xE000) || point > 0x10FFFF)
            point = 0xFFFD;
        AppendUtf8(point, out);
        return p;
    }

    // A "--name: value" declaration at pos_, read into the palette; false,
    // pos_ unmoved, when there is none.
    bool CustomProperty()
    {
        if (!Ahead("--"))
            return false;
        const std::size_t start = pos_;
        std::size_t p = pos_ + 2;
        std::string name;
        while (p < text_.size()) {
            if (IsNameChar(text_[p]))
                name += text_[p++];
            else if (text_[p] == '\\' && p + 1 < text_.size() && !IsNewline(text_[p + 1]))
                p = Escape(p, name);
            else
                break;
        }
        pos_ = p;
        SkipBlanks();
        if (name.empty() || AtEnd() || Peek() != ':') {
            pos_ = start;
            return false;
        }
        ++pos_;
        std::string value;
        if (Components(&value, true) == ';')
            ++pos_;
        const std::string_view text = WithoutImportant(Trimmed(value));
        const std::optional<CssReadResult> colour =
            HasColourNotation(text) ? std::optional(ReadCssColor(text, CssAlpha::Drop))
                                    : std::nullopt;
        if (!colour || !*colour) {
            if (read_.skipped++ == 0)
                firstSkippedAt_ = start;
            return true;
        }
        if (read_.palette.entries.size() == kMaxPaletteEntries)
            FailAt(start, TooManyColours());
        read_.palette.entries.push_back({colour->color, std::move(name)});
        read_.alphaDropped = read_.alphaDropped || colour->alphaDropped;
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t firstSkippedAt_ = 0;
    TPaletteRead read_;
};

}  // namespace

TPaletteRead ReadCssPalette(std::string_view text)
{
    return CssReader(text).Run();
}

std::string SkippedPropertiesText(std::size_t count, std::size_t firstLine)
{
    if (count == 1)
        return "1 custom property that holds no color was skipped, on line " +
               std::to_string(firstLine);
    return std::to_string(count) +
           " custom properties that hold no color were skipped, the first on line " +
           std::to_string(firstLine);
}

}  // namespace huevora
