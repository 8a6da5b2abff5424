#include "UserModel.h"

namespace randomrun {

QString Describe(TColor c)
{
    return QStringLiteral("%1 (%2, %3, %4)")
        .arg(CodeOf(c))
        .arg(huevora::RedOf(c))
        .arg(huevora::GreenOf(c))
        .arg(huevora::BlueOf(c));
}

namespace {

int HexValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    return -1;
}

// The text as a complaint quotes it. Of the characters typed here only the
// zero-width joiner is invisible: it is shown as its UTF-8 bytes.
QString Quoted(QString text)
{
    return text.replace(QChar(0x200D), QStringLiteral("\\xE2\\x80\\x8D"));
}

}  // namespace

// The text's characters as code points.
std::vector<char32_t> CodePoints(const QString& text)
{
    std::vector<char32_t> points;
    for (const uint c : text.toUcs4())
        points.push_back(char32_t(c));
    return points;
}

QString FromCodePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

TypedOutcome ExpectedOutcome(const QString& typed)
{
    // The program reads the text as UTF-8, one character per code point.
    const QString text = QString::fromUtf8(typed.toUtf8());
    const std::vector<char32_t> chars = CodePoints(text);
    const auto one = [&](std::size_t i) { return FromCodePoint(chars[i]); };
    std::array<std::pair<std::size_t, std::size_t>, 3> pairs{};
    switch (chars.size()) {
    case 7: pairs = {{{1, 2}, {3, 4}, {5, 6}}}; break;
    case 6: pairs = {{{0, 1}, {2, 3}, {4, 5}}}; break;
    case 4: pairs = {{{1, 1}, {2, 2}, {3, 3}}}; break;
    case 3: pairs = {{{0, 0}, {1, 1}, {2, 2}}}; break;
    default:
        return {std::nullopt, QLatin1Char('\'') + Quoted(text) +
                                  QStringLiteral("' is not a valid HTML hex color code.")};
    }
    std::array<int, 3> rgb{};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto [first, second] = pairs[k];
        const int high = HexValue(chars[first]);
        const int low = HexValue(chars[second]);
        if (high < 0 || low < 0)
            return {std::nullopt, QStringLiteral("'$") + Quoted(one(first) + one(second)) +
                                      QStringLiteral("' is not a valid integer value.")};
        rgb[k] = high * 16 + low;
    }
    return {rgb, {}};
}

// Characters a user may type: hex digits and their look-alikes, marks, RTL
// letters, characters outside the basic plane.
const std::vector<char32_t> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
                                          'B', 'C', 'D', 'E', 'F', 'a', 'b', 'c', 'd', 'e', 'f'};
const std::vector<char32_t> kOtherCharacters = {
    '#',     ' ', 'x', 'G', 'g', 'z', '$', '-', '+', '\'', '"', '.', '%', '&', '<',  // ASCII
    0x00A0,   // no-break space
    0x00A3,   // pound sign
    0x00E9,   // e acute
    0x00DF,   // sharp s
    0x0301,   // combining acute accent
    0x05D0,   // hebrew alef
    0x0628,   // arabic beh
    0x0663,   // arabic-indic digit three
    0x200D,   // zero width joiner
    0x20AC,   // euro sign
    0x6F22,   // a CJK ideograph
    0xFF21,   // fullwidth A
    0xFF10,   // fullwidth 0
    0x1D7D8,  // mathematical double-struck 0
    0x1F3A8,  // artist palette
};

// `count` characters, at most 255 UTF-16 units in all, `hexShare` percent
// of them hex digits.
QString RandomText(Dice& dice, int count, int hexShare)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        QString next = FromCodePoint(dice.Percent(hexShare) ? dice.Pick(kHexDigits)
                                                            : dice.Pick(kOtherCharacters));
        if (text.size() + next.size() > 255 - (count - 1 - i))
            next = FromCodePoint(dice.Pick(kHexDigits));
        text += next;
    }
    return text;
}

// A well-formed code: 3, 4, 6 or 7 characters, the first of 4 and 7 any.
QString RandomGoodCode(Dice& dice)
{
    const int length = dice.Pick(std::vector<int>{3, 4, 6, 7});
    QString text;
    if (length == 4 || length == 7)
        text = dice.Percent(60) ? QStringLiteral("#") : FromCodePoint(dice.Pick(kOtherCharacters));
    const int digits = length == 3 || length == 4 ? 3 : 6;
    for (int i = 0; i < digits; ++i)
        text += FromCodePoint(dice.Pick(kHexDigits));
    return text;
}

}  // namespace randomrun
