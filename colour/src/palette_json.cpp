// The JSON palette reader: a strict reader of JSON of our own (the library
// needs only the standard library) that knows the palette's shape as it
// goes, so that it keeps nothing but the palette: members it does not read
// are checked to be JSON and dropped. Nesting is counted, never recursed
// into without bound, so a file of a million "[" is refused at its 257th.
#include "huevora/css_read.h"
#include "huevora/palette.h"
#include "huevora/utf8.h"

#include "hex_digit.h"
#include "palette_shared.h"

#include <optional>

namespace huevora {

namespace {

// This bounds the call stack as well, since SkipValue calls itself through Object and Array.
constexpr std::size_t kMaxDepth = 256;

// A form feed is not among JSON's blanks, so one between tokens is an error.
bool IsJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Blanks around a code inside its string are allowed, form feed included, as CSS counts that as a
// blank: " #F50 " is read as "#F50".
std::string_view TrimmedCode(std::string_view text)
{
    const auto blank = [](char c) { return IsJsonSpace(c) || c == '\f'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Reads the text in one pass with a single cursor, pos_. Each method that reads something starts
// with pos_ at its first character and leaves pos_ just past it, and the callers depend on that.
// Errors are thrown with their place in the text, which ends the read. A reader serves for one
// Run, as the result is moved out of it.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    TPaletteRead Run()
    {
        // The mark is stepped over, not cut off, so pos_ remains an offset into the whole text, as
        // FailAt needs.
        if (text_.starts_with("\xEF\xBB\xBF"))
            pos_ = 3;
        SkipSpace();
        if (AtEnd())
            Fail("the file holds no JSON value; a palette is an object or an array");
        if (Peek() == '{')
            PaletteObject();
        else if (Peek() == '[')
            ColourArray();
        else
            Fail("expected '{' or '[': a palette is an object or an array");
        SkipSpace();
        // One value must fill the file: "[] []" is refused at its second "[".
        if (!AtEnd())
            Fail("text after the end of the JSON value");
        // A member is not moved by a plain return, so without std::move the whole palette would be
        // copied.
        return std::move(read_);
    }

private:
    [[noreturn]] void FailAt(std::size_t at, std::string_view reason) const
    {
        throw PositionError(text_, at, reason);
    }
    [[noreturn]] void Fail(std::string_view reason) const { FailAt(pos_, reason); }

    // "expected WHAT", or that the file ends there.
    [[noreturn]] void Expected(std::string_view what) const
    {
        if (AtEnd())
            Fail("the file ends where " + std::string(what) + " was expected");
        Fail("expected " + std::string(what));
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // Makes no check of its own: AtEnd must be known to be false.
    char Peek() const { return text_[pos_]; }

    void SkipSpace()
    {
        while (!AtEnd() && IsJsonSpace(Peek()))
            ++pos_;
    }

    void Enter()
    {
        // Counts first and compares after: with 256 open the next one makes 257 and fails. Each
        // Enter needs its Leave on every path that returns, or siblings would add up as if nested.
        if (++depth_ > kMaxDepth)
            Fail("arrays and objects nested deeper than " + std::to_string(kMaxDepth));
    }
    void Leave() { --depth_; }

    // The members of the object at pos_ ('{'), each name given to
    // `member` with pos_ at its value, which `member` reads.
    template <typename Member>
    void Object(Member member)
    {
        Enter();
        ++pos_;
        SkipSpace();
        // The empty object is handled apart, so that the loop can demand a name on every round;
        // that is what refuses the trailing comma in {"a": 1,}.
        if (!AtEnd() && Peek() == '}') {
            ++pos_;
            Leave();
            return;
        }
        while (true) {
            SkipSpace();
            if (AtEnd() || Peek() != '"')
                Expected("a member name in double quotes");
            const std::size_t nameAt = pos_;
            const std::string name = String();
            SkipSpace();
            if (AtEnd() || Peek() != ':')
                Expected("':' after a member name");
            ++pos_;
            SkipSpace();
            // pos_ may be at the end of the text here, so `member` has to test AtEnd before it
            // peeks.
            member(name, nameAt);
            SkipSpace();
            if (!AtEnd() && Peek() == ',') {
                ++pos_;
                continue;
            }
            if (!AtEnd() && Peek() == '}') {
                ++pos_;
                break;
            }
            // Does not return, so the loop goes round only after a comma.
            Expected("',' or '}'");
        }
        Leave();
    }

    // The items of the array at pos_ ('['), each read by `item` with pos_
    // at it.
    template <typename Item>
    void Array(Item item)
    {
        Enter();
        ++pos_;
        SkipSpace();
        if (!AtEnd() && Peek() == ']') {
            ++pos_;
            Leave();
            return;
        }
        while (true) {
            SkipSpace();
            // As in Object, `item` may be called at the end of the text. After a comma it may also
            // find "]", which it must refuse, as in "[1,]".
            item();
            SkipSpace();
            if (!AtEnd() && Peek() == ',') {
                ++pos_;
                continue;
            }
            if (!AtEnd() && Peek() == ']') {
                ++pos_;
                break;
            }
            Expected("',' or ']'");
        }
        Leave();
    }

    // A member read here may be given once per object: which one of two
    // would hold is anyone's guess.
    void Once(bool& seen, std::size_t nameAt, std::string_view name) const
    {
        if (seen)
            FailAt(nameAt, "the member \"" + std::string(name) + "\" is given twice");
        seen = true;
    }

    std::string StringMember(std::string_view what)
    {
        if (AtEnd() || Peek() != '"')
            Expected(what);
        return String();
    }

    // "colors" is required and "name" is optional, in either order. Other members go through
    // SkipValue and may be repeated.
    void PaletteObject()
    {
        const std::size_t start = pos_;
        bool colours = false;
        bool name = false;
        Object([&](const std::string& member, std::size_t nameAt) {
            if (member == "colors") {
                Once(colours, nameAt, member);
                if (AtEnd() || Peek() != '[')
                    Expected("an array for \"colors\"");
                ColourArray();
            } else if (member == "name") {
                Once(name, nameAt, member);
                read_.palette.name = StringMember("a string for the palette's \"name\"");
            } else {
                SkipValue();
            }
        });
        // Known only once the whole object is read, so the complaint points back at its "{".
        if (!colours)
            FailAt(start, "the object has no \"colors\" member");
    }

    // Serves both a bare array at the top and the "colors" member. An empty array is accepted and
    // adds no entries.
    void ColourArray()
    {
        Array([this] {
            if (AtEnd())
                Expected("a color");
            if (Peek() == '"') {
                // Kept before String moves pos_, so that a bad code is reported at its opening
                // quote.
                const std::size_t at = pos_;
                Add(at, Colour(at, String()), {});
            } else if (Peek() == '{') {
                ColourObject();
            } else {
                Expected("a color: a string or an object with a \"code\"");
            }
        });
    }

    void ColourObject()
    {
        const std::size_t start = pos_;
        // Optional, so that a missing "code" is not mistaken for some colour.
        std::optional<TColor> colour;
        bool code = false;
        bool named = false;
        std::string name;
        Object([&](const std::string& member, std::size_t nameAt) {
            if (member == "code") {
                Once(code, nameAt, member);
                const std::size_t at = pos_;
                colour = Colour(at, StringMember("a string for \"code\""));
            } else if (member == "name") {
                Once(named, nameAt, member);
                name = StringMember("a string for the color's \"name\"");
            } else {
                SkipValue();
            }
        });
        if (!colour)
            FailAt(start, "the color has no \"code\"");
        // Added only after the closing brace, because "name" may come before or after "code".
        Add(start, *colour, std::move(name));
    }

    // `at` is the place of the string in the file. An offset inside `code` would not do, since
    // replaced escapes and trimming shift it.
    TColor Colour(std::size_t at, const std::string& code)
    {
        const CssReadResult result = ReadCssColor(TrimmedCode(code), CssAlpha::Drop);
        if (result.error)
            FailAt(at, ComplaintText(*result.error, kLongestQuote));
        // Once set it stays set: one colour with its alpha dropped marks the whole read.
        read_.alphaDropped = read_.alphaDropped || result.alphaDropped;
        return result.color;
    }

    void Add(std::size_t at, TColor colour, std::string name)
    {
        // Tested before adding, so exactly kMaxPaletteEntries fit. One more refuses the file
        // instead of cutting the palette short.
        if (read_.palette.entries.size() == kMaxPaletteEntries)
            FailAt(at, TooManyColours());
        read_.palette.entries.push_back({colour, std::move(name)});
    }

    // Any value, checked and dropped.
    void SkipValue()
    {
        if (AtEnd())
            Expected("a value");
        // The first character alone tells which kind of value follows. Object and Array count the
        // depth, so this recursion stops at kMaxDepth.
        switch (Peek()) {
        case '{': Object([this](const std::string&, std::size_t) { SkipValue(); }); return;
        case '[': Array([this] { SkipValue(); }); return;
        case '"': String(); return;
        case 't': Literal("true"); return;
        case 'f': Literal("false"); return;
        case 'n': Literal("null"); return;
        default:
            if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9'))
                Number();
            else
                Expected("a value");
        }
    }

    void Literal(std::string_view word)
    {
        // Near the end substr gives a shorter piece, which does not match, so no length test is
        // needed. For "trueish" this passes "true", and the caller then complains at "ish".
        if (text_.substr(pos_, word.size()) != word)
            Expected("a value");
        pos_ += word.size();
    }

    // Moves past a run of digits, and returns false if there was not one.
    bool Digits()
    {
        const std::size_t start = pos_;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9')
            ++pos_;
        return pos_ > start;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, checked, not converted.
    void Number()
    {
        const std::size_t start = pos_;
        const auto bad = [&] { FailAt(start, "a number is not written as JSON writes numbers"); };
        if (Peek() == '-')
            ++pos_;
        // After a leading 0 no more digits are taken: "012" ends as the number 0, and the caller
        // refuses the "1" that follows it.
        if (!AtEnd() && Peek() == '0')
            ++pos_;
        else if (!Digits())
            bad();
        if (!AtEnd() && Peek() == '.') {
            ++pos_;
            if (!Digits())
                bad();
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++pos_;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-'))
                ++pos_;
            if (!Digits())
                bad();
        }
    }

    // Four hex digits after "\u" at pos_; moves past them.
    char32_t Unit(std::size_t escapeAt)
    {
        char32_t unit = 0;
        for (int k = 0; k < 4; ++k) {
            // The end of the text counts as a bad digit, so a cut-off escape gets the same
            // complaint.
            const int digit = AtEnd() ? -1 : HexDigitValue(Peek());
            if (digit < 0)
                FailAt(escapeAt, "\"\\u\" is not followed by four hexadecimal digits");
            // Each digit moves the earlier ones up four bits: "00e9" gives 0, 0, 0xE, 0xE9.
            unit = unit << 4 | char32_t(digit);
            ++pos_;
        }
        return unit;
    }

    void Escape(std::string& out)
    {
        // The backslash's place, used for every complaint about this escape, even one found in its
        // second half.
        const std::size_t at = pos_;
        ++pos_;  // the backslash
        if (AtEnd())
            FailAt(at, "a string is not closed");
        const char c = Peek();
        ++pos_;
        switch (c) {
        case '"': out += '"'; return;
        case '\\': out += '\\'; return;
        case '/': out += '/'; return;
        case 'b': out += '\b'; return;
        case 'f': out += '\f'; return;
        case 'n': out += '\n'; return;
        case 'r': out += '\r'; return;
        case 't': out += '\t'; return;
        case 'u': break;
        default: FailAt(at, "an escape that JSON does not have"); return;
        }
        const char32_t unit = Unit(at);
        // The high half takes the low one with it below, so a low half met here has no partner.
        if (unit >= 0xDC00 && unit < 0xE000)
            FailAt(at, "a low surrogate without the high one before it");
        if (unit >= 0xD800 && unit < 0xDC00) {
            if (text_.substr(pos_, 2) != "\\u")
                FailAt(at, "a high surrogate without the low one after it");
            pos_ += 2;
            const char32_t low = Unit(at);
            if (low < 0xDC00 || low >= 0xE000)
                FailAt(at, "a high surrogate without the low one after it");
            // Each half carries ten bits: for D83D and DE00, 0x3D << 10 is 0xF400 and the low part
            // is 0x200, which with 0x10000 makes 0x1F600.
            AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
            return;
        }
        AppendUtf8(unit, out);
    }

    // The string at pos_ ('"'), its escapes replaced.
    std::string String()
    {
        const std::size_t start = pos_;
        ++pos_;
        std::string out;
        while (true) {
            if (AtEnd())
                FailAt(start, "a string is not closed");
            // Unsigned, because where char is signed the bytes from 0x80 up would be negative and
            // pass for control characters below.
            const auto c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c == '\\') {
                Escape(out);
            } else if (c < 0x20) {
                Fail(c == '\n' ? "a string is not closed on its line"
                               : "a control character in a string is not escaped");
            } else if (c < 0x80) {
                out += static_cast<char>(c);
                ++pos_;
            } else {
                // A character of several bytes is checked and copied whole. Outside strings no
                // such check is needed, as JSON has only ASCII there.
                const Utf8Char u = FirstUtf8Char(text_.substr(pos_));
                if (!u.wellFormed)
                    Fail("bytes that are not UTF-8");
                out.append(text_.substr(pos_, u.length));
                pos_ += u.length;
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;
    // Filled as the text is read; when a read fails, the exception leaves and this part-built
    // palette is dropped with the reader.
    TPaletteRead read_;
};

}  // namespace

TPaletteRead ReadJsonPalette(std::string_view text)
{
    return JsonReader(text).Run();
}

}  // namespace huevora
