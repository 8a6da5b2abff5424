// The sRGB transfer curve and the linear-light matrices of CSS Color 4's
// sample conversion code, shared by the notations, the colour names and the
// colour-vision simulation so that all of them see one and the same colour.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

#include "huevora/lab.h"

namespace huevora::detail {

// A channel 0..255 through the sRGB transfer curve, to linear light 0..1:
// worked out once for each of the 256 values, as pow costs more than the
// rest of a conversion.
inline double LinearOfChannel(int value)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> all{};
        for (int k = 0; k < 256; ++k) {
            const double c = k / 255.0;
            all[k] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return all;
    }();
    return linear[static_cast<std::size_t>(value)];
}

// An encoded value 0..1 (or beyond, for a colour outside sRGB) through the
// curve to linear light, sign kept as CSS Color 4 keeps it.
inline double LinearOfEncoded(double encoded)
{
    const double magnitude = std::fabs(encoded);
    const double linear =
        magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
    return encoded < 0 ? -linear : linear;
}

// Linear light back through the curve, sign kept as CSS Color 4 keeps it,
// so that a value a hair below 0 stays a hair below 0.
inline double EncodedOfLinear(double linear)
{
    const double magnitude = std::fabs(linear);
    const double encoded =
        magnitude > 0.0031308 ? 1.055 * std::pow(magnitude, 1 / 2.4) - 0.055 : 12.92 * magnitude;
    return linear < 0 ? -encoded : encoded;
}

using Vector3 = std::array<double, 3>;
using Matrix3 = std::array<Vector3, 3>;

inline Vector3 Multiply(const Matrix3& m, const Vector3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Linear sRGB to CIE XYZ relative to D65, as CSS Color 4 writes it: exact
// fractions, each rounded once to double.
inline constexpr Matrix3 kLinearSrgbToXyzD65{{
    {506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218},
    {87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545},
    {7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270},
}};

// Bradford chromatic adaptation from D65 to D50, CSS Color 4's values.
inline constexpr Matrix3 kD65ToD50{{
    {1.0479297925449969, 0.022946870601609652, -0.05019226628920524},
    {0.02962780877005599, 0.9904344267538799, -0.017073799063418826},
    {-0.009243040646204504, 0.015055191490298152, 0.7518742814281371},
}};

// CIE XYZ (D65) to linear Display P3.
inline constexpr Matrix3 kXyzD65ToLinearP3{{
    {446124.0 / 178915, -333277.0 / 357830, -72051.0 / 178915},
    {-14852.0 / 17905, 63121.0 / 35810, 423.0 / 17905},
    {11844.0 / 330415, -50337.0 / 660830, 316169.0 / 330415},
}};

// CIE XYZ (D65) to linear sRGB and linear Display P3 to XYZ (D65), the
// inverses CSS Color 4 writes as exact fractions, for reading colours.
inline constexpr Matrix3 kXyzD65ToLinearSrgb{{
    {12831.0 / 3959, -329.0 / 214, -1974.0 / 3959},
    {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
    {705.0 / 12673, -2585.0 / 12673, 705.0 / 667},
}};
inline constexpr Matrix3 kLinearP3ToXyzD65{{
    {608311.0 / 1250200, 189793.0 / 714400, 198249.0 / 1000160},
    {35783.0 / 156275, 247089.0 / 357200, 198249.0 / 2500400},
    {0.0, 32229.0 / 714400, 5220557.0 / 5000800},
}};

// The D50 white point, from its chromaticity (0.3457, 0.3585), Y = 1.
inline constexpr Vector3 kD50White{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// The three f(t) of CIE Lab, t being X, Y and Z (D50) over the white's, for
// a colour in linear light: each grows with every channel. LabOf is
// LabOfF(LabFOfLinear(its linear channels)).
Vector3 LabFOfLinear(const Vector3& linear);
inline CieLab LabOfF(const Vector3& f)
{
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

}  // namespace huevora::detail
