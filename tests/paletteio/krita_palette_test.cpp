// Krita's .kpl: the zip read whole or refused, a zip bomb stopped while it
// inflates, and the written zip as Krita expects it (mimetype first and
// stored, colorset.xml beside it), looked at through libzip directly.
#include <zip.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <huevora/palette_io.h>

namespace {

using huevora::EPaletteError;
using huevora::TPaletteEntry;

// Serves both ways: as input for Zip() and as what Unzip() found. `stored` means kept without
// compression; left out, the member is deflated.
struct Member {
    std::string name;
    std::string bytes;
    bool stored = false;
};

// A zip of the members, built by libzip in memory.
std::string Zip(const std::vector<Member>& members)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    // zip_close() drops the archive's reference to the target. This extra one keeps the buffer
    // alive so that the finished zip can be read out of it.
    zip_source_keep(target);
    for (const Member& member : members) {
        // The final 0 leaves the bytes owned by the caller. libzip reads them only in zip_close(),
        // so `members` must stay unchanged until then.
        zip_source_t* source =
            zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, member.name.c_str(), source, 0);
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 member.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
    }
    // Compresses the members and writes the archive into the target; before this call there is no
    // zip to read.
    EXPECT_EQ(zip_close(archive), 0);
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_source_stat(target, &stat);
    zip_source_open(target);
    std::string bytes(std::size_t(stat.size), '\0');
    zip_source_read(target, bytes.data(), bytes.size());
    zip_source_close(target);
    // Gives back the reference kept above, which frees the buffer.
    zip_source_free(target);
    return bytes;
}

// The members of a zip, in the order of its directory.
std::vector<Member> Unzip(const std::string& zip)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
    // ZIP_CHECKCONS adds libzip's stricter consistency checks, so a zip whose headers and
    // directory disagree fails here. The caller then gets an empty list besides the failed
    // expectation.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(archive, nullptr);
    std::vector<Member> members;
    if (!archive)
        return members;
    for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0); ++k) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(k), 0, &stat);
        // The name belongs to the archive and is copied here, before zip_discard() ends its life.
        // The buffer gets the uncompressed size, which zip_fread() then fills.
        Member member{stat.name, std::string(std::size_t(stat.size), '\0'),
                      stat.comp_method == ZIP_CM_STORE};
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(k), 0);
        zip_fread(file, member.bytes.data(), member.bytes.size());
        zip_fclose(file);
        members.push_back(std::move(member));
    }
    zip_discard(archive);
    return members;
}

// Turns the outcome into a comparable text: the refusal's message, or a marker when the file was
// read. An exception of another type is not caught and fails the test.
std::string ErrorOf(const std::string& bytes)
{
    try {
        huevora::ReadPaletteFile(bytes);
    } catch (const EPaletteError& error) {
        return error.what();
    }
    return "(no error)";
}

// One entry directly in the set and one in a group, to cover both places. Channels are fractions
// of 1: 0.8 * 255 = 204 and 0.6 * 255 = 153.
const std::string kColorset =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Colorset version=\"1.0\" name=\"Farben\" columns=\"16\">\n"
    " <ColorSetEntry name=\"Grün\" id=\"1\"><RGB r=\"0\" g=\"1\" b=\"0\"/></ColorSetEntry>\n"
    " <Group name=\"Haut\"><ColorSetEntry name=\"Hell\"><RGB r=\"1\" g=\"0.8\" "
    "b=\"0.6\"/></ColorSetEntry></Group>\n"
    "</Colorset>\n";

// The second zip has no mimetype but an additional file, and must read the same. A group's name
// goes in front of its entry's, as in "Haut / Hell".
TEST(KritaPalette, ReadsTheZipsColorset)
{
    for (const std::vector<Member>& members :
         {std::vector<Member>{{"mimetype", "application/x-krita-palette", true},
                              {"colorset.xml", kColorset}},
          std::vector<Member>{{"profiles.xml", "<Profiles/>"}, {"colorset.xml", kColorset}}}) {
        const huevora::TPaletteRead read = huevora::ReadPaletteFile(Zip(members));
        EXPECT_EQ(read.palette.name, "Farben");
        EXPECT_EQ(
            read.palette.entries,
            (std::vector<TPaletteEntry>{{huevora::ColorOfChannels(0, 255, 0), "Grün"},
                                        {huevora::ColorOfChannels(255, 204, 153), "Haut / Hell"}}));
    }
}

TEST(KritaPalette, BrokenZipsRefusedWithTheirReason)
{
    std::string truncated =
        Zip({{"mimetype", "application/x-krita-palette", true}, {"colorset.xml", kColorset}});
    // A zip's directory stands at its end, so cutting off the second half removes it.
    truncated.resize(truncated.size() / 2);
    // A zip bomb: 65 MiB of blanks inflate from a few dozen kilobytes.
    const std::string bomb =
        Zip({{"colorset.xml", "<Colorset>" + std::string(65 * 1024 * 1024, ' ') + "</Colorset>"}});
    // Makes sure the bomb is small as a file, so that its refusal comes from the inflated size: 65
    // MiB, just over the limit of 64.
    ASSERT_LT(bomb.size(), 1024u * 1024u);
    std::string corrupt = Zip({{"colorset.xml", kColorset + std::string(4000, ' ')}});
    // XOR with a nonzero value is certain to change the byte.
    corrupt[corrupt.size() / 3] ^= 0x55;
    struct Case {
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {Zip({{"mimetype", "application/x-krita-palette", true}, {"palette.xml", kColorset}}),
         "the zip holds no colorset.xml"},
        {Zip({{"mimetype", "application/zip", true}, {"colorset.xml", kColorset}}),
         "the zip's mimetype is not application/x-krita-palette"},
        {bomb, "colorset.xml inflates to more than 64 MiB"},
        {Zip({{"colorset.xml",
               "<Colorset>\n<ColorSetEntry name=\"a\"><RGB r=\"x\" g=\"0\" b=\"0\"/>"
               "</ColorSetEntry></Colorset>"}}),
         "colorset.xml: Line 2: the r of \"RGB\" is not a number"},
        {Zip({{"colorset.xml", "<!DOCTYPE Colorset [<!ENTITY a \"b\">]><Colorset/>"}}),
         "colorset.xml: Line 1: a document type declaration is not accepted"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.bytes), c.message);
    // Thousands of empty files are refused before libzip keeps a record of each.
    std::vector<Member> many{{"colorset.xml", kColorset}};
    // With the colorset this makes 1002 files, over the limit of 1000. The numbers give each file
    // a name of its own, since zip_file_add() refuses a name already present.
    for (int k = 0; k < 1001; ++k)
        many.push_back({std::to_string(k), ""});
    EXPECT_EQ(ErrorOf(Zip(many)), "the zip holds more than 1000 files, which no palette needs");
    // libzip's own words for a zip it cannot read; what matters is that it is refused.
    EXPECT_TRUE(ErrorOf(truncated).starts_with("the zip cannot be read: ")) << ErrorOf(truncated);
    // Only the refusal is checked: the marker would mean that the damaged zip was read.
    EXPECT_NE(ErrorOf(corrupt), "(no error)");
}

TEST(KritaPalette, WrittenAsKritaExpects)
{
    // The second colour gives fractions that come out even, 51 / 255 = 0.2 and 102 / 255 = 0.4,
    // and its empty name must be written and read back too.
    const std::vector<TPaletteEntry> entries = {{huevora::ColorOfChannels(255, 0, 0), "Rot"},
                                                {huevora::ColorOfChannels(0, 51, 102), ""}};
    const std::string zip =
        huevora::WritePaletteFile(huevora::PaletteFileFormat::Kpl, "Mine", entries);
    // The mimetype is the first local file, stored, so that it can be found
    // by its position alone.
    ASSERT_GT(zip.size(), 30u + 8u);
    EXPECT_EQ(zip.substr(0, 4), "PK\x03\x04");
    // A local file header has 30 fixed bytes, followed directly by the name, here 8 characters
    // long. The size check above keeps substr() from throwing on a shorter result.
    EXPECT_EQ(zip.substr(30, 8), "mimetype");
    const std::vector<Member> members = Unzip(zip);
    // Stops the test before the indexing below, also when Unzip() could not open the zip and
    // returned nothing.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, "mimetype");
    EXPECT_TRUE(members[0].stored);
    EXPECT_EQ(members[0].bytes, "application/x-krita-palette");
    EXPECT_EQ(members[1].name, "colorset.xml");
    // Ids count from 1, but rows and columns from 0. Two entries fit in the first row of 16
    // columns, hence rows="1".
    EXPECT_EQ(
        members[1].bytes,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Colorset version=\"1.0\" readonly=\"false\" name=\"Mine\" comment=\"\" columns=\"16\" "
        "rows=\"1\">\n"
        " <ColorSetEntry name=\"Rot\" id=\"1\" spot=\"false\" bitdepth=\"U8\">\n"
        "  <RGB space=\"sRGB-elle-V2-srgbtrc.icc\" r=\"1\" g=\"0\" b=\"0\"/>\n"
        "  <Position row=\"0\" column=\"0\"/>\n"
        " </ColorSetEntry>\n"
        " <ColorSetEntry name=\"\" id=\"2\" spot=\"false\" bitdepth=\"U8\">\n"
        "  <RGB space=\"sRGB-elle-V2-srgbtrc.icc\" r=\"0\" g=\"0.2\" b=\"0.4\"/>\n"
        "  <Position row=\"0\" column=\"1\"/>\n"
        " </ColorSetEntry>\n"
        "</Colorset>\n");
    // The same palette gives the same bytes: the members carry a fixed date.
    EXPECT_EQ(huevora::WritePaletteFile(huevora::PaletteFileFormat::Kpl, "Mine", entries), zip);
    // The round trip must restore the exact channels from the fractions, for example 0.2 * 255 =
    // 51.
    EXPECT_EQ(huevora::ReadPaletteFile(zip).palette.entries, entries);
}

}  // namespace
