/*
 * Converts a packed sRGB colour to CIE Lab: linearised channels become D65 XYZ, are adapted to
 * D50, then pass through Lab's f.
 */
#include "huevora/lab.h"

#include <cmath>

#include "light.h"

namespace huevora {

detail::Vector3 detail::LabFOfLinear(const Vector3& linear)
{
    const Vector3 xyz = Multiply(kD65ToD50, Multiply(kLinearSrgbToXyzD65, linear));
    // CIE's exact constants: epsilon = 216/24389 and kappa = 24389/27.
    constexpr double kEpsilon = 216.0 / 24389;
    constexpr double kKappa = 24389.0 / 27;
    Vector3 f;
    for (int k = 0; k < 3; ++k) {
        const double t = xyz[k] / kD50White[k];
        // Both branches give 6/29 at kEpsilon, so f is continuous; black takes the linear one,
        // 16/116, making L 0.
        f[k] = t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116;
    }
    return f;
}

CieLab LabOf(TColor color)
{
    using namespace detail;
    return LabOfF(LabFOfLinear({LinearOfChannel(RedOf(color)), LinearOfChannel(GreenOf(color)),
                                LinearOfChannel(BlueOf(color))}));
}

}  // namespace huevora
