/*
 * Builds a complete HTML page as one string: a heading that links to the site address, then one
 * bordered square per colour code in the order given, then the closing tags. The overload for
 * exactly six codes forwards to the span one, which takes any number; an empty span gives the
 * heading alone.
 */
#include "huevora/swatch_page.h"

namespace huevora {

std::string BuildSwatchPage(const std::array<std::string, 6>& codes, std::string_view siteAddress)
{
    // The explicit span type selects the other overload; passing codes itself would call this
    // function again without end.
    return BuildSwatchPage(std::span<const std::string>(codes), siteAddress);
}

std::string BuildSwatchPage(std::span<const std::string> codes, std::string_view siteAddress)
{
    static constexpr std::string_view kHead =
        "<html><head><title>Colors created by Huevora</title></head><body>"
        "<h1>Matching colors created by <a href=\"";
    // Opens with the slash that ends the address, so siteAddress comes without one.
    static constexpr std::string_view kLinkEnd = "/\">Huevora</a></h1>";
    static constexpr std::string_view kBlockStart =
        "<div style=\"width: 100px; height: 100px; background: ";
    static constexpr std::string_view kBlockStyle =
        "; border: 1px solid black; float: left; margin: 20px; text-align: center;\">";
    static constexpr std::string_view kBlockEnd = "</div>";
    static constexpr std::string_view kTail = "</body></html>";

    // Sized up front: huevora-scheme builds one page per input line.
    std::size_t size = kHead.size() + siteAddress.size() + kLinkEnd.size() + kTail.size();
    // Each code counts twice: as the background and as the text in the square.
    for (const std::string& code : codes)
        size += kBlockStart.size() + kBlockStyle.size() + kBlockEnd.size() + 2 * code.size();

    std::string page;
    page.reserve(size);
    page += kHead;
    page += siteAddress;
    page += kLinkEnd;
    for (const std::string& code : codes) {
        page += kBlockStart;
        page += code;
        page += kBlockStyle;
        page += code;
        page += kBlockEnd;
    }
    page += kTail;
    return page;
}

}  // namespace huevora
