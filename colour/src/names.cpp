#include "huevora/names.h"

#include <array>
#include <cmath>
#include <numbers>

namespace huevora {
namespace {

// 0xRRGGBB as written in a style sheet, to the packed 0x00BBGGRR.
constexpr TColor Hex(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

constexpr std::array<NamedColour, 148> kNamedColours{{
    {"aliceblue", Hex(0xF0F8FF)},
    {"antiquewhite", Hex(0xFAEBD7)},
    {"aqua", Hex(0x00FFFF)},
    {"aquamarine", Hex(0x7FFFD4)},
    {"azure", Hex(0xF0FFFF)},
    {"beige", Hex(0xF5F5DC)},
    {"bisque", Hex(0xFFE4C4)},
    {"black", Hex(0x000000)},
    {"blanchedalmond", Hex(0xFFEBCD)},
    {"blue", Hex(0x0000FF)},
    {"blueviolet", Hex(0x8A2BE2)},
    {"brown", Hex(0xA52A2A)},
    {"burlywood", Hex(0xDEB887)},
    {"cadetblue", Hex(0x5F9EA0)},
    {"chartreuse", Hex(0x7FFF00)},
    {"chocolate", Hex(0xD2691E)},
    {"coral", Hex(0xFF7F50)},
    {"cornflowerblue", Hex(0x6495ED)},
    {"cornsilk", Hex(0xFFF8DC)},
    {"crimson", Hex(0xDC143C)},
    {"cyan", Hex(0x00FFFF)},
    {"darkblue", Hex(0x00008B)},
    {"darkcyan", Hex(0x008B8B)},
    {"darkgoldenrod", Hex(0xB8860B)},
    {"darkgray", Hex(0xA9A9A9)},
    {"darkgreen", Hex(0x006400)},
    {"darkgrey", Hex(0xA9A9A9)},
    {"darkkhaki", Hex(0xBDB76B)},
    {"darkmagenta", Hex(0x8B008B)},
    {"darkolivegreen", Hex(0x556B2F)},
    {"darkorange", Hex(0xFF8C00)},
    {"darkorchid", Hex(0x9932CC)},
    {"darkred", Hex(0x8B0000)},
    {"darksalmon", Hex(0xE9967A)},
    {"darkseagreen", Hex(0x8FBC8F)},
    {"darkslateblue", Hex(0x483D8B)},
    {"darkslategray", Hex(0x2F4F4F)},
    {"darkslategrey", Hex(0x2F4F4F)},
    {"darkturquoise", Hex(0x00CED1)},
    {"darkviolet", Hex(0x9400D3)},
    {"deeppink", Hex(0xFF1493)},
    {"deepskyblue", Hex(0x00BFFF)},
    {"dimgray", Hex(0x696969)},
    {"dimgrey", Hex(0x696969)},
    {"dodgerblue", Hex(0x1E90FF)},
    {"firebrick", Hex(0xB22222)},
    {"floralwhite", Hex(0xFFFAF0)},
    {"forestgreen", Hex(0x228B22)},
    {"fuchsia", Hex(0xFF00FF)},
    {"gainsboro", Hex(0xDCDCDC)},
    {"ghostwhite", Hex(0xF8F8FF)},
    {"gold", Hex(0xFFD700)},
    {"goldenrod", Hex(0xDAA520)},
    {"gray", Hex(0x808080)},
    {"green", Hex(0x008000)},
    {"greenyellow", Hex(0xADFF2F)},
    {"grey", Hex(0x808080)},
    {"honeydew", Hex(0xF0FFF0)},
    {"hotpink", Hex(0xFF69B4)},
    {"indianred", Hex(0xCD5C5C)},
    {"indigo", Hex(0x4B0082)},
    {"ivory", Hex(0xFFFFF0)},
    {"khaki", Hex(0xF0E68C)},
    {"lavender", Hex(0xE6E6FA)},
    {"lavenderblush", Hex(0xFFF0F5)},
    {"lawngreen", Hex(0x7CFC00)},
    {"lemonchiffon", Hex(0xFFFACD)},
    {"lightblue", Hex(0xADD8E6)},
    {"lightcoral", Hex(0xF08080)},
    {"lightcyan", Hex(0xE0FFFF)},
    {"lightgoldenrodyellow", Hex(0xFAFAD2)},
    {"lightgray", Hex(0xD3D3D3)},
    {"lightgreen", Hex(0x90EE90)},
    {"lightgrey", Hex(0xD3D3D3)},
    {"lightpink", Hex(0xFFB6C1)},
    {"lightsalmon", Hex(0xFFA07A)},
    {"lightseagreen", Hex(0x20B2AA)},
    {"lightskyblue", Hex(0x87CEFA)},
    {"lightslategray", Hex(0x778899)},
    {"lightslategrey", Hex(0x778899)},
    {"lightsteelblue", Hex(0xB0C4DE)},
    {"lightyellow", Hex(0xFFFFE0)},
    {"lime", Hex(0x00FF00)},
    {"limegreen", Hex(0x32CD32)},
    {"linen", Hex(0xFAF0E6)},
    {"magenta", Hex(0xFF00FF)},
    {"maroon", Hex(0x800000)},
    {"mediumaquamarine", Hex(0x66CDAA)},
    {"mediumblue", Hex(0x0000CD)},
    {"mediumorchid", Hex(0xBA55D3)},
    {"mediumpurple", Hex(0x9370DB)},
    {"mediumseagreen", Hex(0x3CB371)},
    {"mediumslateblue", Hex(0x7B68EE)},
    {"mediumspringgreen", Hex(0x00FA9A)},
    {"mediumturquoise", Hex(0x48D1CC)},
    {"mediumvioletred", Hex(0xC71585)},
    {"midnightblue", Hex(0x191970)},
    {"mintcream", Hex(0xF5FFFA)},
    {"mistyrose", Hex(0xFFE4E1)},
    {"moccasin", Hex(0xFFE4B5)},
    {"navajowhite", Hex(0xFFDEAD)},
    {"navy", Hex(0x000080)},
    {"oldlace", Hex(0xFDF5E6)},
    {"olive", Hex(0x808000)},
    {"olivedrab", Hex(0x6B8E23)},
    {"orange", Hex(0xFFA500)},
    {"orangered", Hex(0xFF4500)},
    {"orchid", Hex(0xDA70D6)},
    {"palegoldenrod", Hex(0xEEE8AA)},
    {"palegreen", Hex(0x98FB98)},
    {"paleturquoise", Hex(0xAFEEEE)},
    {"palevioletred", Hex(0xDB7093)},
    {"papayawhip", Hex(0xFFEFD5)},
    {"peachpuff", Hex(0xFFDAB9)},
    {"peru", Hex(0xCD853F)},
    {"pink", Hex(0xFFC0CB)},
    {"plum", Hex(0xDDA0DD)},
    {"powderblue", Hex(0xB0E0E6)},
    {"purple", Hex(0x800080)},
    {"rebeccapurple", Hex(0x663399)},
    {"red", Hex(0xFF0000)},
    {"rosybrown", Hex(0xBC8F8F)},
    {"royalblue", Hex(0x4169E1)},
    {"saddlebrown", Hex(0x8B4513)},
    {"salmon", Hex(0xFA8072)},
    {"sandybrown", Hex(0xF4A460)},
    {"seagreen", Hex(0x2E8B57)},
    {"seashell", Hex(0xFFF5EE)},
    {"sienna", Hex(0xA0522D)},
    {"silver", Hex(0xC0C0C0)},
    {"skyblue", Hex(0x87CEEB)},
    {"slateblue", Hex(0x6A5ACD)},
    {"slategray", Hex(0x708090)},
    {"slategrey", Hex(0x708090)},
    {"snow", Hex(0xFFFAFA)},
    {"springgreen", Hex(0x00FF7F)},
    {"steelblue", Hex(0x4682B4)},
    {"tan", Hex(0xD2B48C)},
    {"teal", Hex(0x008080)},
    {"thistle", Hex(0xD8BFD8)},
    {"tomato", Hex(0xFF6347)},
    {"turquoise", Hex(0x40E0D0)},
    {"violet", Hex(0xEE82EE)},
    {"wheat", Hex(0xF5DEB3)},
    {"white", Hex(0xFFFFFF)},
    {"whitesmoke", Hex(0xF5F5F5)},
    {"yellow", Hex(0xFFFF00)},
    {"yellowgreen", Hex(0x9ACD32)},
}};

constexpr double kDegree = std::numbers::pi / 180;

// The hue angle of (a', b') in degrees, [0, 360); 0 where both are 0.
double HueDegrees(double b, double a)
{
    if (a == 0 && b == 0)
        return 0;
    const double h = std::atan2(b, a) / kDegree;
    return h < 0 ? h + 360 : h;
}

// Lab of every named colour, worked out once.
const std::array<CieLab, kNamedColours.size()>& NamedLabs()
{
    static const auto labs = [] {
        std::array<CieLab, kNamedColours.size()> all{};
        for (std::size_t k = 0; k < all.size(); ++k)
            all[k] = LabOf(kNamedColours[k].color);
        return all;
    }();
    return labs;
}

const NamedColour& Nearest(TColor color)
{
    const CieLab lab = LabOf(color);
    const auto& labs = NamedLabs();
    std::size_t best = 0;
    double bestDistance = Ciede2000(lab, labs[0]);
    // Strictly nearer only: the table is alphabetical, so a tie, and a
    // second name for the same colour, keeps the first name.
    for (std::size_t k = 1; k < labs.size() && bestDistance > 0; ++k) {
        const double distance = Ciede2000(lab, labs[k]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    return kNamedColours[best];
}

}  // namespace

double Ciede2000(const CieLab& first, const CieLab& second)
{
    // Sharma, Wu and Dalal (2005), equations (2) to (22).
    const double c1 = std::hypot(first.a, first.b);
    const double c2 = std::hypot(second.a, second.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * first.a;
    const double a2 = (1 + g) * second.a;
    const double c1p = std::hypot(a1, first.b);
    const double c2p = std::hypot(a2, second.b);
    const double h1 = HueDegrees(first.b, a1);
    const double h2 = HueDegrees(second.b, a2);

    const double dL = second.L - first.L;
    const double dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(dh / 2 * kDegree);

    const double lMean = (first.L + second.L) / 2;
    const double cMean = (c1p + c2p) / 2;
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hMean /= 2;
        else
            hMean = hMean < 360 ? (hMean + 360) / 2 : (hMean - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos((hMean - 30) * kDegree) +
                     0.24 * std::cos(2 * hMean * kDegree) +
                     0.32 * std::cos((3 * hMean + 6) * kDegree) -
                     0.20 * std::cos((4 * hMean - 63) * kDegree);
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cMeanP7 = std::pow(cMean, 7);
    const double rc = 2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7)));
    const double lOffset2 = (lMean - 50) * (lMean - 50);
    const double sl = 1 + 0.015 * lOffset2 / std::sqrt(20 + lOffset2);
    const double sc = 1 + 0.045 * cMean;
    const double sh = 1 + 0.015 * cMean * t;
    const double rt = -std::sin(2 * dTheta * kDegree) * rc;

    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

std::span<const NamedColour> CssNamedColours()
{
    return kNamedColours;
}

std::string_view NearestColourName(TColor color)
{
    return Nearest(color).name;
}

std::string ColourName(TColor color)
{
    const NamedColour& nearest = Nearest(color);
    if (nearest.color == color)
        return std::string(nearest.name);
    std::string text = "near ";
    text += nearest.name;
    return text;
}

}  // namespace huevora
