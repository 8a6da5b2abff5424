// Swatch rows worked out by hand from the matching-colour rule: each is a
// primary's code and the six codes the row shows for it, the primary first.
// The one table every suite holds its rows to: the colour model's rule, the
// tool's lines, the exported page and the window's labels. Standard library
// only, so that the GoogleTest and the Qt Test suites both take it.
#pragma once

#include <array>
#include <string>

namespace huevora::test {

struct KnownRow {
    const char* name;                  // the row's name in test listings
    std::array<const char*, 6> codes;  // "#RRGGBB", left to right

    const char* Primary() const { return codes[0]; }
};

// The named rows other suites use by name.

// Black's shade (V 30) and darker companion are nudged from 76 to 77.
inline constexpr KnownRow kBlackRow{
    "BlackShadesAdjustedFrom76",
    {"#000000", "#4D4D4D", "#000000", "#4D4D4D", "#FFFFFF", "#000000"}};
inline constexpr KnownRow kWhiteRow{
    "WhiteShadesAdjustedFrom178",
    {"#FFFFFF", "#B3B3B3", "#FFFFFF", "#B3B3B3", "#000000", "#FFFFFF"}};
inline constexpr KnownRow kRedRow{
    "PureRed", {"#FF0000", "#B30000", "#FF5500", "#B33B00", "#000000", "#FFFFFF"}};
inline constexpr KnownRow kGreenRow{
    "PureGreen", {"#00FF00", "#00B300", "#AAFF00", "#77B300", "#000000", "#FFFFFF"}};
inline constexpr KnownRow kSteelRow{
    "SteelBlueAdjustsOneChannel",
    {"#336699", "#4D99E6", "#998832", "#E6B34D", "#666666", "#999999"}};
// Red's shade promoted, HSV (0, 100, 70): swatch 3 is (20, 100, 70) without
// the 178 -> 179 step.
inline constexpr KnownRow kDarkRedRow{
    "ValueSeventyKeeps178", {"#B30000", "#FF0000", "#B23B00", "#FF5500", "#4C4C4C", "#B2B2B2"}};
// Red's first companion promoted, HSV (20, 100, 100): companions of hue 40,
// the darker one stepped 178 -> 179.
inline constexpr KnownRow kOrangeRow{
    "Hue20StepsTheDarkerCompanion",
    {"#FF5500", "#B33B00", "#FFAA00", "#B37700", "#000000", "#FFFFFF"}};
// Red's second companion promoted, HSV (20, 100, 70).
inline constexpr KnownRow kBrownRow{
    "Hue20AtValueSeventy", {"#B33B00", "#FF5500", "#B27700", "#FFAA00", "#4C4C4C", "#B2B2B2"}};
// Six different codes, none of them black or white.
inline constexpr KnownRow kHue359Row{
    "Hue359AndAHalf", {"#C85051", "#7A3131", "#C7AC9F", "#7A6A62", "#383838", "#C7C7C7"}};

// Every row, across every hue band and its edges.
inline constexpr std::array kKnownRows{
    kBlackRow,
    kWhiteRow,
    kRedRow,
    kGreenRow,
    KnownRow{"Hue360TakesTheLastBand",
             {"#FF0001", "#B30000", "#FF9966", "#B36B47", "#000000", "#FFFFFF"}},
    kSteelRow,
    KnownRow{"GreyFiftyIs128", {"#808080", "#CCCCCC", "#808080", "#CCCCCC", "#808080", "#808080"}},
    KnownRow{"HalfSaturationRoundsToGrey",
             {"#C8C7C7", "#7A7A7A", "#C7C7C7", "#7A7A7A", "#383838", "#C7C7C7"}},
    KnownRow{"ShadeOfTwentyIsGreyFifty",
             {"#333333", "#808080", "#333333", "#808080", "#CCCCCC", "#333333"}},
    KnownRow{"Hue29", {"#FF7B00", "#B35600", "#FFD000", "#B39200", "#000000", "#FFFFFF"}},
    KnownRow{"Hue30StartsSecondBand",
             {"#FF8000", "#B35900", "#3DCCCC", "#B3FFFF", "#000000", "#FFFFFF"}},
    KnownRow{"Hue179", {"#33CCC9", "#20807E", "#33CC63", "#20803E", "#333333", "#CCCCCC"}},
    KnownRow{"Hue180StartsFourthBand",
             {"#33CCCB", "#208080", "#CC6633", "#803020", "#333333", "#CCCCCC"}},
    KnownRow{"Hue219", {"#0059FF", "#003EB3", "#FFFB00", "#B39200", "#000000", "#FFFFFF"}},
    KnownRow{"Hue220StartsFifthBand",
             {"#0055FF", "#003CB3", "#99BBFF", "#6B83B3", "#000000", "#FFFFFF"}},
    KnownRow{"Hue299", {"#FB00FF", "#B000B3", "#FD99FF", "#B16BB3", "#000000", "#FFFFFF"}},
    KnownRow{"Hue300StartsLastBand",
             {"#CC33CC", "#802080", "#CC85B4", "#805371", "#333333", "#CCCCCC"}},
    KnownRow{"ClampedCompanionsAreGrey",
             {"#C8B4A0", "#7A6E62", "#949494", "#FAFAFA", "#383838", "#C7C7C7"}},
    kHue359Row,
    kDarkRedRow,
    kOrangeRow,
    kBrownRow,
};

// The six codes as strings, as the exported page takes them.
inline std::array<std::string, 6> CodeStrings(const KnownRow& row)
{
    std::array<std::string, 6> codes;
    for (std::size_t k = 0; k < codes.size(); ++k)
        codes[k] = row.codes[k];
    return codes;
}

// The six codes separated by blanks, as huevora-scheme prints a row (without
// its line break).
inline std::string SpacedCodes(const KnownRow& row)
{
    std::string text;
    for (const char* code : row.codes) {
        if (!text.empty())
            text += ' ';
        text += code;
    }
    return text;
}

}  // namespace huevora::test
