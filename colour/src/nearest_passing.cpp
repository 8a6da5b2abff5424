#include "huevora/nearest_passing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <vector>

#include "huevora/contrast.h"
#include "huevora/names.h"
#include "light.h"

namespace huevora {
namespace {

using detail::Vector3;

// Each channel value once through both transfer curves: the linear light
// LabOf starts from, and the three terms of RelativeLuminance. The terms are
// RelativeLuminance of a colour with one channel lit (the other two add an
// exact 0), so (red + green) + blue below is the very sum RelativeLuminance
// works out, and every pass or fail here is the contrast window's.
struct ChannelTables {
    std::array<double, 256> linear;
    std::array<double, 256> red, green, blue;
};

const ChannelTables& Tables()
{
    static const ChannelTables tables = [] {
        ChannelTables t{};
        for (int v = 0; v < 256; ++v) {
            const double d = v;
            t.linear[v] = detail::LinearOfChannel(v);
            t.red[v] = RelativeLuminance({d, 0, 0});
            t.green[v] = RelativeLuminance({0, d, 0});
            t.blue[v] = RelativeLuminance({0, 0, d});
        }
        return t;
    }();
    return tables;
}

// The code's number, #RRGGBB read as hexadecimal: the order of ties.
std::uint32_t CodeNumber(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

// CIEDE2000's lightness weight S_L at the mean lightness m.
double LightnessWeight(double m)
{
    const double x2 = (m - 50) * (m - 50);
    return 1 + 0.015 * x2 / std::sqrt(20 + x2);
}

struct Interval {
    double low = 0, high = 0;
};

double LeastMagnitude(Interval x)
{
    return x.low > 0 ? x.low : x.high < 0 ? -x.high : 0;
}

double GreatestMagnitude(Interval x)
{
    return std::max(std::fabs(x.low), std::fabs(x.high));
}

constexpr double kDegree = 3.14159265358979323846 / 180;

// An angle in degrees taken to (-180, 180].
double Signed(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

// A set of hues: those within `half` degrees of `centre`, or every hue.
struct Arc {
    double centre = 0, half = 180;
    bool Whole() const { return half >= 180; }
};

// The hues of the points of a rectangle in the (a, b) plane: every hue when
// it holds the origin, else the span of its corners (less than half a turn).
Arc HuesOf(Interval a, Interval b)
{
    if (a.low <= 0 && a.high >= 0 && b.low <= 0 && b.high >= 0)
        return {};
    const double first = std::atan2(b.low, a.low) / kDegree;
    double least = 0, most = 0;
    for (const double hue :
         {std::atan2(b.low, a.high) / kDegree, std::atan2(b.high, a.low) / kDegree,
          std::atan2(b.high, a.high) / kDegree}) {
        const double offset = Signed(hue - first);
        least = std::min(least, offset);
        most = std::max(most, offset);
    }
    // Far wider than the rounding of atan2.
    return {first + (least + most) / 2, (most - least) / 2 + 1e-9};
}

// CIEDE2000's hue weighting T stays within these over every hue (sampled
// every 1e-4 degree, and T moves by at most 2.41 a radian).
constexpr double kLeastT = 0.3620, kMostT = 1.5725;

double HueWeighting(double h)
{
    return 1 - 0.17 * std::cos((h - 30) * kDegree) + 0.24 * std::cos(2 * h * kDegree) +
           0.32 * std::cos((3 * h + 6) * kDegree) - 0.20 * std::cos((4 * h - 63) * kDegree);
}

// CIEDE2000's chroma factor G at the mean chroma m (unprimed), falling as m
// grows, and R_C at the mean adjusted chroma, rising.
double ChromaFactor(double m)
{
    const double p7 = std::pow(m, 7);
    return 0.5 * (1 - std::sqrt(p7 / (p7 + 6103515625.0)));  // 25^7
}

double RotationWeight(double m)
{
    const double p7 = std::pow(m, 7);
    return 2 * std::sqrt(p7 / (p7 + 6103515625.0));
}

// A lower bound on Ciede2000(target, x) for every Lab x with L, a and b in
// given intervals, each term of Sharma, Wu and Dalal's formula bounded from
// the intervals of what it is made of:
//   dE^2 = (dL/S_L)^2 + c^2 + h^2 + R_T c h,   c = dC'/S_C, h = dH'/S_H
//  - dL/S_L: the least lightness difference over the greatest S_L, which is
//    at one end of the mean lightness's interval (S_L falls then rises);
//  - G falls with the mean chroma, and C' = |(a (1 + G), b)| grows with G;
//    dC' lies between the extremes of the two C';
//  - dH' = 2 sqrt(C1' C2') sin(dh/2), with |dh| at least the gap between the
//    two sets of hues;
//  - the mean hue is the middle of the shorter arc between the hues, which
//    bounds T, so S_H, and dTheta, so R_T = -sin(2 dTheta) R_C in
//    [-rho, 0]: the last three terms are at least x^2 + y^2 - rho x y with
//    x = |c|, y = |h|, a convex form (rho < 2) least on the rectangle of x
//    and y at its low edges.
class DistanceBound {
public:
    explicit DistanceBound(const CieLab& target)
        : target_(target), chroma_(std::hypot(target.a, target.b))
    {
    }

    double Of(Interval L, Interval a, Interval b) const
    {
        const CieLab& t = target_;
        const double dL = std::max({L.low - t.L, t.L - L.high, 0.0});
        const double weightL =
            std::max(LightnessWeight((t.L + L.low) / 2), LightnessWeight((t.L + L.high) / 2));
        const double lightness = dL / weightL;

        const double aLeast = LeastMagnitude(a), aMost = GreatestMagnitude(a);
        const double bLeast = LeastMagnitude(b), bMost = GreatestMagnitude(b);
        const double chromaLow = std::hypot(aLeast, bLeast), chromaHigh = std::hypot(aMost, bMost);
        const double gLow = std::max(ChromaFactor((chroma_ + chromaHigh) / 2) - 1e-12, 0.0);
        const double gHigh = ChromaFactor((chroma_ + chromaLow) / 2) + 1e-12;
        const Interval c1{std::hypot((1 + gLow) * t.a, t.b), std::hypot((1 + gHigh) * t.a, t.b)};
        const Interval c2{std::hypot((1 + gLow) * aLeast, bLeast),
                          std::hypot((1 + gHigh) * aMost, bMost)};
        const Interval dC{c2.low - c1.high, c2.high - c1.low};
        const Interval mean{(c1.low + c2.low) / 2, (c1.high + c2.high) / 2};
        const Interval weightC{1 + 0.045 * mean.low, 1 + 0.045 * mean.high};

        double hueGap = 0;
        Interval weighting{kLeastT, kMostT};
        double rotation = 30;  // dTheta's greatest value
        if (chroma_ > 0) {
            const double aLow = (1 + gLow) * t.a, aHigh = (1 + gHigh) * t.a;
            const Arc own = HuesOf({std::min(aLow, aHigh), std::max(aLow, aHigh)}, {t.b, t.b});
            const Arc other = HuesOf({std::min((1 + gLow) * a.low, (1 + gHigh) * a.low),
                                      std::max((1 + gLow) * a.high, (1 + gHigh) * a.high)},
                                     b);
            if (!other.Whole()) {
                const double apart = Signed(other.centre - own.centre);
                hueGap = std::max(std::fabs(apart) - own.half - other.half, 0.0);
                // The mean hue is the shorter arc's middle, unless the two
                // may lie half a turn apart, where the formula may go either
                // way round.
                if (std::fabs(apart) + own.half + other.half < 180 - 1e-6) {
                    const double centre = own.centre + apart / 2;
                    const double half = (own.half + other.half) / 2;
                    const double t0 = HueWeighting(centre);
                    const double swing = 2.41 * half * kDegree + 1e-12;
                    weighting = {std::max(t0 - swing, kLeastT), std::min(t0 + swing, kMostT)};
                    const double fromBlue = std::max(std::fabs(Signed(centre - 275)) - half, 0.0);
                    rotation = 30 * std::exp(-(fromBlue / 25) * (fromBlue / 25)) + 1e-12;
                }
            }
        }
        const double dHLow = 2 * std::sqrt(c1.low * c2.low) * std::sin(hueGap / 2 * kDegree);
        const double dHHigh = 2 * std::sqrt(c1.high * c2.high);
        const Interval weightH{1 + 0.015 * mean.low * weighting.low,
                               1 + 0.015 * mean.high * weighting.high};
        const double rho =
            std::sin(std::min(2 * rotation, 60.0) * kDegree) * RotationWeight(mean.high);

        const double xLow = LeastMagnitude(dC) / weightC.high;
        const double xHigh = GreatestMagnitude(dC) / weightC.low;
        const double yLow = dHLow / weightH.high, yHigh = dHHigh / weightH.low;
        const auto form = [rho](double x, double y) { return x * x + y * y - rho * x * y; };
        const double rest =
            std::min(form(xLow, std::clamp(rho * xLow / 2, yLow, std::max(yLow, yHigh))),
                     form(std::clamp(rho * yLow / 2, xLow, std::max(xLow, xHigh)), yLow));
        return std::sqrt(lightness * lightness + std::max(rest, 0.0));
    }

private:
    CieLab target_;
    double chroma_;
};

// A lower bound is shrunk by this much before it rules anything out, so that
// rounding in the bound or in Ciede2000 can never drop a colour the scan
// would keep: the bound's own errors are some 1e-13, the distances between
// distinct colours at least 1e-2.
double Safe(double bound)
{
    return bound * (1 - 1e-9) - 1e-12;
}

// A cube of colours: channels first..first + size - 1 on each axis.
struct Box {
    double bound;  // no colour inside is nearer than this
    std::uint8_t r, g, b;
    std::uint16_t size;
    friend bool operator>(const Box& x, const Box& y) { return x.bound > y.bound; }
};

// Below this size a box is searched colour by colour.
constexpr int kLeaf = 2;

class Search {
public:
    Search(TColor colour, double againstLuminance, double ratio, const std::stop_token& stop)
        : tables_(Tables()),
          target_(LabOf(colour)),
          bounds_(target_),
          against_(againstLuminance),
          ratio_(ratio),
          stop_(stop)
    {
    }

    bool Passes(double luminance) const
    {
        return ContrastRatioOfLuminances(luminance, against_) >= ratio_;
    }

    double Luminance(int r, int g, int b) const
    {
        return tables_.red[r] + tables_.green[g] + tables_.blue[b];
    }

    // Best first: the box with the smallest bound is opened next, so the
    // first colours measured are near ones and the best distance soon rules
    // out most of the cube.
    bool Run()
    {
        std::priority_queue<Box, std::vector<Box>, std::greater<Box>> open;
        Consider(0, 0, 0, 256, open);
        long long steps = 0;
        while (!open.empty()) {
            const Box box = open.top();
            open.pop();
            if (Safe(box.bound) > best_)
                break;  // every box left is at least as far
            if ((++steps & 255) == 0 && stop_.stop_requested())
                return false;
            if (box.size == kLeaf) {
                Measure(box);
                continue;
            }
            const int half = box.size / 2;
            for (int k = 0; k < 8; ++k)
                Consider(box.r + (k & 1) * half, box.g + (k >> 1 & 1) * half,
                         box.b + (k >> 2) * half, half, open);
        }
        return true;
    }

    bool Found() const { return found_; }
    TColor Color() const { return ColorOfChannels(bestR_, bestG_, bestB_); }
    double Distance() const { return best_; }

private:
    template <class Queue>
    void Consider(int r, int g, int b, int size, Queue& open)
    {
        const int last = size - 1;
        // Luminance grows with every channel (each term is a rounded product
        // of a positive weight and a growing table, each sum a rounded sum),
        // so the box's least and greatest luminances are its corners'; a box
        // whose two corners fail holds no colour that passes, as the passing
        // luminances are those up to one value and from another.
        if (!Passes(Luminance(r, g, b)) && !Passes(Luminance(r + last, g + last, b + last)))
            return;
        const double bound = BoxBound(r, g, b, last);
        if (Safe(bound) > best_)
            return;
        open.push({bound, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                   static_cast<std::uint8_t>(b), static_cast<std::uint16_t>(size)});
    }

    // A lower bound on Ciede2000(target, any colour of the box). X, Y and Z
    // each grow with every channel, and so do their cube-root curves f: the
    // box's f lie between its two corners' (widened by far more than their
    // rounding), which bounds its L, a and b.
    double BoxBound(int r, int g, int b, int last) const
    {
        const auto& lin = tables_.linear;
        Vector3 low = detail::LabFOfLinear({lin[r], lin[g], lin[b]});
        Vector3 high = detail::LabFOfLinear({lin[r + last], lin[g + last], lin[b + last]});
        for (int k = 0; k < 3; ++k) {
            low[k] -= 1e-12;
            high[k] += 1e-12;
        }
        return bounds_.Of({116 * low[1] - 16, 116 * high[1] - 16},
                          {500 * (low[0] - high[1]), 500 * (high[0] - low[1])},
                          {200 * (low[1] - high[2]), 200 * (high[1] - low[2])});
    }

    void Measure(const Box& box)
    {
        const auto& lin = tables_.linear;
        for (int r = box.r; r < box.r + kLeaf; ++r) {
            for (int g = box.g; g < box.g + kLeaf; ++g) {
                for (int b = box.b; b < box.b + kLeaf; ++b) {
                    if (!Passes(Luminance(r, g, b)))
                        continue;
                    const CieLab lab =
                        detail::LabOfF(detail::LabFOfLinear({lin[r], lin[g], lin[b]}));
                    const double bound = bounds_.Of({lab.L, lab.L}, {lab.a, lab.a}, {lab.b, lab.b});
                    if (Safe(bound) > best_)
                        continue;
                    const double distance = Ciede2000(target_, lab);
                    const std::uint32_t code = CodeNumber(r, g, b);
                    if (distance < best_ || (distance == best_ && code < bestCode_)) {
                        best_ = distance;
                        bestCode_ = code;
                        bestR_ = r;
                        bestG_ = g;
                        bestB_ = b;
                        found_ = true;
                    }
                }
            }
        }
    }

    const ChannelTables& tables_;
    const CieLab target_;
    const DistanceBound bounds_;
    const double against_;
    const double ratio_;
    const std::stop_token& stop_;
    double best_ = std::numeric_limits<double>::infinity();
    std::uint32_t bestCode_ = 0;
    int bestR_ = 0, bestG_ = 0, bestB_ = 0;
    bool found_ = false;
};

}  // namespace

std::optional<ContrastFix> NearestPassing(TColor colour, TColor against, double ratio,
                                          std::stop_token stop)
{
    const double againstLuminance = RelativeLuminance(ColorToRgb(against));
    const double own =
        ContrastRatioOfLuminances(RelativeLuminance(ColorToRgb(colour)), againstLuminance);
    if (own >= ratio)
        return ContrastFix{colour, own, 0};
    Search search(colour, againstLuminance, ratio, stop);
    if (!search.Run() || !search.Found())
        return std::nullopt;
    const TColor found = search.Color();
    return ContrastFix{found, ContrastRatio(ColorToRgb(found), ColorToRgb(against)),
                       search.Distance()};
}

std::optional<ContrastFix> NearestPassing(TColor colour, TColor against, double ratio)
{
    return NearestPassing(colour, against, ratio, std::stop_token());
}

}  // namespace huevora
