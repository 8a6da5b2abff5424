/*
 * Walks an XML text once from front to back and hands each element to a callback as its start tag
 * is read, building no tree. One position, pos_, drives everything: the main loop skips to the
 * next "<", picks a handler by the characters there, and the handler leaves pos_ just past what it
 * took. Two stacks go with it, the names of the open elements and the namespace declarations in
 * force. Errors are thrown from one place, which works out the line from pos_. An error may come
 * after callbacks have run, so what a caller has gathered counts only once ReadXml returns.
 */
#include "xml_reader.h"

#include "huevora/palette.h"
#include "huevora/utf8.h"

#include "palette_shared.h"

#include <algorithm>
#include <charconv>

namespace huevora {

namespace {

constexpr std::size_t kMaxDepth = 256;
constexpr std::size_t kMaxAttributes = 256;
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Each byte from 0x80 up counts as part of a name, so names beyond ASCII pass through whole
// without being decoded here.
bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// One namespace declaration, with the depth of the element that made it so that Close can drop it
// along with that element. An empty prefix is the default namespace.
struct Binding {
    std::string prefix;
    std::string uri;
    std::size_t depth;
};

class Reader {
public:
    // Keeps a view and a reference, not copies, so both arguments must outlive the reader; ReadXml
    // uses it within a single call.
    Reader(std::string_view text, const std::function<void(const XmlElement&)>& start)
        : text_(text), start_(start)
    {
    }

    void Run()
    {
        if (text_.starts_with("\xEF\xBB\xBF"))
            pos_ = 3;
        // Runs before any markup is read, so the callback sees no element of a document whose
        // bytes are bad further on.
        CheckUtf8();
        bool rootSeen = false;
        while (true) {
            const std::size_t textStart = pos_;
            while (pos_ < text_.size() && text_[pos_] != '<')
                ++pos_;
            CharacterData(text_.substr(textStart, pos_ - textStart), !open_.empty());
            if (pos_ == text_.size())
                break;
            // The order of these tests matters: "<!" would also match a comment or a CDATA
            // section, so it comes after both, and a start tag is what remains.
            if (Ahead("<?")) {
                Skip("?>", "a processing instruction");
            } else if (Ahead("<!--")) {
                Skip("-->", "a comment");
            } else if (Ahead("<![CDATA[")) {
                if (open_.empty())
                    Fail("character data outside the root element");
                Skip("]]>", "a CDATA section");
            } else if (Ahead("<!")) {
                Fail("a document type declaration is not accepted");
            } else if (Ahead("</")) {
                EndTag();
            } else {
                if (open_.empty() && rootSeen)
                    Fail("a second root element");
                rootSeen = true;
                StartTag();
            }
        }
        if (!rootSeen)
            Fail("no root element");
        if (!open_.empty())
            Fail("the element \"" + open_.back() + "\" is not closed");
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const
    {
        const std::size_t upTo = std::min(pos_, text_.size());
        const std::size_t line =
            1 + std::size_t(std::count(text_.begin(), text_.begin() + upTo, '\n'));
        throw EPaletteLineError(line, reason);
    }

    // Needs pos_ no greater than the text's size, since substr throws beyond it. At the very end
    // it compares an empty view and gives false.
    bool Ahead(std::string_view what) const { return text_.substr(pos_, what.size()) == what; }

    void Skip(std::string_view end, std::string_view what)
    {
        const std::size_t stop = text_.find(end, pos_);
        if (stop == std::string_view::npos)
            Fail(std::string(what) + " is not closed");
        pos_ = stop + end.size();
    }

    void CheckUtf8()
    {
        std::string_view rest = text_.substr(pos_);
        while (!rest.empty()) {
            // Jumps over plain ASCII in one go, stopping at a zero byte or at the start of a
            // longer sequence.
            const std::size_t ascii =
                std::size_t(std::find_if(rest.begin(), rest.end(),
                                         [](char c) {
                                             return static_cast<unsigned char>(c) >= 0x80 || c == 0;
                                         }) -
                            rest.begin());
            rest.remove_prefix(ascii);
            if (rest.empty())
                break;
            const Utf8Char c = FirstUtf8Char(rest);
            if (!c.wellFormed || rest.front() == 0) {
                // What is left unread gives the offset of the bad byte, so that Fail names its
                // line.
                pos_ = text_.size() - rest.size();
                Fail(rest.front() == 0 ? "a zero byte" : "bytes that are not UTF-8");
            }
            rest.remove_prefix(c.length);
        }
    }

    void SkipSpace()
    {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
    }

    std::string_view Name()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsNameChar(text_[pos_]))
            ++pos_;
        const std::string_view name = text_.substr(start, pos_ - start);
        if (name.empty() || (name.front() >= '0' && name.front() <= '9') || name.front() == '-' ||
            name.front() == '.')
            Fail("a name was expected");
        return name;
    }

    // Text between elements: blanks only outside the root, and every
    // reference well formed inside it.
    void CharacterData(std::string_view data, bool insideRoot)
    {
        if (!insideRoot) {
            if (!std::all_of(data.begin(), data.end(), IsSpace))
                Fail("text outside the root element");
            return;
        }
        for (std::size_t k = data.find('&'); k != std::string_view::npos;
             k = data.find('&', k + 1)) {
            // The replaced character is dropped; the call is made for the errors it raises.
            std::string ignored;
            Reference(data.substr(k + 1), ignored);
        }
    }

    // The reference after a "&" in `rest`; appends its character and
    // returns how many bytes it took after the "&".
    std::size_t Reference(std::string_view rest, std::string& out)
    {
        // The ";" must lie within the 12 bytes after the "&", so a stray "&" does not search the
        // rest of the text.
        const std::size_t end = rest.substr(0, 12).find(';');
        if (end == std::string_view::npos)
            Fail("an \"&\" that starts no reference");
        const std::string_view name = rest.substr(0, end);
        if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "amp")
            out += '&';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.starts_with('#')) {
            const bool hex = name.starts_with("#x");
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t point = 0;
            const auto [stop, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), point, hex ? 16 : 10);
            // from_chars stops quietly at the first character that is no digit, so the end pointer
            // is compared too: "#12z" stops at "z" and is refused. A number too large for 32 bits
            // comes back as an error.
            if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size() ||
                point == 0 || (point < 0x20 && point != 9 && point != 10 && point != 13) ||
                (point >= 0xD800 && point < 0xE000) || point == 0xFFFE || point == 0xFFFF ||
                point > 0x10FFFF)
                Fail("a character reference to no character XML allows");
            AppendUtf8(point, out);
        } else {
            Fail("the entity \"&" + std::string(name) + ";\" is not one of XML's five");
        }
        return end + 1;
    }

    std::string AttributeValue()
    {
        if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\''))
            Fail("an attribute value is not quoted");
        const char quote = text_[pos_++];
        // The search is for the same quote that opened the value, so the other kind may stand
        // inside it.
        const std::size_t stop = text_.find(quote, pos_);
        if (stop == std::string_view::npos)
            Fail("an attribute value is not closed");
        const std::string_view raw = text_.substr(pos_, stop - pos_);
        std::string value;
        for (std::size_t k = 0; k < raw.size(); ++k) {
            const char c = raw[k];
            if (c == '<')
                Fail("an attribute value holds \"<\"");
            // Reference returns the bytes after the "&", and the loop's own step covers the "&"
            // itself: for "&lt;" it returns 3, k lands on the ";" and ++k passes it. A blank
            // written as a reference, such as "&#10;", is appended as it is, while a literal
            // newline becomes a space.
            if (c == '&')
                k += Reference(raw.substr(k + 1), value);
            else
                value += IsSpace(c) ? ' ' : c;
        }
        pos_ = stop + 1;
        return value;
    }

    std::string Resolve(std::string_view prefix, bool element)
    {
        if (prefix == "xml")
            return std::string(kXmlNamespace);
        // The default namespace applies to elements, not to attributes without a prefix.
        if (prefix.empty() && !element)
            return {};
        // Searched from the newest, so an inner declaration hides an outer one. A default declared
        // with an empty value is found first and gives no namespace.
        for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding)
            if (binding->prefix == prefix)
                return binding->uri;
        if (prefix.empty())
            return {};
        Fail("the prefix \"" + std::string(prefix) + "\" is not declared");
    }

    static std::pair<std::string_view, std::string_view> Split(std::string_view name)
    {
        const std::size_t colon = name.find(':');
        if (colon == std::string_view::npos)
            return {{}, name};
        return {name.substr(0, colon), name.substr(colon + 1)};
    }

    void StartTag()
    {
        const std::size_t tagStart = pos_;
        ++pos_;
        const std::string_view qualified = Name();
        // The root is depth 0, so the deepest element accepted is at depth 255.
        if (open_.size() == kMaxDepth)
            Fail("elements nested deeper than " + std::to_string(kMaxDepth));
        // Attributes are held back until the whole tag is read, because a declaration also applies
        // to names written before it in the same tag.
        std::vector<std::pair<std::string_view, std::string>> raw;
        bool empty = false;
        while (true) {
            const std::size_t before = pos_;
            SkipSpace();
            if (pos_ >= text_.size())
                Fail("a tag is not closed");
            if (Ahead("/>")) {
                pos_ += 2;
                empty = true;
                break;
            }
            if (Ahead(">")) {
                ++pos_;
                break;
            }
            // No blank was skipped and the tag has not ended, as in a="1"b="2".
            if (before == pos_)
                Fail("attributes must be separated by blanks");
            const std::string_view name = Name();
            SkipSpace();
            if (!Ahead("="))
                Fail("the attribute \"" + std::string(name) + "\" has no value");
            ++pos_;
            SkipSpace();
            for (const auto& [other, value] : raw)
                if (other == name)
                    Fail("the attribute \"" + std::string(name) + "\" is given twice");
            if (raw.size() == kMaxAttributes)
                Fail("more than " + std::to_string(kMaxAttributes) + " attributes");
            raw.emplace_back(name, AttributeValue());
        }
        // Taken before the element is pushed, so it is the number of its ancestors. Close relies
        // on this same value.
        const std::size_t depth = open_.size();
        for (const auto& [name, value] : raw) {
            if (name == "xmlns")
                bindings_.push_back({"", value, depth});
            else if (name.starts_with("xmlns:"))
                bindings_.push_back({std::string(name.substr(6)), value, depth});
        }
        XmlElement element;
        const auto [prefix, local] = Split(qualified);
        element.uri = Resolve(prefix, true);
        element.local = local;
        element.depth = depth;
        const std::size_t savedPos = pos_;
        // Moved back for a while so that an undeclared prefix is reported at the line where the
        // tag starts, the same line the element is given.
        pos_ = tagStart;
        element.line = 1 + std::size_t(std::count(text_.begin(), text_.begin() + pos_, '\n'));
        for (auto& [name, value] : raw) {
            if (name == "xmlns" || name.starts_with("xmlns:"))
                continue;
            const auto [attributePrefix, attributeLocal] = Split(name);
            element.attributes.push_back(
                {Resolve(attributePrefix, false), std::string(attributeLocal), std::move(value)});
        }
        pos_ = savedPos;
        // Pushed before the callback and for an empty element too, so that Close has an entry to
        // remove in either case.
        open_.emplace_back(qualified);
        start_(element);
        if (empty)
            Close();
    }

    void EndTag()
    {
        pos_ += 2;
        const std::string_view name = Name();
        SkipSpace();
        if (!Ahead(">"))
            Fail("an end tag is not closed");
        ++pos_;
        // The names are compared as written, prefix included: two prefixes for one namespace do
        // not match each other.
        if (open_.empty() || open_.back() != name)
            Fail("the end tag \"" + std::string(name) + "\" closes no open element");
        Close();
    }

    void Close()
    {
        // The name goes first, so that the new size equals the closed element's depth: closing a
        // child of the root leaves size 1 and drops the declarations of depth 1, keeping the
        // root's at 0.
        open_.pop_back();
        while (!bindings_.empty() && bindings_.back().depth == open_.size())
            bindings_.pop_back();
    }

    std::string_view text_;
    const std::function<void(const XmlElement&)>& start_;
    std::size_t pos_ = 0;
    // Qualified names of the open elements, outermost first; its size is the current depth.
    std::vector<std::string> open_;
    std::vector<Binding> bindings_;
};

}  // namespace

const std::string* XmlElement::Attribute(std::string_view name, std::string_view inUri) const
{
    // Without a namespace given, this matches attributes that have none. The pointer leads into
    // this element's own list, and the element passed to the callback is gone once the callback
    // returns, so copy a value that must last.
    for (const XmlAttribute& attribute : attributes)
        if (attribute.local == name && attribute.uri == inUri)
            return &attribute.value;
    return nullptr;
}

void ReadXml(std::string_view text, const std::function<void(const XmlElement&)>& start)
{
    Reader(text, start).Run();
}

}  // namespace huevora
