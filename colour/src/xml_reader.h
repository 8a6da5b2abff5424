// A small reader of the XML the palette formats use, of our own so that the
// library needs nothing beyond the standard library. It is safe by being
// small: no document type declaration is accepted (so no entity can expand
// and no outside file is read), only the five predefined entities and
// character references, a bounded depth and number of attributes, and it
// keeps nothing of the document but what the caller takes from each
// element as it passes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace huevora {

struct XmlAttribute {
    std::string uri;    // the namespace, empty for an attribute without a prefix
    std::string local;  // the name without its prefix
    std::string value;  // references replaced, blanks normalised as XML does
};

struct XmlElement {
    std::string uri;  // the namespace, empty when there is none
    std::string local;
    std::vector<XmlAttribute> attributes;
    std::size_t depth = 0;  // 0 for the root
    std::size_t line = 0;   // from 1, where the element starts

    // The value of the attribute `local` in namespace `uri`, or null.
    const std::string* Attribute(std::string_view local, std::string_view uri = {}) const;
};

// Reads the UTF-8 document `text` (a byte order mark allowed), calling
// `start` for each element in document order. Throws EPaletteLineError
// "Line N: ..." for the first thing that is not well-formed XML (or not
// accepted, above); whatever `start` throws passes through.
void ReadXml(std::string_view text, const std::function<void(const XmlElement&)>& start);

}  // namespace huevora
