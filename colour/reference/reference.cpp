/*
 * Recomputes colour conversion, matching colours and nearest names by direct routes.
 * ComputeSwatchesDouble passes the DoubleForm policy to MatchingColours, and its Convert and Grey
 * lead back to HsvToRgbExtended. That function cuts its inputs to whole numbers, takes each
 * channel from ExtendedChannel and lets BySector arrange them. The name lookup stands apart and
 * keeps its Lab table between calls.
 */
#include "reference.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "exact.h"
#include "huevora/names.h"
#include "swatch_rule.h"
#include "whole.h"

namespace huevora::detail {
namespace {

TRGBColor ToDoubles(WholeRgb c)
{
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

// The rule on doubles, each conversion in extended precision.
struct DoubleForm {
    using Number = double;
    using Rgb = TRGBColor;
    static Number Minus(Number x, Number y) { return Clamp100(x - y); }
    static Number AtMost100(Number x) { return Clamp100(x); }
    static Number WrapHue(Number h) { return std::fmod(h, 360.0); }
    static Rgb Convert(Number h, Number s, Number v) { return HsvToRgbExtended({h, s, v}); }
    static Rgb Grey(Number v) { return HsvToRgbExtended({0, 0, v}); }
    static std::array<Number*, 3> Channels(Rgb& c) { return {&c.R, &c.G, &c.B}; }
    static Number Rounded(Number channel) { return Round(channel); }
};

}  // namespace

TRGBColor HsvToRgbExtended(THSVColor hsv)
{
    const auto H = static_cast<std::uint32_t>(hsv.H);
    const auto S = static_cast<std::uint32_t>(hsv.S);
    const auto V = static_cast<std::uint32_t>(hsv.V);
    if (S == 0)
        return ToDoubles(Grey(V));

    // Hue 360 would give sector 6, past the last sector 5, so it is read as 0.
    const std::uint32_t hue = H == 360 ? 0 : H;
    const auto channel = [&](Term term) {
        return static_cast<double>(ExtendedChannel(term, hue, S, V));
    };
    const double v = channel(Term::kV), p = channel(Term::kP), q = channel(Term::kQ),
                 t = channel(Term::kT);
    return BySector<TRGBColor>(hue / 60, v, p, q, t);
}

std::array<TRGBColor, 5> ComputeSwatchesDouble(THSVColor hsv)
{
    return MatchingColours<DoubleForm>(hsv.H, hsv.S, hsv.V);
}

std::string_view NearestColourNameByEveryName(TColor color)
{
    const auto named = CssNamedColours();
    // Filled once, on the first call, in the table's order, so that index k means the same colour
    // in labs and named.
    static const std::vector<CieLab> labs = [named] {
        std::vector<CieLab> all;
        for (const NamedColour& n : named)
            all.push_back(LabOf(n.color));
        return all;
    }();
    const CieLab lab = LabOf(color);
    std::size_t best = 0;
    double bestDistance = Ciede2000(lab, labs[0]);
    // A distance of zero ends the walk, since nothing can be nearer; the strict comparison below
    // leaves a tie with the earlier name.
    for (std::size_t k = 1; k < labs.size() && bestDistance > 0; ++k) {
        const double distance = Ciede2000(lab, labs[k]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    return named[best].name;
}

}  // namespace huevora::detail
