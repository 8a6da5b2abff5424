// huevora-scheme's palette files: -f ase and the other palette formats write
// one file of every scheme, and --palette-in reads the input colours from a
// palette of any format. The expected bytes are worked out by hand from the
// scheme of #336699 (README's example) and each format's layout.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool_process.h"

namespace {

using huevora::test::RunTool;
using huevora::test::ToolResult;
using huevora::test::ToolRun;

// Turns pairs of hex digits into bytes; spaces may stand anywhere, so a layout can be grouped by
// field: "0001 0006" gives the four bytes 00 01 00 06. Nothing is checked, so the text must hold
// hex digits and spaces alone, with an even number of digits: a last odd digit would be dropped.
std::string Hex(std::string_view pairs)
{
    std::string bytes;
    // -1 means no first digit is waiting; 0 could not mark that, being a digit itself.
    int high = -1;
    for (const char c : pairs) {
        if (c == ' ')
            continue;
        // The | 0x20 folds upper case into lower: 'F' (0x46) becomes 'f' (0x66), and 5 + 10 gives
        // 15.
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            bytes += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    return bytes;
}

// Gives each test an empty folder of its own and takes it away afterwards, so tests may reuse file
// names and leave nothing behind.
class PaletteTool : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("huevora-palette-tool-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = dir_ / name;
        // The stream is a temporary, destroyed at the end of this statement: the file is flushed
        // and closed before its path is handed to the tool.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(PaletteTool, WritesTheSchemesAsOneScribusFile)
{
    // The bad code is argument 4 because the option and its value are counted too. It costs a
    // complaint and exit status 1, yet the file of the good code is still written whole.
    const ToolResult result =
        RunTool({.args = {"-f", "scribus", "#336699", "zz"}, .outputThroughPipe = true});
    EXPECT_EQ(result.out,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<SCRIBUSCOLORS Name=\"Huevora scheme\">\n"
              "  <COLOR NAME=\"#336699 primary\" RGB=\"#336699\"/>\n"
              "  <COLOR NAME=\"#4D99E6 shade\" RGB=\"#4d99e6\"/>\n"
              "  <COLOR NAME=\"#998832 companion 1\" RGB=\"#998832\"/>\n"
              "  <COLOR NAME=\"#E6B34D companion 2\" RGB=\"#e6b34d\"/>\n"
              "  <COLOR NAME=\"#666666 contrast grey\" RGB=\"#666666\"/>\n"
              "  <COLOR NAME=\"#999999 equal grey\" RGB=\"#999999\"/>\n"
              "</SCRIBUSCOLORS>\n");
    EXPECT_EQ(result.err, "huevora-scheme: argument 4: 'zz' is not a valid HTML hex color code.\n");
    EXPECT_EQ(result.exitCode, 1);
}

TEST_F(PaletteTool, AcoFromStandardInputToAFile)
{
    // The tool knows nothing of this path: outputPath is where its standard output goes, so the
    // test reads the bytes back from the file and not from the result.
    const std::string out = (dir_ / "out.aco").string();
    const ToolResult result =
        RunTool({.args = {"-f", "aco"}, .input = "#336699\n", .outputPath = out});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::ifstream file(out, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // Version 1: six RGB colours of 257 v a channel; the first #336699.
    ASSERT_GE(bytes.size(), 4u + 60u);
    // Four bytes of header (version, count) and ten of the first colour: the colour space, three
    // channels and an unused fourth. 0x33 is 51, and 51 * 257 is 13107, or 0x3333. The whole first
    // version takes 4 + 6 * 10 = 64 bytes, which is where the second one starts.
    EXPECT_EQ(bytes.substr(0, 14), Hex("0001 0006 0000 3333 6666 9999 0000"));
    // Version 2 repeats them with names: "#336699 primary" is 15 units and the zero.
    EXPECT_EQ(bytes.substr(64, 4 + 10 + 4 + 4),
              Hex("0002 0006 0000 3333 6666 9999 0000 00000010 0023 0033"));
}

TEST_F(PaletteTool, BinaryFormatsNeverToATerminal)
{
    // Refusal is a usage error, status 2, and the empty output shows that no byte of the file came
    // out before it. The usage text follows the message, hence starts_with.
    for (const char* format : {"ase", "aco", "kpl"}) {
        const ToolResult result =
            RunTool({.args = {"-f", format, "#336699"}, .outputToTerminal = true});
        EXPECT_EQ(result.exitCode, 2) << format;
        EXPECT_EQ(result.out, "") << format;
        EXPECT_TRUE(
            result.err.starts_with("huevora-scheme: ase, aco and kpl files are binary and not "
                                   "written to a terminal; send standard output to a file or a "
                                   "pipe\nUsage: huevora-scheme"))
            << result.err;
    }
    // The text formats are fine on a terminal.
    EXPECT_EQ(RunTool({.args = {"-f", "paintnet", "#336699"}, .outputToTerminal = true}).exitCode,
              0);
}

TEST_F(PaletteTool, PaletteInGivesTheInputColours)
{
    // An ACO written by hand: version 1, two RGB colours.
    const std::string aco =
        Write("two.aco", Hex("0001 0002 0000 3333 6666 9999 0000 0000 FFFF 0000 0000 0000"));
    // This run joins the option to its value with '=', the one below passes them as two arguments;
    // both spellings must work.
    ToolResult result = RunTool({.args = {"--palette-in=" + aco}, .outputThroughPipe = true});
    EXPECT_EQ(result.out,
              "#336699 #4D99E6 #998832 #E6B34D #666666 #999999\n"
              "#FF0000 #B30000 #FF5500 #B33B00 #000000 #FFFFFF\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);

    // Two colours that are not opaque: one notice for the file.
    const std::string paintNet = Write("alpha.txt", "; x\n80336699\n00FF0000\n");
    // The first pair of digits is the alpha: 80336699 is read as #336699, and even the fully
    // transparent 00FF0000 as #FF0000. The notice goes to standard error and leaves the status at
    // 0.
    result = RunTool({.args = {"--palette-in", paintNet}, .outputThroughPipe = true});
    EXPECT_EQ(result.out,
              "#336699 #4D99E6 #998832 #E6B34D #666666 #999999\n"
              "#FF0000 #B30000 #FF5500 #B33B00 #000000 #FFFFFF\n");
    EXPECT_EQ(result.err, "huevora-scheme: " + paintNet +
                              ": colors that are not opaque are read without their alpha.\n");
    EXPECT_EQ(result.exitCode, 0);
}

TEST_F(PaletteTool, PaletteInReadsJsonAndStyleSheets)
{
    // Both files below spell the same two colours in different notations, so one expected text
    // serves both: rgb(51 102 153) is #336699, and red and hsl(0 100% 50%) are #FF0000.
    const std::string schemes =
        "#336699 #4D99E6 #998832 #E6B34D #666666 #999999\n"
        "#FF0000 #B30000 #FF5500 #B33B00 #000000 #FFFFFF\n";
    const std::string json = Write(
        "two.json", "{\"colors\": [{\"code\": \"rgb(51 102 153)\", \"name\": \"a\"}, \"red\"]}\n");
    ToolResult result = RunTool({.args = {"--palette-in=" + json}, .outputThroughPipe = true});
    EXPECT_EQ(result.out, schemes);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);

    // A custom property of no colour: one notice, the colours still read.
    const std::string css =
        Write("two.css", ":root {\n  --a: #336699;\n  --gap: 4px;\n  --b: hsl(0 100% 50%);\n}\n");
    result = RunTool({.args = {"--palette-in", css}, .outputThroughPipe = true});
    EXPECT_EQ(result.out, schemes);
    EXPECT_EQ(result.err, "huevora-scheme: " + css +
                              ": 1 custom property that holds no color was skipped, on line 3.\n");
    EXPECT_EQ(result.exitCode, 0);
}

TEST_F(PaletteTool, BadPaletteInIsOneMessageAndExitOne)
{
    // The reason is what follows the path in the complaint, without the line's end.
    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"short.aco", Hex("0001 0005 0000 3333 6666 9999 0000"),
         "Offset 2: the file says it holds 5 colors but ends before them."},
        {"bad.gpl", "GIMP Palette\n300 0 0 Red\n",
         "Line 2: not three numbers from 0 to 255 and a name."},
        {"other.xml", "<svg/>", "an XML file that is no palette of LibreOffice, Scribus or Krita."},
        {"cut.json", "{\"colors\":[\"red\"",
         "Line 1, column 17: the file ends where ',' or ']' was expected."},
        {"cut.css", ":root {\n  --a: red;\n",
         "Line 1, column 7: the block opened here is not closed."},
        {"spacing.css", ":root { --gap: 4px; }\n", "no custom property of the file holds a color."},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        const ToolResult result =
            RunTool({.args = {"--palette-in=" + path}, .outputThroughPipe = true});
        // Nothing is printed even where a good colour comes before the fault, as red does in
        // cut.json and cut.css: a palette is taken whole or not at all.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "huevora-scheme: " + path + ": " + c.reason + "\n");
        EXPECT_EQ(result.exitCode, 1);
    }
    // A file that cannot be opened is reported in the same form, with the system's own words as
    // the reason.
    const ToolResult missing = RunTool(
        {.args = {"--palette-in=" + (dir_ / "none.gpl").string()}, .outputThroughPipe = true});
    EXPECT_EQ(missing.err,
              "huevora-scheme: " + (dir_ / "none.gpl").string() + ": No such file or directory.\n");
    EXPECT_EQ(missing.exitCode, 1);
}

}  // namespace
