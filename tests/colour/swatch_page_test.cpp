// The exported page, byte for byte: the window writes it to a file and
// huevora-scheme --format=html prints it.
#include <gtest/gtest.h>

#include "KnownRows.h"
#include "gtest_support.h"
#include "known_pages.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "huevora/colour.h"

namespace huevora {
namespace {

using huevora::test::CodeStrings;
using huevora::test::kHue359Row;
using huevora::test::kRedPage;
using huevora::test::kRedRow;
using huevora::test::kStartPage;
using huevora::test::kSteelRow;
using huevora::test::PrintTo;

using Codes = std::array<std::string, 6>;

struct PageCase {
    const char* name;
    Codes codes;
    const std::string* page;
};

class SwatchPageTest : public testing::TestWithParam<PageCase> {};

TEST_P(SwatchPageTest, ExactBytes)
{
    const std::string page = BuildSwatchPage(GetParam().codes, "https://huevora.example");

    EXPECT_EQ(page, *GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(Rows, SwatchPageTest,
                         testing::Values(PageCase{"RightAfterStart",
                                                  {"#000000", "#000000", "#000000", "#000000",
                                                   "#000000", "#000000"},
                                                  &kStartPage},
                                         PageCase{"PrimaryRed", CodeStrings(kRedRow), &kRedPage}),
                         huevora::test::RowName{});

struct ShapeCase {
    const char* name;
    Codes codes;
    const char* site;
};

class SwatchPageShapeTest : public testing::TestWithParam<ShapeCase> {};

// The shape of the file for rows no literal above spells out: a page built
// from other codes and another site keeps it too.
TEST_P(SwatchPageShapeTest, OneAsciiLineWithEachCodeTwiceInOrder)
{
    const ShapeCase& c = GetParam();
    const std::string page = BuildSwatchPage(c.codes, c.site);

    EXPECT_TRUE(
        page.starts_with("<html><head><title>Colors created by Huevora</title></head><body>"));
    EXPECT_TRUE(page.ends_with("</body></html>"));
    EXPECT_EQ(page.find_first_of("\r\n"), std::string::npos);
    EXPECT_FALSE(page.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(page.find("</center>"), std::string::npos);
    EXPECT_TRUE(std::all_of(page.cbegin(), page.cend(),
                            [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
    // Each code twice, as the block's colour and as its text, left to right.
    std::size_t at = 0;
    for (const std::string& code : c.codes) {
        at = page.find("background: " + code + ";", at);
        ASSERT_NE(at, std::string::npos) << code;
        at = page.find(">" + code + "</div>", at);
        ASSERT_NE(at, std::string::npos) << code;
    }
    std::size_t blocks = 0;
    for (std::size_t k = page.find("<div "); k != std::string::npos; k = page.find("<div ", k + 1))
        ++blocks;
    EXPECT_EQ(blocks, 6u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SwatchPageShapeTest,
    testing::Values(ShapeCase{"SteelBluesRow", CodeStrings(kSteelRow), "https://huevora.example"},
                    ShapeCase{"SixDifferentCodesAnotherSite", CodeStrings(kHue359Row),
                              "http://example.org/colours"}),
    huevora::test::RowName{});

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
