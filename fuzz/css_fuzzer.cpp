// Any text handed to the CSS colour reader must give either a colour or one
// complaint, never both, never a crash, a hang or a sanitizer report. A
// complaint shown through ComplaintText holds no control byte; a colour read
// from a function holds only ASCII text within the length bound; and where
// the typed-code reader takes the text, the CSS reader gives its colour;
// dropping the alpha (CssAlpha::Drop) changes nothing but colours with an
// alpha below 1, which it marks. Anything else aborts the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "huevora/colour.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text)
{
    std::fprintf(stderr, "property violated: %s (input of %zu bytes)\n", what, text.size());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    huevora::CssReadResult result;
    try {
        result = huevora::ReadCssColor(text);
    } catch (...) {
        Fail("the reader threw", text);
    }
    if (result.color > 0xFFFFFF)
        Fail("a colour beyond 24 bits", text);
    // A palette file's reading drops an alpha below 1: it reads every colour
    // the default reads, the same and unmarked, and marks each other one.
    const huevora::CssReadResult dropping = huevora::ReadCssColor(text, huevora::CssAlpha::Drop);
    if (result && (!dropping || dropping.color != result.color || dropping.alphaDropped))
        Fail("dropping the alpha changed an opaque colour", text);
    if (!result && dropping && !dropping.alphaDropped)
        Fail("a colour read only when dropping the alpha, yet not marked", text);
    if (result.alphaDropped)
        Fail("the default marked an alpha dropped", text);
    bool typed = false;
    huevora::TColor typedColour = 0;
    try {
        typedColour = huevora::RgbToColor(huevora::HtmlToRgb(text));
        typed = true;
    } catch (const huevora::EConvertError&) {
    }
    if (typed && (!result || result.color != typedColour))
        Fail("a typed code read otherwise", text);
    if (!result) {
        if (result.color != 0)
            Fail("a colour beside a complaint", text);
        const std::string shown = huevora::ComplaintText(*result.error, huevora::kLongestColorText);
        if (shown.empty())
            Fail("an empty complaint", text);
        for (const char c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                Fail("control byte in a complaint", text);
        return 0;
    }
    if (!typed && text.find('(') != std::string_view::npos) {
        if (text.size() > huevora::kLongestColorText)
            Fail("a text beyond the bound was read", text);
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x80)
                Fail("a colour read from text that is not ASCII", text);
    }
    return 0;
}
