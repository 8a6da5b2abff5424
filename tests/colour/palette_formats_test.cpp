// The palette formats beyond GIMP's: Adobe's ASE and ACO, Paint.NET's text,
// LibreOffice's and Scribus's XML and Krita's colorset.xml, each read from
// samples written by hand from the format's documented layout, written
// byte for byte as worked out by hand, and refused whole when broken.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "palette_test_support.h"

#include <huevora/model.h>
#include <huevora/palette.h>
#include <huevora/palette_adobe.h>
#include <huevora/palette_file.h>
#include <huevora/palette_models.h>
#include <huevora/palette_order.h>
#include <huevora/palette_xml.h>

namespace {

using huevora::ColorOfChannels;
using huevora::EPaletteError;
using huevora::PaletteFileFormat;
using huevora::TColor;
using huevora::TPaletteEntry;

using Entries = std::vector<TPaletteEntry>;

// Bytes from hex pairs, blanks between them ignored.
std::string Hex(std::string_view pairs)
{
    // Blanks are only skipped, never counted, so a digit pair may be grouped freely: "0001 0000"
    // and "00010000" give the same four bytes. Bytes of value zero come out too, which a plain
    // string literal passed as a C string could not carry.
    std::string bytes;
    // -1 stands for "no first digit waiting"; a real digit is 0 to 15. The digits must come in
    // pairs, since a lone last one would stay here and add no byte.
    int high = -1;
    for (const char c : pairs) {
        if (c == ' ' || c == '\n')
            continue;
        // Setting bit 0x20 turns 'A' to 'F' into 'a' to 'f', so both cases are read. There is no
        // check for other characters: whatever is not a blank or a newline must be a hexadecimal
        // digit.
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            // "7F" arrives as 7, then 15: 7 * 16 + 15 = 127. The cast is needed because values
            // above 127 may not fit a signed char; the bit pattern is what the readers look at.
            bytes += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    return bytes;
}

using palette_test::Code;
using palette_test::ErrorOf;
using palette_test::Listed;

// ---------------------------------------------------------------- conversions

TEST(PaletteModels, FloatChannelsRoundHalvesToEvenAndClamp)
{
    EXPECT_EQ(huevora::ChannelOfUnit(0.5), 128);  // 127.5
    // The float 0.2 widened to double is slightly above 0.2, so the product is slightly above 51
    // and must still round down to it. ASE stores its channels as such floats.
    EXPECT_EQ(huevora::ChannelOfUnit(double(0.2f)), 51);
    // Values outside 0 to 1 are clamped to the nearest end rather than refused.
    EXPECT_EQ(huevora::ChannelOfUnit(-0.25), 0);
    EXPECT_EQ(huevora::ChannelOfUnit(1.5), 255);
    // NaN has no nearest end, so it gives -1, which no real channel can be. The ASE case with
    // 7FC00000 further down shows a reader refusing such a channel.
    EXPECT_EQ(huevora::ChannelOfUnit(std::numeric_limits<double>::quiet_NaN()), -1);
}

TEST(PaletteModels, SixteenBitChannels)
{
    // v / 257: 32767 is 127.498..., 32768 is 127.502...
    EXPECT_EQ(huevora::ChannelOf16(32767), 127);
    // 65535 = 255 * 257, so dividing by 257 maps the full range onto 0 to 255. As 257 is odd, no
    // whole number divided by it lands exactly on a half, and the tie rule never matters here.
    EXPECT_EQ(huevora::ChannelOf16(32768), 128);
    // The same border at the dark end: 128 / 257 = 0.498 rounds to 0 and 129 / 257 = 0.502 to 1.
    // Simply keeping the high byte would give 0 for both.
    EXPECT_EQ(huevora::ChannelOf16(128), 0);
    EXPECT_EQ(huevora::ChannelOf16(129), 1);
    EXPECT_EQ(huevora::ChannelOf16(65535), 255);
}

TEST(PaletteModels, HsbExactly)
{
    // Worked with Python's fractions: the hexcone formula, then 255 x
    // rounded halves to even.
    struct Case {
        std::uint16_t h, s, b;
        int red, green, blue;
    };
    // Hue is a fraction of a full turn over 65535: 21845 is exactly a third, 120 degrees, hence
    // green, and 65535 is the whole turn, back at red. In the second case the lowest channel is (1
    // - 32768 / 65535) * 255 = 127.498, so 127. Brightness 32896 is 128 * 257, so without
    // saturation it gives 128 in each channel.
    for (const Case c :
         {Case{21845, 65535, 65535, 0, 255, 0}, Case{10923, 32768, 65535, 255, 255, 127},
          Case{50000, 40000, 30000, 87, 45, 117}, Case{65535, 65535, 65535, 255, 0, 0},
          Case{0, 0, 32896, 128, 128, 128}, Case{32768, 65535, 65535, 0, 255, 255}})
        EXPECT_EQ(Code(huevora::ColourOfHsb16(c.h, c.s, c.b)),
                  Code(ColorOfChannels(c.red, c.green, c.blue)))
            << c.h << " " << c.s << " " << c.b;
}

TEST(PaletteModels, NaiveCmyk)
{
    // The inks run from 0 to 1 in the order cyan, magenta, yellow, black, and a channel is 255 *
    // (1 - ink) * (1 - black). The result has to be dereferenced here, while the 16-bit and 8-bit
    // forms below give a colour directly.
    EXPECT_EQ(Code(*huevora::ColourOfCmyk(0, 1, 1, 0)), "#FF0000");
    // 255 * 0.5 * 0.5 = 63.75; 255 * 0.5 = 127.5 goes to the even 128.
    EXPECT_EQ(Code(*huevora::ColourOfCmyk(0.5, 0, 0, 0.5)), "#408080");
    // ACO's inks are the paper left: 255 * 32768 / 65535 = 127.50...
    EXPECT_EQ(Code(huevora::ColourOfCmyk16(65535, 65535, 0, 32768)), "#808000");
    // Scribus's 8-bit inks: (255 - 128) * 255 / 255 = 127; (255-64)(255-128)/255 = 95.12...
    EXPECT_EQ(Code(huevora::ColourOfCmyk8(0, 64, 255, 128)), "#7F5F00");
}

TEST(PaletteModels, LabThroughCssGamutMapping)
{
    // colorjs.io's toGamut({method: "css"}) of each lab() colour, rounded
    // halves to even (tests/colour/palette_lab_reference.mjs).
    struct Case {
        double L, a, b;
        const char* code;
    };
    // Several of these lie outside sRGB, such as 50 100 -100 and 20 -50 -70, so they test the
    // mapping into the gamut and not just the conversion. Clipping each channel by itself would
    // not give the same codes. Black, white and the near grey 75 0.5 -0.5 cover the ends and the
    // neutral axis.
    const Case cases[] = {
        {50, 20, -30, "#856CAA"},   {100, 0, 0, "#FFFFFF"},    {0, 0, 0, "#000000"},
        {50, 100, -100, "#BD2DFF"}, {90, -80, 90, "#30FF00"},  {30, 60, 40, "#97000E"},
        {75, 0.5, -0.5, "#B9B8BA"}, {20, -50, -70, "#002625"}, {61.5, 45.25, 12.75, "#E07181"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Code(*huevora::ColourOfLab(c.L, c.a, c.b)), c.code)
            << c.L << " " << c.a << " " << c.b;
    // A Lab value that is not finite gives no colour at all, so callers must test the result
    // before dereferencing it as the loop above does.
    EXPECT_FALSE(huevora::ColourOfLab(std::numeric_limits<double>::infinity(), 0, 0));
}

// ---------------------------------------------------------------- ASE

// Hand-built: header, a group "Brand" holding "Grün" (Gray 0.5) and a
// CMYK red named with a character beyond the BMP, the group's end, then an
// RGB entry outside any group.
const std::string kAseSample =
    Hex("41534546 0001 0000 00000005"
        "C001 0000000E 0006 004200720061006E00640000"
        "0001 00000016 0005 00470072 00FC 006E 0000 47726179 3F000000 0002"
        "0001 00000020 0004 D83C DFA8 0021 0000 434D594B 00000000 3F800000 3F800000 00000000 0000"
        "C002 00000000"
        "0001 0000001C 0004 0053006B00790000 52474220 00000000 3E4CCCCD 3F800000 0002");

TEST(AseReading, GroupsFlattenedEveryModelAndUtf16Names)
{
    // The name length counts UTF-16 units with the closing zero: "Brand" has 6, and the character
    // stored as D83C DFA8 takes two units, so that name has 4. The reader must join the two halves
    // into one four-byte UTF-8 sequence.
    const huevora::TPalette palette = huevora::ReadAse(kAseSample);
    // Listed gives the colour code, a blank and the name. A group's name goes in front of its
    // entries with " / " until the C002 block ends it, so "Sky", which follows that block, has no
    // prefix.
    EXPECT_EQ(Listed(palette.entries),
              (std::vector<std::string>{"#808080 Brand / Grün", "#FF0000 Brand / \xF0\x9F\x8E\xA8!",
                                        "#0033FF Sky"}));
}

TEST(PaletteModels, LabEntriesOfEachFormat)
{
    // lab(50 20 -30) is #856CAA (colorjs.io, above): ASE stores L as 0.5,
    // ACO as hundredths (a and b signed), Krita as it is.
    EXPECT_EQ(
        Listed(huevora::ReadAse(
                   Hex("41534546 0001 0000 00000001"
                       "0001 00000018 0002 004C 0000 4C414220 3F000000 41A00000 C1F00000 0002"))
                   .entries),
        std::vector<std::string>{"#856CAA L"});
    // 1388 is 5000, so L is 50; 07D0 is 2000, so a is 20; F448 read as signed is -3000, so b is
    // -30. Read as unsigned it would be 62536. A version 1 section has no names, hence the code
    // followed by a bare blank.
    EXPECT_EQ(Listed(huevora::ReadAco(Hex("0001 0001 0007 1388 07D0 F448 0000")).entries),
              std::vector<std::string>{"#856CAA "});
    EXPECT_EQ(Listed(huevora::ReadKritaColorset("<Colorset><ColorSetEntry name=\"L\"><Lab L=\"50\" "
                                                "a=\"20\" b=\"-30\"/></ColorSetEntry>"
                                                "</Colorset>")
                         .entries),
              std::vector<std::string>{"#856CAA L"});
}

TEST(AseReading, BrokenFilesNameWhereAndGiveNothing)
{
    struct Case {
        std::string bytes;
        std::string message;
    };
    // The blocks of the sample start at offsets 12, 32, 60, 98 and 104, and it ends at 138. A
    // block cut short is reported at its start, 104, not where the bytes run out. The count is
    // compared with the bytes that remain before any block is read, so a huge one is refused at
    // its own offset, 8. In the one-colour cases the model stands at 12 + 6 + 2 + 2 = 22, and a
    // NaN channel is reported there too.
    const Case cases[] = {
        {Hex("41534546 0001"), "Offset 6: the file ends inside the version"},
        {"ASEX" + kAseSample.substr(4), "Offset 0: the file does not start with \"ASEF\""},
        {kAseSample.substr(0, 8) + Hex("FFFFFFFF"),
         "Offset 8: the file says it holds 4294967295 blocks but has room for only 0"},
        {kAseSample.substr(0, kAseSample.size() - 3),
         "Offset 104: a block of 28 bytes runs past the end"},
        {kAseSample + "x", "Offset 138: bytes follow the last block"},
        {Hex("41534546 0001 0000 00000001 0001 00000010 0001 0000 58595A20 00000000 00000000"),
         "Offset 22: the color model is none of \"RGB \", \"Gray\", \"CMYK\" and \"LAB \""},
        {Hex("41534546 0001 0000 00000001 C002 00000000"),
         "Offset 12: a group ends that did not start"},
        {Hex("41534546 0001 0000 00000001 0001 0000000C 0001 0000 52474220 3F800000"),
         "Offset 30: the file ends inside a color's channels"},
        {Hex("41534546 0001 0000 00000001 0001 00000016 0001 0000 52474220 7FC00000 00000000 "
             "00000000 "
             "0002"),
         "Offset 22: a channel is not a number"},
    };
    // The whole message is compared, so a change of wording or of the offset reported breaks these
    // cases.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { huevora::ReadAse(c.bytes); }), c.message);
}

TEST(AseWriting, ExactBytes)
{
    const Entries entries = {{ColorOfChannels(255, 0, 0), "Red"},
                             {ColorOfChannels(51, 102, 153), ""}};
    // The length after each 0001 covers what follows it: for "Red" 2 + 8 + 4 + 12 + 2 = 28, or 1C.
    // An empty name is still written as its closing zero with a count of 1, which makes 22, or 16
    // in hexadecimal. 51, 102 and 153 divided by 255 are 0.2, 0.4 and 0.6 as 32-bit floats.
    EXPECT_EQ(huevora::WriteAse(entries),
              Hex("41534546 0001 0000 00000002"
                  "0001 0000001C 0004 005200650064 0000 52474220 3F800000 00000000 00000000 0002"
                  "0001 00000016 0001 0000 52474220 3E4CCCCD 3ECCCCCD 3F19999A 0002"));
}

// ---------------------------------------------------------------- ACO

TEST(AcoReading, BothSectionsEveryModel)
{
    // Version 1 without names, then version 2 with the same colours named.
    const std::string colours[] = {
        Hex("0000 7FFF 8000 FFFF 0000"),  // RGB 16-bit
        Hex("0001 5555 FFFF FFFF 0000"),  // HSB: 120 degrees, full
        Hex("0002 FFFF 0000 0000 FFFF"),  // CMYK, 0 full ink: red
        Hex("0008 1388 0000 0000 0000"),  // grayscale 5000 of 10000 ink
        Hex("0008 0000 0000 0000 0000"),  // no ink: white
    };
    // The count before each name includes the closing zero, so "Halb" has 5. The last two are both
    // empty names, one as a lone zero with count 1 and one with count 0 and no units at all; the
    // reader must take either.
    const std::string names[] = {
        Hex("00000005 0048 0061 006C 0062 0000"),
        Hex("00000006 0047 0072 00FC 006E 0065 0000"),
        Hex("00000004 0052 0065 0064 0000"),
        Hex("00000001 0000"),
        Hex("00000000"),
    };
    // A section starts with its version and its count, four bytes, and each colour takes ten: the
    // color space and four 16-bit values, the unused ones zero.
    std::string bytes = Hex("0001 0005");
    for (const std::string& colour : colours)
        bytes += colour;
    bytes += Hex("0002 0005");
    // In version 2 each name directly follows its colour, so the reader has to get through one
    // name to find the next colour.
    for (int k = 0; k < 5; ++k)
        bytes += colours[k] + names[k];
    // The two sections describe the same five colours, so five entries are expected and not ten,
    // with the names taken from the second. 7FFF and 8000 fall on either side of a half and give
    // 7F and 80; 5000 of 10000 ink gives 127.5, which goes to 128.
    EXPECT_EQ(Listed(huevora::ReadAco(bytes).entries),
              (std::vector<std::string>{"#7F80FF Halb", "#00FF00 Grüne", "#FF0000 Red", "#808080 ",
                                        "#FFFFFF "}));
    // The first section alone, as old programs write it.
    EXPECT_EQ(
        Listed(huevora::ReadAco(bytes.substr(0, 4 + 50)).entries),
        (std::vector<std::string>{"#7F80FF ", "#00FF00 ", "#FF0000 ", "#808080 ", "#FFFFFF "}));
}

TEST(AcoReading, BrokenFilesNameWhereAndGiveNothing)
{
    // A complete ten-byte RGB record. Its fixed size gives the offsets below: after a four-byte
    // section head, one colour ends at 14.
    const std::string red = Hex("0000 FFFF 0000 0000 0000");
    struct Case {
        std::string bytes;
        std::string message;
    };
    // A count is checked against the bytes left before the colours are read, and is reported at
    // its own offset: 2 in the first section, 14 + 2 = 16 in a second one after a single colour.
    // 2711 is 10001, one past the largest gray. In the last case the name ends at 4 + 10 + 4 + 4 =
    // 22, and the single byte after it is refused.
    const Case cases[] = {
        {Hex("0001 0005") + red + red,
         "Offset 2: the file says it holds 5 colors but ends before them"},
        {Hex("0001 FFFF"), "Offset 2: the file says it holds 65535 colors but ends before them"},
        {Hex("0001 0001") + red + Hex("0002 0002") + red + Hex("00000000") + red + Hex("00000000"),
         "Offset 16: the two sections hold different counts of colors"},
        {Hex("0002 0001") + red + Hex("7FFFFFFF"), "Offset 14: a name runs past the end"},
        {Hex("0001 0001 0003 0001 0000 0000 0000"),
         "Offset 4: color space 3 is none of RGB (0), HSB (1), CMYK (2), Lab (7) and grayscale "
         "(8)"},
        {Hex("0001 0001") + red + Hex("0003"), "Offset 14: the version is neither 1 nor 2"},
        {Hex("0001 0001 0008 2711 0000 0000 0000"), "Offset 4: a gray beyond 10000"},
        {Hex("0002 0001") + red + Hex("00000002 0041 0000 00"),
         "Offset 22: bytes follow the last color"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { huevora::ReadAco(c.bytes); }), c.message);
}

TEST(AcoWriting, ExactBytesBothSections)
{
    const Entries entries = {{ColorOfChannels(255, 0, 0), "Red"}, {ColorOfChannels(1, 2, 3), ""}};
    // Channels are widened by 257, so 1 becomes 0101 and 255 becomes FFFF, which the reader's
    // division by 257 undoes exactly. The same colours are written twice, first without names and
    // then with them. An empty name gets count 1 and its closing zero.
    EXPECT_EQ(huevora::WriteAco(entries),
              Hex("0001 0002 0000 FFFF 0000 0000 0000 0000 0101 0202 0303 0000"
                  "0002 0002 0000 FFFF 0000 0000 0000 00000004 0052 0065 0064 0000"
                  "0000 0101 0202 0303 0000 00000001 0000"));
    // The count field has 16 bits, so 65536 would be stored as 0. The writer must refuse such a
    // list instead of writing a wrong count.
    EXPECT_EQ(ErrorOf([] { huevora::WriteAco(Entries(65536)); }),
              "an Adobe Color Swatch file holds at most 65535 colors");
}

// ---------------------------------------------------------------- Paint.NET

TEST(PaintNetPalette, ReadsAnyCountAndNotesAlpha)
{
    // One sample gathers what the reader must put up with: a byte order mark, CRLF line ends,
    // comments, a blank line, blanks around a code, lower-case digits and a last line without an
    // end.
    const huevora::TPaletteRead read = huevora::ReadPaintNetPalette(
        "\xEF\xBB\xBF; paint.net Palette File\r\n; a comment\r\nFFFF0000\r\n\r\n  80336699 "
        "\r\nff00ff00");
    EXPECT_EQ(Listed(read.palette.entries),
              (std::vector<std::string>{"#FF0000 ", "#336699 ", "#00FF00 "}));
    // Alpha is read but not kept: 80336699 becomes #336699, and a single alpha other than FF is
    // enough to set the flag. With FF alone, as in the next check, nothing is lost and it stays
    // false.
    EXPECT_TRUE(read.alphaDropped);
    EXPECT_FALSE(huevora::ReadPaintNetPalette("FFFF0000\n").alphaDropped);
    EXPECT_EQ(ErrorOf([] { huevora::ReadPaintNetPalette("; x\nFFFF0000\nFF12345\n"); }),
              "Line 3: not a color of eight hexadecimal digits AARRGGBB");
    // Text after the eight digits is an error and is not taken as a name.
    EXPECT_EQ(ErrorOf([] { huevora::ReadPaintNetPalette("FFFF0000 Red\n"); }),
              "Line 1: not a color of eight hexadecimal digits AARRGGBB");
}

TEST(PaintNetPalette, WritesOnlyThePalettesColours)
{
    // The palette's name survives only inside a comment line and the names of the entries are
    // dropped. Each colour is written opaque, with FF in front and upper-case digits.
    EXPECT_EQ(
        huevora::WritePaintNetPalette(
            "Mine", {{ColorOfChannels(255, 0, 0), "Red"}, {ColorOfChannels(0x12, 0xAB, 0xEF), ""}}),
        "; paint.net Palette File\n; Palette: Mine\n; Colors are written as AARRGGBB, one a line\n"
        "FFFF0000\nFF12ABEF\n");
}

// ---------------------------------------------------------------- LibreOffice

TEST(LibreOfficePalette, ReadsAnyPrefixAndNames)
{
    // Prefixes are free in XML and only the namespace they are bound to counts. The first sample
    // uses the usual ones, the second uses others and declares "d" anew on each element that needs
    // it. They also differ in quotes, in the case of the digits, in empty and paired tags, and in
    // writing the ü as a reference or directly, yet must give the same entries.
    const char* const samples[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ooo:color-table xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n"
        "    xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\"\n"
        "    xmlns:ooo=\"http://openoffice.org/2004/office\">\n"
        "  <!-- a comment -->\n"
        "  <draw:color draw:name=\"Gr&#xFC;n &amp; Blau\" draw:color=\"#00ff80\"/>\n"
        "  <draw:color draw:name='Rot' draw:color='#FF0000'></draw:color>\n"
        "</ooo:color-table>\n",
        "<t:color-table xmlns:t=\"http://openoffice.org/2004/office\">"
        "<d:color xmlns:d=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" d:name=\"Grün "
        "&amp; Blau\" "
        "d:color=\"#00FF80\"/><d:color "
        "xmlns:d=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "d:name=\"Rot\" d:color=\"#ff0000\"/></t:color-table>",
    };
    for (const char* sample : samples) {
        // Detection has to resolve the namespace as well, since the root is "ooo:color-table" in
        // one sample and "t:color-table" in the other.
        EXPECT_EQ(huevora::DetectPaletteFormat(sample), PaletteFileFormat::Soc);
        EXPECT_EQ(Listed(huevora::ReadLibreOfficePalette(sample).entries),
                  (std::vector<std::string>{"#00FF80 Grün & Blau", "#FF0000 Rot"}));
    }
}

TEST(LibreOfficePalette, WritesAsLibreOfficeDoes)
{
    // The name holds each character that needs escaping inside a double-quoted attribute: &, \"
    // and <. The second entry has no name, so its code is written in place of one; reading the
    // file back would therefore give it the name "#010203".
    EXPECT_EQ(
        huevora::WriteLibreOfficePalette({{ColorOfChannels(0xAB, 0, 0xFF), "Tom & \"Jerry\" <3"},
                                          {ColorOfChannels(1, 2, 3), ""}}),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ooo:color-table xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
        "xmlns:ooo=\"http://openoffice.org/2004/office\">\n"
        "  <draw:color draw:name=\"Tom &amp; &quot;Jerry&quot; &lt;3\" draw:color=\"#ab00ff\"/>\n"
        "  <draw:color draw:name=\"#010203\" draw:color=\"#010203\"/>\n"
        "</ooo:color-table>\n");
}

// ---------------------------------------------------------------- Scribus

TEST(ScribusPalette, ReadsRgbAndCmyk)
{
    const char* sample =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<SCRIBUSCOLORS Name=\"Hausfarben\">\n"
        "<COLOR NAME=\"Rot\" RGB=\"#ff0000\" Spot=\"0\" Register=\"0\"/>\n"
        "<COLOR NAME=\"Grau 50 %\" CMYK=\"#00000080\"/>\n"
        "<COLOR NAME=\"Both\" CMYK=\"#ffffffff\" RGB=\"#336699\"/>\n"
        "</SCRIBUSCOLORS>\n";
    // Attributes the reader has no use for, such as Spot and Register, must not hinder detection
    // or reading.
    EXPECT_EQ(huevora::DetectPaletteFormat(sample), PaletteFileFormat::Scribus);
    const huevora::TPalette palette = huevora::ReadScribusPalette(sample);
    EXPECT_EQ(palette.name, "Hausfarben");
    // "#00000080" is black ink alone at 128: 255 - 128 = 127, or 7F, in each channel. "Both" shows
    // that RGB wins when the two are given, as its CMYK of full inks would be black.
    EXPECT_EQ(Listed(palette.entries),
              (std::vector<std::string>{"#FF0000 Rot", "#7F7F7F Grau 50 %", "#336699 Both"}));
}

TEST(ScribusPalette, WritesNamesAndCodes)
{
    // Codes are written in lower case, and as in the LibreOffice writer an entry without a name is
    // given its code as name.
    EXPECT_EQ(huevora::WriteScribusPalette("Mine", {{ColorOfChannels(0xAB, 0, 0xFF), "Lila"},
                                                    {ColorOfChannels(1, 2, 3), ""}}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<SCRIBUSCOLORS Name=\"Mine\">\n"
              "  <COLOR NAME=\"Lila\" RGB=\"#ab00ff\"/>\n"
              "  <COLOR NAME=\"#010203\" RGB=\"#010203\"/>\n"
              "</SCRIBUSCOLORS>\n");
}

// ---------------------------------------------------------------- Krita

TEST(KritaColorset, ReadsGroupsAndEveryModel)
{
    // The order inside an entry is free: Position stands after the colour in "Rouge" and before it
    // in "Gris". The attribute g means green in an RGB element but the gray level in a Gray one.
    const char* sample =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Colorset version=\"1.0\" readonly=\"false\" name=\"Échantillons\" columns=\"16\" "
        "rows=\"1\">\n"
        " <ColorSetEntry name=\"Rouge\" id=\"1\" spot=\"false\" bitdepth=\"U8\">\n"
        "  <RGB space=\"sRGB-elle-V2-srgbtrc.icc\" r=\"1\" g=\"0\" b=\"0\"/>\n"
        "  <Position row=\"0\" column=\"0\"/>\n"
        " </ColorSetEntry>\n"
        " <Group name=\"Neutres\" rows=\"1\">\n"
        "  <ColorSetEntry name=\"Gris\" id=\"2\" spot=\"false\" bitdepth=\"U8\">\n"
        "   <Position row=\"0\" column=\"0\"/>\n"
        "   <Gray space=\"Gray\" g=\"0.5\"/>\n"
        "  </ColorSetEntry>\n"
        "  <ColorSetEntry name=\"Cyan\" id=\"3\"><CMYK c=\"1\" m=\"0\" y=\"0\" "
        "k=\"0\"/></ColorSetEntry>\n"
        " </Group>\n"
        " <ColorSetEntry name=\"Bleu\" id=\"4\"><RGB r=\"0.2\" g=\"0.4\" "
        "b=\"0.6\"/></ColorSetEntry>\n"
        "</Colorset>\n";
    // The sample is the bare XML and not a zip archive; detection answers Kpl for it by its root
    // element.
    EXPECT_EQ(huevora::DetectPaletteFormat(sample), PaletteFileFormat::Kpl);
    const huevora::TPalette palette = huevora::ReadKritaColorset(sample);
    EXPECT_EQ(palette.name, "Échantillons");
    // Only entries inside the Group element get its name in front. "Bleu" follows the closing tag
    // and is listed without a prefix, so the reader must drop the group's name there.
    EXPECT_EQ(Listed(palette.entries),
              (std::vector<std::string>{"#FF0000 Rouge", "#808080 Neutres / Gris",
                                        "#00FFFF Neutres / Cyan", "#336699 Bleu"}));
}

TEST(KritaColorset, WritesEntriesInOrderWithoutGroups)
{
    // The id counts from 1 while the column counts from 0. Channels are written in short decimal
    // form, 51 / 255 as 0.2, and the ampersand in the second name has to be escaped.
    EXPECT_EQ(
        huevora::WriteKritaColorset("Mine", {{ColorOfChannels(255, 0, 0), "Rot"},
                                             {ColorOfChannels(51, 102, 153), "A & B"}}),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Colorset version=\"1.0\" readonly=\"false\" name=\"Mine\" comment=\"\" columns=\"16\" "
        "rows=\"1\">\n"
        " <ColorSetEntry name=\"Rot\" id=\"1\" spot=\"false\" bitdepth=\"U8\">\n"
        "  <RGB space=\"sRGB-elle-V2-srgbtrc.icc\" r=\"1\" g=\"0\" b=\"0\"/>\n"
        "  <Position row=\"0\" column=\"0\"/>\n"
        " </ColorSetEntry>\n"
        " <ColorSetEntry name=\"A &amp; B\" id=\"2\" spot=\"false\" bitdepth=\"U8\">\n"
        "  <RGB space=\"sRGB-elle-V2-srgbtrc.icc\" r=\"0.2\" g=\"0.4\" b=\"0.6\"/>\n"
        "  <Position row=\"0\" column=\"1\"/>\n"
        " </ColorSetEntry>\n"
        "</Colorset>\n");
}

// ---------------------------------------------------------------- XML safety and errors

TEST(XmlPalettes, BadXmlRefusedWithItsLine)
{
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE SCRIBUSCOLORS [\n <!ENTITY lol \"lol\">\n"
        " <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n]>\n"
        "<SCRIBUSCOLORS><COLOR NAME=\"&lol2;\" RGB=\"#000000\"/></SCRIBUSCOLORS>\n";
    const Case cases[] = {
        {laughs, "Line 2: a document type declaration is not accepted"},
        {"<SCRIBUSCOLORS>\n<COLOR NAME=\"&ext;\" RGB=\"#000000\"/>\n</SCRIBUSCOLORS>",
         "Line 2: the entity \"&ext;\" is not one of XML's five"},
        {"<SCRIBUSCOLORS>\n<COLOR NAME=\"a\" RGB=\"#000000\">\n</SCRIBUSCOLORS>",
         "Line 3: the end tag \"SCRIBUSCOLORS\" closes no open element"},
        {"<SCRIBUSCOLORS>\n<COLOR NAME=\"a\" RGB=\"#00000\"/>\n</SCRIBUSCOLORS>",
         "Line 2: the RGB is not \"#rrggbb\""},
        {"<SCRIBUSCOLORS>\n<COLOR NAME=\"a\"/>\n</SCRIBUSCOLORS>",
         "Line 2: a COLOR has neither RGB nor CMYK"},
        {"<SCRIBUSCOLORS>\n<COLOR NAME=a RGB=\"#000000\"/>\n</SCRIBUSCOLORS>",
         "Line 2: an attribute value is not quoted"},
        {"<SCRIBUSCOLORS>\n<COLOR NAME=\"\xC3\" RGB=\"#000000\"/>\n</SCRIBUSCOLORS>",
         "Line 2: bytes that are not UTF-8"},
        {"<SCRIBUSCOLORS>\n<COLOR NAME=\"a\" NAME=\"b\" RGB=\"#000000\"/></SCRIBUSCOLORS>",
         "Line 2: the attribute \"NAME\" is given twice"},
        {"<SCRIBUSCOLORS>\n</SCRIBUSCOLORS>\n<SCRIBUSCOLORS/>", "Line 3: a second root element"},
        {"<SCRIBUSCOLORS>\n<COLOR NAME=\"&#0;\" RGB=\"#000000\"/></SCRIBUSCOLORS>",
         "Line 2: a character reference to no character XML allows"},
        {"<SCRIBUSCOLORS>\n<x:COLOR NAME=\"a\" RGB=\"#000000\"/></SCRIBUSCOLORS>",
         "Line 2: the prefix \"x\" is not declared"},
        {"<SCRIBUSCOLORS>\n<!-- never closed", "Line 2: a comment is not closed"},
        {"<SCRIBUSCOLORS>\n<COLOR", "Line 2: a tag is not closed"},
        {"<color-table><color name=\"a\" color=\"#000000\"/></color-table>", "(soc)"},
        {std::string(300, '<').replace(0, 300,
                                       [] {
                                           std::string deep = "<SCRIBUSCOLORS>";
                                           for (int k = 0; k < 300; ++k)
                                               deep += "<a>";
                                           return deep;
                                       }()),
         "Line 1: elements nested deeper than 256"},
    };
    for (const Case& c : cases) {
        if (c.message == "(soc)") {
            // "color-table" outside LibreOffice's namespace is no LibreOffice palette.
            EXPECT_EQ(ErrorOf([&] { huevora::ReadLibreOfficePalette(c.text); }),
                      "Line 1: the root element is not LibreOffice's \"color-table\"");
            // The mark would not match any message of the Scribus reader, so the common check must
            // be skipped.
            continue;
        }
        // Only the first 60 characters are shown on failure, which keeps the deeply nested text
        // from flooding the output.
        EXPECT_EQ(ErrorOf([&] { huevora::ReadScribusPalette(c.text); }), c.message)
            << c.text.substr(0, 60);
    }
    // The SVG element is valid XML, so the refusal comes from its root being unknown and not from
    // the parser; no line is named.
    EXPECT_EQ(
        ErrorOf([] { huevora::ReadPaletteBytes("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"); }),
        "an XML file that is no palette of LibreOffice, Scribus or Krita");
    EXPECT_EQ(
        ErrorOf([] {
            huevora::ReadKritaColorset("<Colorset>\n<ColorSetEntry name=\"a\"/>\n</Colorset>");
        }),
        "Line 2: a ColorSetEntry holds no color");
}

// ---------------------------------------------------------------- detection

TEST(PaletteDetection, ByContentsNotSuffix)
{
    struct Case {
        std::string bytes;
        PaletteFileFormat format;
    };
    // Eight hexadecimal digits mean Paint.NET, while six, or a leading #, mean plain codes, which
    // is also the answer for an empty file. A byte order mark, and blanks or newlines before a
    // semicolon, do not mislead it. The ACO cases go through Hex because a literal would end at
    // its first zero byte. The zip signature alone gives Kpl, without a look at what follows.
    const Case cases[] = {
        {kAseSample, PaletteFileFormat::Ase},
        {Hex("0001 0000"), PaletteFileFormat::Aco},
        {Hex("0002 0000"), PaletteFileFormat::Aco},
        {"PK\x03\x04rest", PaletteFileFormat::Kpl},
        {"\xEF\xBB\xBFGIMP Palette\nName: x\n", PaletteFileFormat::Gpl},
        {"\n  ; paint.net\nFFFF0000\n", PaletteFileFormat::PaintNet},
        {"FFFF0000\n", PaletteFileFormat::PaintNet},
        {"#FF0000\n", PaletteFileFormat::Codes},
        {"FF0000\n", PaletteFileFormat::Codes},
        {"", PaletteFileFormat::Codes},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<SCRIBUSCOLORS/>", PaletteFileFormat::Scribus},
    };
    for (const Case& c : cases)
        EXPECT_EQ(huevora::DetectPaletteFormat(c.bytes), c.format) << c.bytes;
}

TEST(PaletteDetection, EveryWrittenFormatReadsBackAsItself)
{
    // Names and colours survive where the format holds them; what each holds
    // is checked against hand-worked bytes above, this checks that the
    // reader and detection agree with every writer.
    const Entries entries = {{ColorOfChannels(255, 0, 0), "Rot"},
                             {ColorOfChannels(0x12, 0x34, 0x56), "Grün"}};
    for (const PaletteFileFormat format :
         {PaletteFileFormat::Gpl, PaletteFileFormat::Ase, PaletteFileFormat::Aco,
          PaletteFileFormat::Soc, PaletteFileFormat::Scribus, PaletteFileFormat::Kpl}) {
        const std::string bytes = huevora::WritePaletteBytes(format, "Mine", entries);
        EXPECT_EQ(huevora::DetectPaletteFormat(bytes), format);
        // Whole entries are compared, names included, so this list may hold only formats that
        // store names.
        EXPECT_EQ(huevora::ReadPaletteBytes(bytes).palette.entries, entries) << int(format);
    }
    // These two return the colours but no names, so the comparison is with codes followed by an
    // empty name.
    for (const PaletteFileFormat format : {PaletteFileFormat::Codes, PaletteFileFormat::PaintNet})
        EXPECT_EQ(
            Listed(huevora::ReadPaletteBytes(huevora::WritePaletteBytes(format, "Mine", entries))
                       .palette.entries),
            (std::vector<std::string>{"#FF0000 ", "#123456 "}));
}

TEST(PaletteDetection, CapsOnSizeAndCount)
{
    // One byte over the limit is enough to be refused, and the message is about the size, not
    // about the blanks that fill the text.
    EXPECT_EQ(
        ErrorOf([] { huevora::ReadPaletteBytes(std::string(huevora::kMaxPaletteBytes + 1, ' ')); }),
        "the file is larger than any palette");
    std::string many;
    // The condition is <= so that one entry too many is written: 1000001 lines of nine bytes,
    // 9000009 bytes in all. That has to stay within kMaxPaletteBytes, or the size would be refused
    // first and the count never reached.
    for (std::size_t k = 0; k <= huevora::kMaxPaletteEntries; ++k)
        many += "FFFF0000\n";
    EXPECT_EQ(ErrorOf([&] { huevora::ReadPaletteBytes(many); }),
              "Line 1000001: more than 1000000 colors");
}

// ---------------------------------------------------------------- order

// Oklch by colorjs.io: blue L 0.452 C 0.313 h 264.1, white 1 0 0, #FF0001
// 0.62798 0.25765 29.18, #7F807F 0.5987 0.0019 (a grey), red 0.62796
// 0.25768 29.23, green 0.866 0.295 142.5, black 0 0 0, magenta 0.702 0.322
// 328.4, yellow 0.968 0.211 109.8.
const Entries kUnsorted = {
    {ColorOfChannels(0, 0, 255), "blue"},     {ColorOfChannels(255, 255, 255), "white"},
    {ColorOfChannels(255, 0, 1), "red2"},     {ColorOfChannels(127, 128, 127), "near grey"},
    {ColorOfChannels(255, 0, 0), "red"},      {ColorOfChannels(0, 255, 0), "green"},
    {ColorOfChannels(0, 0, 0), "black"},      {ColorOfChannels(255, 0, 255), "magenta"},
    {ColorOfChannels(255, 255, 0), "yellow"}, {ColorOfChannels(0, 0, 255), "blue again"},
};

std::vector<std::string> NamesInOrder(huevora::PaletteSortKey key)
{
    std::vector<std::string> names;
    // SortedOrder gives positions in the list and leaves the entries where they are, so each
    // position is looked up to get a readable name.
    for (const std::size_t k : huevora::SortedOrder(kUnsorted, key))
        names.push_back(kUnsorted[k].name);
    return names;
}

TEST(PaletteOrder, SortsByHueLightnessAndChromaKeepingTies)
{
    using Key = huevora::PaletteSortKey;
    // Greys have no useful hue and come first, from dark to light; the near grey is among them
    // although its chroma is not quite zero. The rest follow by rising hue, where red2 at 29.18
    // goes before red at 29.23. The two blues are equal and keep their order in the list.
    EXPECT_EQ(NamesInOrder(Key::Hue),
              (std::vector<std::string>{"black", "near grey", "white", "red2", "red", "yellow",
                                        "green", "blue", "blue again", "magenta"}));
    // Lightness rises, and red at 0.62796 comes just before red2 at 0.62798, the reverse of their
    // order by hue.
    EXPECT_EQ(NamesInOrder(Key::Lightness),
              (std::vector<std::string>{"black", "blue", "blue again", "near grey", "red", "red2",
                                        "magenta", "green", "yellow", "white"}));
    // Chroma falls, with the strongest colour first. White and black tie at zero, and white stays
    // ahead because it stands earlier in the list.
    EXPECT_EQ(NamesInOrder(Key::Chroma),
              (std::vector<std::string>{"magenta", "blue", "blue again", "green", "red", "red2",
                                        "yellow", "near grey", "white", "black"}));
}

TEST(PaletteOrder, DuplicatesAfterTheFirst)
{
    // Only the colour decides, as "blue" and "blue again" differ in name. red2 is no duplicate of
    // red, though they are one step apart in a single channel.
    EXPECT_EQ(huevora::DuplicatePositions(kUnsorted), std::vector<std::size_t>{9});
    const Entries three = {{1, "a"}, {1, "b"}, {2, ""}, {1, "c"}, {2, "d"}};
    // Positions 1 and 3 repeat the colour at 0, and 4 repeats the one at 2. The first of each
    // colour is left out, so removing the listed positions keeps one of each; they come in rising
    // order.
    EXPECT_EQ(huevora::DuplicatePositions(three), (std::vector<std::size_t>{1, 3, 4}));
    EXPECT_TRUE(huevora::DuplicatePositions({}).empty());
}

}  // namespace
