/*
 * Reads and writes the swatch files ASE and ACO, whose numbers are big-endian. The readers move a
 * Cursor forward through the bytes, and it checks the space left before each read, so fields must
 * be asked for in file order. AseColour and AcoColour turn one stored color into a TColor,
 * whatever its color model. Errors found while parsing carry an offset in the file, and no partly
 * read palette is returned. The writers append to a string through PutU16 and PutU32 and store
 * every color as RGB.
 */
#include "huevora/palette_adobe.h"

#include "huevora/palette_models.h"

#include "palette_shared.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace huevora {

namespace {

// Big-endian reads that never pass the end of their bytes.
class Cursor {
public:
    // `base`: where the bytes start in the file, for the messages.
    explicit Cursor(std::string_view bytes, std::size_t base = 0) : bytes_(bytes), base_(base) {}

    std::size_t Offset() const { return base_ + offset_; }
    // The subtraction cannot wrap: offset_ moves only after Need has found enough bytes.
    std::size_t Left() const { return bytes_.size() - offset_; }

    void Need(std::size_t count, std::string_view what) const
    {
        // Tested before anything is read, so the offset in the message is where the field that
        // does not fit begins.
        if (Left() < count)
            throw OffsetError(Offset(), "the file ends inside " + std::string(what));
    }

    std::uint16_t U16(std::string_view what)
    {
        Need(2, what);
        const std::uint16_t value = std::uint16_t(Byte(0) << 8 | Byte(1));
        offset_ += 2;
        return value;
    }

    std::uint32_t U32(std::string_view what)
    {
        Need(4, what);
        const std::uint32_t value = std::uint32_t(Byte(0)) << 24 | std::uint32_t(Byte(1)) << 16 |
                                    std::uint32_t(Byte(2)) << 8 | Byte(3);
        offset_ += 4;
        return value;
    }

    // The 32 bits are taken as a float as they stand, so a NaN or an infinity gets through here
    // and is left to the color conversion.
    double F32(std::string_view what) { return std::bit_cast<float>(U32(what)); }

    std::string_view Take(std::size_t count, std::string_view what)
    {
        Need(count, what);
        const std::string_view part = bytes_.substr(offset_, count);
        offset_ += count;
        return part;
    }

    // `units` UTF-16BE code units, the last of them a zero that ends the text.
    std::string Name(std::size_t units, std::string_view what)
    {
        // Kept before reading, since the message about a zero inside the name should point to the
        // start of the name.
        const std::size_t start = Offset();
        // Checking the whole name at once stops a false count before the loop builds any text.
        Need(2 * units, what);
        std::u16string text;
        for (std::size_t k = 0; k < units; ++k)
            text += static_cast<char16_t>(U16(what));
        // Only a last zero is taken off; a name without one keeps all its units, and a count of 0
        // gives an empty name.
        if (!text.empty() && text.back() == 0)
            text.pop_back();
        if (text.find(char16_t(0)) != std::u16string::npos)
            throw OffsetError(start, std::string(what) + " holds a zero character");
        return Utf8OfUtf16(text);
    }

private:
    // Does no check of its own: Need must come first. The cast to unsigned char prevents sign
    // extension, by which a low byte of 0xC0 would become 0xFFFFFFC0 and overwrite the high byte
    // in U16.
    unsigned Byte(std::size_t k) const { return static_cast<unsigned char>(bytes_[offset_ + k]); }

    // A view, not a copy: the file's bytes must outlive the cursor and the parts Take returns.
    std::string_view bytes_;
    std::size_t base_ = 0;
    std::size_t offset_ = 0;
};

void PutU16(std::uint16_t value, std::string& out)
{
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value & 0xFF);
}

void PutU32(std::uint32_t value, std::string& out)
{
    PutU16(std::uint16_t(value >> 16), out);
    PutU16(std::uint16_t(value & 0xFFFF), out);
}

// Adds the closing zero itself, so the count written before the text must be size() + 1.
void PutUnits(const std::u16string& units, std::string& out)
{
    for (const char16_t unit : units)
        PutU16(unit, out);
    PutU16(0, out);
}

// Unwraps a converted color; an empty result becomes an error at `offset`, the place where the
// color starts.
TColor Checked(std::optional<TColor> colour, std::size_t offset)
{
    if (!colour)
        throw OffsetError(offset, "a channel is not a number");
    return *colour;
}

// ---------------------------------------------------------------- ASE

constexpr std::uint16_t kGroupStart = 0xC001;
constexpr std::uint16_t kGroupEnd = 0xC002;
constexpr std::uint16_t kColourEntry = 0x0001;
constexpr std::size_t kBlockHead = 6;  // type and length

TColor AseColour(Cursor& block, std::string_view model, std::size_t at)
{
    const auto channel = [&block] { return block.F32("a color's channels"); };
    if (model == "RGB ") {
        // Separate variables fix the order of the reads. As arguments of one call they could be
        // evaluated in any order and the channels would be swapped.
        const double r = channel(), g = channel(), b = channel();
        return Checked(ColourOfUnitRgb(r, g, b), at);
    }
    if (model == "Gray")
        return Checked(ColourOfGray(channel()), at);
    if (model == "CMYK") {
        const double c = channel(), m = channel(), y = channel(), k = channel();
        return Checked(ColourOfCmyk(c, m, y, k), at);
    }
    if (model == "LAB ") {
        const double L = channel(), a = channel(), b = channel();
        // L is stored as a fraction, so 0.5 becomes 50; a and b are passed on unscaled.
        return Checked(ColourOfLab(100 * L, a, b), at);
    }
    throw OffsetError(at, "the color model is none of \"RGB \", \"Gray\", \"CMYK\" and \"LAB \"");
}

// ---------------------------------------------------------------- ACO

constexpr std::size_t kAcoColour = 10;

// Reads a whole record of kAcoColour bytes, the color space and four words, even where the space
// uses fewer words, so that the cursor stands at the next field afterwards.
TColor AcoColour(Cursor& in)
{
    const std::size_t at = in.Offset();
    const std::uint16_t space = in.U16("a color");
    std::uint16_t w[4];
    for (std::uint16_t& value : w)
        value = in.U16("a color");
    switch (space) {
    case 0: return ColorOfChannels(ChannelOf16(w[0]), ChannelOf16(w[1]), ChannelOf16(w[2]));
    case 1: return ColourOfHsb16(w[0], w[1], w[2]);
    case 2: return ColourOfCmyk16(w[0], w[1], w[2], w[3]);
    case 7:
        // Hundredths, with a and b signed: the word 0xEC78 is 60536 unsigned but -5000 as int16_t,
        // so it means -50.
        return Checked(
            ColourOfLab(w[0] / 100.0, std::int16_t(w[1]) / 100.0, std::int16_t(w[2]) / 100.0), at);
    case 8:
        // Beyond 10000 the subtraction below would go negative. Within the range it turns the
        // scale round: 0 gives 1, 2500 gives 0.75 and 10000 gives 0.
        if (w[0] > 10000)
            throw OffsetError(at, "a gray beyond 10000");
        return Checked(ColourOfGray(1 - w[0] / 10000.0), at);
    default:
        throw OffsetError(at,
                          "color space " + std::to_string(space) +
                              " is none of RGB (0), HSB (1), CMYK (2), Lab (7) and grayscale (8)");
    }
}

// Reads a count and refuses one the file has no room for; `least` is the fewest bytes one entry
// can take. With 10 bytes each, 3 colors need 30 bytes after the count.
std::size_t AcoCount(Cursor& in, std::size_t least)
{
    const std::size_t at = in.Offset();
    const std::size_t count = in.U16("the count of colors");
    if (count * least > in.Left())
        throw OffsetError(
            at, "the file says it holds " + std::to_string(count) + " colors but ends before them");
    return count;
}

}  // namespace

TPalette ReadAse(std::string_view bytes)
{
    if (bytes.size() > kMaxPaletteBytes)
        throw EPaletteError("the file is larger than any palette");
    Cursor in(bytes);
    if (in.Take(4, "the signature") != "ASEF")
        throw OffsetError(0, "the file does not start with \"ASEF\"");
    if (in.U16("the version") != 1)
        throw OffsetError(4, "the version is not 1");
    // The second half of the version must be present, but any value is accepted.
    in.U16("the version");
    const std::size_t countAt = in.Offset();
    const std::uint32_t count = in.U32("the count of blocks");
    // Each block has at least its head of 6 bytes, so 60 bytes left allow 10 blocks. Dividing
    // avoids a product that could overflow a 32-bit size_t.
    if (count > in.Left() / kBlockHead)
        throw OffsetError(countAt, "the file says it holds " + std::to_string(count) +
                                       " blocks but has room for only " +
                                       std::to_string(in.Left() / kBlockHead));
    TPalette palette;
    // Optional rather than an empty string, so that a group without a name still counts as open.
    std::optional<std::string> group;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::size_t at = in.Offset();
        const std::uint16_t type = in.U16("a block");
        const std::uint32_t length = in.U32("a block");
        if (length > in.Left())
            throw OffsetError(at,
                              "a block of " + std::to_string(length) + " bytes runs past the end");
        // The block gets a cursor of its own, so its fields cannot run into the next block, while
        // `in` already stands behind it. The base keeps offsets in messages relative to the file.
        Cursor block(in.Take(length, "a block"), at + kBlockHead);
        // Handled before the name is read, since a group's end needs no name; its content is
        // skipped.
        if (type == kGroupEnd) {
            if (!group)
                throw OffsetError(at, "a group ends that did not start");
            group.reset();
            continue;
        }
        if (type != kGroupStart && type != kColourEntry)
            throw OffsetError(at, "a block of unknown type");
        const std::size_t units = block.U16("a name");
        std::string name = block.Name(units, "a name");
        if (type == kGroupStart) {
            if (group)
                throw OffsetError(at, "a group starts inside another");
            group = std::move(name);
            continue;
        }
        const std::string_view model = block.Take(4, "a color's model");
        // Take has already moved past the model, so 4 is subtracted to make messages point to its
        // first byte.
        const TColor colour = AseColour(block, model, block.Offset() - 4);
        block.U16("a color's type");
        if (palette.entries.size() == kMaxPaletteEntries)
            throw OffsetError(at, TooManyColours());
        // The palette has no groups, so the group goes into the name: "Dawn" in the group "Sky"
        // becomes "Sky / Dawn".
        palette.entries.push_back({colour, group ? *group + " / " + name : std::move(name)});
    }
    if (in.Left() != 0)
        throw OffsetError(in.Offset(), "bytes follow the last block");
    return palette;
}

std::string WriteAse(const std::vector<TPaletteEntry>& entries)
{
    std::string out = "ASEF";
    PutU16(1, out);
    PutU16(0, out);
    PutU32(std::uint32_t(entries.size()), out);
    for (const TPaletteEntry& entry : entries) {
        // At most 65534 units, so that the count with the closing zero still fits 16 bits.
        const std::u16string name = Utf16OfUtf8(entry.name, 65534);
        PutU16(kColourEntry, out);
        // The bytes after this field: count, name with its zero, model, three floats and type. For
        // "Red" that is 2 + 8 + 4 + 12 + 2 = 28. ReadAse finds the next block by this length, so
        // it must change with the fields below.
        PutU32(std::uint32_t(2 + 2 * (name.size() + 1) + 4 + 3 * 4 + 2), out);
        PutU16(std::uint16_t(name.size() + 1), out);
        PutUnits(name, out);
        out += "RGB ";
        for (const int channel : {RedOf(entry.colour), GreenOf(entry.colour), BlueOf(entry.colour)})
            PutU32(std::bit_cast<std::uint32_t>(float(channel / 255.0)), out);
        PutU16(2, out);  // a normal swatch, neither global nor spot
    }
    return out;
}

// Accepts a version 1 section of bare colors, a version 2 section of colors with names, or the
// first followed by the second.
TPalette ReadAco(std::string_view bytes)
{
    if (bytes.size() > kMaxPaletteBytes)
        throw EPaletteError("the file is larger than any palette");
    Cursor in(bytes);
    TPalette palette;
    std::uint16_t version = in.U16("the version");
    std::size_t versionOneCount = 0;
    if (version == 1) {
        versionOneCount = AcoCount(in, kAcoColour);
        for (std::size_t k = 0; k < versionOneCount; ++k)
            palette.entries.push_back({AcoColour(in), {}});
        // A file that ends after the first section is complete; its colors have empty names.
        if (in.Left() == 0)
            return palette;
        version = in.U16("the version");
    }
    if (version != 2)
        throw OffsetError(in.Offset() - 2, "the version is neither 1 nor 2");
    const std::size_t countAt = in.Offset();
    // The smallest named entry is a color and the 32-bit length of its name, 14 bytes.
    const std::size_t count = AcoCount(in, kAcoColour + 4);
    if (!palette.entries.empty() && count != versionOneCount)
        throw OffsetError(countAt, "the two sections hold different counts of colors");
    // The second section repeats the colors with their names; without clearing, each would be in
    // the palette twice.
    palette.entries.clear();
    for (std::size_t k = 0; k < count; ++k) {
        TColor colour = AcoColour(in);
        const std::size_t nameAt = in.Offset();
        const std::uint32_t units = in.U32("a name");
        // A unit takes two bytes. Testing by division keeps the doubling in Name from overflowing
        // where size_t has 32 bits.
        if (units > in.Left() / 2)
            throw OffsetError(nameAt, "a name runs past the end");
        palette.entries.push_back({colour, in.Name(units, "a name")});
    }
    if (in.Left() != 0)
        throw OffsetError(in.Offset(), "bytes follow the last color");
    return palette;
}

std::string WriteAco(const std::vector<TPaletteEntry>& entries)
{
    // Both sections store their count in 16 bits, and a larger one would be cut to a wrong number.
    if (entries.size() > 65535)
        throw EPaletteError("an Adobe Color Swatch file holds at most 65535 colors");
    std::string out;
    // One record of kAcoColour bytes: space 0 for RGB, three channels and a fourth word that RGB
    // does not use. Multiplying by 257 repeats the byte, so 128 (0x80) becomes 0x8080 and 255
    // becomes exactly 65535.
    const auto colour = [&out](TColor value) {
        PutU16(0, out);
        for (const int channel : {RedOf(value), GreenOf(value), BlueOf(value)})
            PutU16(std::uint16_t(channel * 257), out);
        PutU16(0, out);
    };
    PutU16(1, out);
    PutU16(std::uint16_t(entries.size()), out);
    for (const TPaletteEntry& entry : entries)
        colour(entry.colour);
    // The same colors again in the same order, now with names; ReadAco refuses the file if the two
    // counts differ.
    PutU16(2, out);
    PutU16(std::uint16_t(entries.size()), out);
    for (const TPaletteEntry& entry : entries) {
        colour(entry.colour);
        const std::u16string name = Utf16OfUtf8(entry.name, 65534);
        // Unlike in ASE the count has 32 bits here, but it includes the closing zero as well: 4
        // for "Red".
        PutU32(std::uint32_t(name.size() + 1), out);
        PutUnits(name, out);
    }
    return out;
}

}  // namespace huevora
