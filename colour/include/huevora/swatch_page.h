// The swatch row as a small web page ("Export colors to HTML file").
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace huevora {

// The page for the six codes of the swatch row, left to right, byte for
// byte: one line of plain ASCII, no byte-order mark, no line break anywhere,
// none at the end. `siteAddress` is given without a trailing slash; the link
// adds it. The window writes this to a file and huevora-scheme --format=html
// prints it, so the two cannot drift apart.
std::string BuildSwatchPage(const std::array<std::string, 6>& codes, std::string_view siteAddress);

// The same page with a block for each of `codes`, however many: a harmony
// row or a blend as huevora-scheme --format=html prints it.
std::string BuildSwatchPage(std::span<const std::string> codes, std::string_view siteAddress);

}  // namespace huevora
