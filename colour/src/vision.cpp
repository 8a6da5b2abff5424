/*
 * Simulates how a packed colour looks under a colour-vision deficiency and words the caption for
 * it. SimulateColourVision takes the three channels to linear light and mixes them there, either
 * by a matrix chosen by deficiency and severity or, for achromatopsia, into a single luminance;
 * EncodedChannel then brings the result back to 8 bits. Severity is a percentage in steps of ten
 * and matters only for the three deficiencies that have matrices. Nothing is kept between calls.
 */
#include "huevora/vision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "light.h"

namespace huevora {
namespace {

// Machado, Oliveira and Fernandes (2009), the matrices published with the
// paper for each deficiency at severities 0.1, 0.2, ..., 1.0, applied to
// linear sRGB.
constexpr std::array<std::array<detail::Matrix3, 10>, 3> kMachado{{
    // protanomaly, severity 0.1 to 1.0
    {{
        {{{0.856167, 0.182038, -0.038205},
          {0.029342, 0.955115, 0.015544},
          {-0.002880, -0.001563, 1.004443}}},
        {{{0.734766, 0.334872, -0.069637},
          {0.051840, 0.919198, 0.028963},
          {-0.004928, -0.004209, 1.009137}}},
        {{{0.630323, 0.465641, -0.095964},
          {0.069181, 0.890046, 0.040773},
          {-0.006308, -0.007724, 1.014032}}},
        {{{0.539009, 0.579343, -0.118352},
          {0.082546, 0.866121, 0.051332},
          {-0.007136, -0.011959, 1.019095}}},
        {{{0.458064, 0.679578, -0.137642},
          {0.092785, 0.846313, 0.060902},
          {-0.007494, -0.016807, 1.024301}}},
        {{{0.385450, 0.769005, -0.154455},
          {0.100526, 0.829802, 0.069673},
          {-0.007442, -0.022190, 1.029632}}},
        {{{0.319627, 0.849633, -0.169261},
          {0.106241, 0.815969, 0.077790},
          {-0.007025, -0.028051, 1.035076}}},
        {{{0.259411, 0.923008, -0.182420},
          {0.110296, 0.804340, 0.085364},
          {-0.006276, -0.034346, 1.040622}}},
        {{{0.203876, 0.990338, -0.194214},
          {0.112975, 0.794542, 0.092483},
          {-0.005222, -0.041043, 1.046265}}},
        {{{0.152286, 1.052583, -0.204868},
          {0.114503, 0.786281, 0.099216},
          {-0.003882, -0.048116, 1.051998}}},
    }},
    // deuteranomaly, severity 0.1 to 1.0
    {{
        {{{0.866435, 0.177704, -0.044139},
          {0.049567, 0.939063, 0.011370},
          {-0.003453, 0.007233, 0.996220}}},
        {{{0.760729, 0.319078, -0.079807},
          {0.090568, 0.889315, 0.020117},
          {-0.006027, 0.013325, 0.992702}}},
        {{{0.675425, 0.433850, -0.109275},
          {0.125303, 0.847755, 0.026942},
          {-0.007950, 0.018572, 0.989378}}},
        {{{0.605511, 0.528560, -0.134071},
          {0.155318, 0.812366, 0.032316},
          {-0.009376, 0.023176, 0.986200}}},
        {{{0.547494, 0.607765, -0.155259},
          {0.181692, 0.781742, 0.036566},
          {-0.010410, 0.027275, 0.983136}}},
        {{{0.498864, 0.674741, -0.173604},
          {0.205199, 0.754872, 0.039929},
          {-0.011131, 0.030969, 0.980162}}},
        {{{0.457771, 0.731899, -0.189670},
          {0.226409, 0.731012, 0.042579},
          {-0.011595, 0.034333, 0.977261}}},
        {{{0.422823, 0.781057, -0.203881},
          {0.245752, 0.709602, 0.044646},
          {-0.011843, 0.037423, 0.974421}}},
        {{{0.392952, 0.823610, -0.216562},
          {0.263559, 0.690210, 0.046232},
          {-0.011910, 0.040281, 0.971630}}},
        {{{0.367322, 0.860646, -0.227968},
          {0.280085, 0.672501, 0.047413},
          {-0.011820, 0.042940, 0.968881}}},
    }},
    // tritanomaly, severity 0.1 to 1.0
    {{
        {{{0.926670, 0.092514, -0.019184},
          {0.021191, 0.964503, 0.014306},
          {0.008437, 0.054813, 0.936750}}},
        {{{0.895720, 0.133330, -0.029050},
          {0.029997, 0.945400, 0.024603},
          {0.013027, 0.104707, 0.882266}}},
        {{{0.905871, 0.127791, -0.033662},
          {0.026856, 0.941251, 0.031893},
          {0.013410, 0.148296, 0.838294}}},
        {{{0.948035, 0.089490, -0.037526},
          {0.014364, 0.946792, 0.038844},
          {0.010853, 0.193991, 0.795156}}},
        {{{1.017277, 0.027029, -0.044306},
          {-0.006113, 0.958479, 0.047634},
          {0.006379, 0.248708, 0.744913}}},
        {{{1.104996, -0.046633, -0.058363},
          {-0.032137, 0.971635, 0.060503},
          {0.001336, 0.317922, 0.680742}}},
        {{{1.193214, -0.109812, -0.083402},
          {-0.058496, 0.979410, 0.079086},
          {-0.002346, 0.403492, 0.598854}}},
        {{{1.257728, -0.139648, -0.118081},
          {-0.078003, 0.975409, 0.102594},
          {-0.003316, 0.501214, 0.502102}}},
        {{{1.278864, -0.125333, -0.153531},
          {-0.084748, 0.957674, 0.127074},
          {-0.000989, 0.601151, 0.399838}}},
        {{{1.255528, -0.076749, -0.178779},
          {-0.078411, 0.930809, 0.147602},
          {0.004733, 0.691367, 0.303900}}},
    }},
}};

// Linear light back to the nearest 8-bit value, clamped to [0, 1] first.
int EncodedChannel(double linear)
{
    // The clamp is needed because the matrices hold negative entries and entries above 1: pure red
    // at full tritan severity comes out as 1.255528 red and -0.078411 green, which become 1 and 0.
    const double clamped = std::clamp(linear, 0.0, 1.0);
    // lround picks the nearest step where a bare cast would cut the fraction: 254.6 gives 255, not
    // 254.
    return static_cast<int>(std::lround(255 * detail::EncodedOfLinear(clamped)));
}

}  // namespace

bool IsColourVisionSeverity(int severity)
{
    // Accepts just the ten severities that have a matrix. 0 is refused because no identity matrix
    // is stored, and 45 because it falls between two entries.
    return severity >= 10 && severity <= 100 && severity % 10 == 0;
}

TColor SimulateColourVision(TColor color, ColourVision vision, int severity)
{
    // Returned before any conversion, so the colour comes back bit for bit and severity is not
    // looked at.
    if (vision == ColourVision::Typical)
        return color;
    using namespace detail;
    // Red sits in the lowest byte, then green, then blue. Bits above these 24 are dropped here and
    // come out as zero.
    const Vector3 linear{LinearOfChannel(static_cast<int>(color & 0xFF)),
                         LinearOfChannel(static_cast<int>((color >> 8) & 0xFF)),
                         LinearOfChannel(static_cast<int>((color >> 16) & 0xFF))};
    if (vision == ColourVision::Achromatopsia) {
        // The weights add up to 1, so a colour with three equal channels has that same level as
        // its luminance. Severity plays no part in this branch.
        const int grey =
            EncodedChannel(0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]);
        // Shifts bind tighter than |, so the grey is repeated in all three bytes: 128 gives
        // 0x808080.
        return static_cast<TColor>(grey | grey << 8 | grey << 16);
    }
    // Has to come before the table lookup: severity 0 would ask for entry -1 and 110 for entry 10,
    // both outside the ten matrices.
    if (!IsColourVisionSeverity(severity))
        throw std::invalid_argument("colour-vision severity must be 10, 20, ... or 100");
    // These numbers follow the order of the blocks in kMachado, so the two must change together.
    // Whatever is neither Protan nor Deutan here takes the tritan block.
    const int kind = vision == ColourVision::Protan ? 0 : vision == ColourVision::Deutan ? 1 : 2;
    // Severity 10 maps to index 0, 70 to 6 and 100 to 9. The mixing has to happen before encoding,
    // as the matrices apply to linear light.
    const Vector3 seen = Multiply(kMachado[kind][severity / 10 - 1], linear);
    return static_cast<TColor>(EncodedChannel(seen[0]) | EncodedChannel(seen[1]) << 8 |
                               EncodedChannel(seen[2]) << 16);
}

std::string ColourVisionCaption(ColourVision vision, int severity)
{
    // From kFullSeverity up, the caption names the complete deficiency and leaves out the number.
    // Below it the severity is printed as given, without the steps-of-ten check, so a Deutan
    // caption reads like "Deuteranomaly 40%".
    const bool full = severity >= kFullSeverity;
    switch (vision) {
    case ColourVision::Typical: return "Typical";
    case ColourVision::Achromatopsia: return "Achromatopsia";
    case ColourVision::Protan:
        return full ? "Protanopia" : "Protanomaly " + std::to_string(severity) + "%";
    case ColourVision::Deutan:
        return full ? "Deuteranopia" : "Deuteranomaly " + std::to_string(severity) + "%";
    case ColourVision::Tritan:
        return full ? "Tritanopia" : "Tritanomaly " + std::to_string(severity) + "%";
    }
    // Reached only when vision holds a number that matches none of the cases, for instance after a
    // cast, since each case returns.
    throw std::invalid_argument("unknown colour vision");
}

}  // namespace huevora
