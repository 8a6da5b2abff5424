// The S-shaped ramp under each slider: pure arithmetic.
#include "huevora/channel_ramp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace huevora {

// Each tangent starts as the mean of the two neighbouring secants, then is cut back segment by
// segment until the curve cannot leave the range between its knots. Evaluation relies on the
// strictly increasing x checked here.
MonotoneCubic::MonotoneCubic(std::span<const Knot> knots)
    : knots_(knots.begin(), knots.end()), tangents_(knots.size(), 0.0)
{
    const std::size_t n = knots_.size();
    if (n < 2)
        throw std::invalid_argument("a curve needs at least two knots");

    std::vector<double> secant(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const double dx = knots_[k + 1].X - knots_[k].X;
        // Written as a negation so that a NaN difference is refused too.
        if (!(dx > 0))
            throw std::invalid_argument("knots must be strictly increasing in x");
        secant[k] = (knots_[k + 1].Y - knots_[k].Y) / dx;
    }

    tangents_.front() = secant.front();
    tangents_.back() = secant.back();
    for (std::size_t k = 1; k + 1 < n; ++k) {
        // A local extremum or a flat neighbour gets a level tangent.
        tangents_[k] = secant[k - 1] * secant[k] > 0 ? (secant[k - 1] + secant[k]) / 2 : 0.0;
    }

    for (std::size_t k = 0; k + 1 < n; ++k) {
        // Both ends must be level for the segment to stay flat, and the divisions below need a
        // secant other than zero.
        if (secant[k] == 0) {
            tangents_[k] = 0;
            tangents_[k + 1] = 0;
            continue;
        }
        const double a = tangents_[k] / secant[k];
        const double b = tangents_[k + 1] / secant[k];
        const double r = a * a + b * b;
        if (r > 9) {
            // Outside the circle of radius 3 the cubic would overshoot.
            const double tau = 3 / std::sqrt(r);
            // Scales both tangents by one factor. Knots (0,0), (1,1), (2,10) have secants 1 and 9
            // and tangents 1, 5, 9; in the first segment r = 26, tau is about 0.588, and the
            // tangents become 0.588 and 2.94.
            tangents_[k] = tau * a * secant[k];
            tangents_[k + 1] = tau * b * secant[k];
        }
    }
}

double MonotoneCubic::operator()(double x) const
{
    if (x <= knots_.front().X)
        return knots_.front().Y;
    if (x >= knots_.back().X)
        return knots_.back().Y;

    // Finds the first knot beyond x. The two returns above keep x strictly inside the ends, so
    // knots k and k + 1 both exist; at an inner knot t is 0 and its Y comes back exactly.
    const auto upper = std::upper_bound(knots_.begin(), knots_.end(), x,
                                        [](double v, const Knot& knot) { return v < knot.X; });
    const std::size_t k = static_cast<std::size_t>(upper - knots_.begin()) - 1;
    const Knot& p0 = knots_[k];
    const Knot& p1 = knots_[k + 1];
    const double h = p1.X - p0.X;
    const double t = (x - p0.X) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double h10 = t3 - 2 * t2 + t;
    const double h01 = -2 * t3 + 3 * t2;
    const double h11 = t3 - t2;
    // Hermite form rearranged around p0 (h00 = 1 - h01): a level segment
    // then stays exactly level instead of wobbling by rounding.
    return p0.Y + (p1.Y - p0.Y) * h01 + h * (tangents_[k] * h10 + tangents_[k + 1] * h11);
}

std::array<std::uint8_t, kChannelStripWidth> ChannelRamp()
{
    const MonotoneCubic curve(kChannelRampKnots);
    std::array<std::uint8_t, kChannelStripWidth> values{};
    for (int x = 0; x < kChannelStripWidth; ++x) {
        // Clamped before the cast, as a double outside 0..255 does not fit the byte.
        const double v = std::clamp(std::round(curve(x)), 0.0, 255.0);
        values[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(v);
    }
    return values;
}

}  // namespace huevora
