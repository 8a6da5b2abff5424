// The exported page, byte for byte: the window writes it to a file and
// huevora-scheme --format=html prints it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "huevora/colour.h"

namespace huevora {
namespace {

using Codes = std::array<std::string, 6>;

// Written out in full on purpose: these are the bytes a browser gets.
const std::string kStartPage =
    "<html><head><title>Colors created by Huevora</title></head><body>"
    "<h1>Matching colors created by <a href=\"https://huevora.example/\">Huevora</a></h1>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "</body></html>";

const std::string kRedPage =
    "<html><head><title>Colors created by Huevora</title></head><body>"
    "<h1>Matching colors created by <a href=\"https://huevora.example/\">Huevora</a></h1>"
    "<div style=\"width: 100px; height: 100px; background: #FF0000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#FF0000</div>"
    "<div style=\"width: 100px; height: 100px; background: #B30000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#B30000</div>"
    "<div style=\"width: 100px; height: 100px; background: #FF5500; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#FF5500</div>"
    "<div style=\"width: 100px; height: 100px; background: #B33B00; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#B33B00</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #FFFFFF; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#FFFFFF</div>"
    "</body></html>";

struct PageCase {
    const char* name;
    Codes codes;
    const std::string* page;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class SwatchPageTest : public testing::TestWithParam<PageCase> {};

TEST_P(SwatchPageTest, ExactBytes)
{
    const std::string page = BuildSwatchPage(GetParam().codes, "https://huevora.example");

    EXPECT_EQ(page, *GetParam().page);
    // What a byte comparison hides in a failure message: the shape of the file.
    EXPECT_TRUE(page.ends_with("</body></html>"));
    EXPECT_EQ(page.find_first_of("\r\n"), std::string::npos);
    EXPECT_FALSE(page.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(page.find("</center>"), std::string::npos);
    EXPECT_TRUE(std::all_of(page.cbegin(), page.cend(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SwatchPageTest,
    testing::Values(
        PageCase{"RightAfterStart",
                 {"#000000", "#000000", "#000000", "#000000", "#000000", "#000000"},
                 &kStartPage},
        PageCase{"PrimaryRed",
                 {"#FF0000", "#B30000", "#FF5500", "#B33B00", "#000000", "#FFFFFF"},
                 &kRedPage}),
    [](const auto& info) { return std::string(info.param.name); });

// The link carries whatever site address the program is built with.
TEST(SwatchPageLinkTest, FollowsTheSiteAddress)
{
    const Codes row{"#000000", "#000000", "#000000", "#000000", "#000000", "#000000"};
    const std::string page = BuildSwatchPage(row, "http://example.org/colours");
    EXPECT_NE(page.find("<a href=\"http://example.org/colours/\">Huevora</a></h1><div "),
              std::string::npos);
}

}  // namespace
}  // namespace huevora
