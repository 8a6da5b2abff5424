// The matching-colour rule, written once for the two number forms that run
// it: whole numbers (what the library ships) and doubles with the
// extended-precision conversion (the reference the tests hold the whole
// numbers to, in colour/reference/).
#pragma once

#include <array>

#include "whole.h"

namespace huevora::detail {

// A Form supplies the arithmetic that differs between the number forms:
//   Number, Rgb                      the types of a component and a colour;
//   Minus(x, y), AtMost100(x)        x - y and x kept within 0..100;
//   WrapHue(h)                       h taken back into 0..359;
//   Convert(h, s, v), Grey(v)        HSV to RGB, and the grey of a value;
//   Channels(rgb), Rounded(channel)  a colour's channels and one as a whole
//                                    number.

// Greys of 76 and 178 are nudged up by one in the shade and the darker
// companion, so those swatches never land on the two half-way greys.
template <typename Form>
HUEVORA_ALWAYS_INLINE inline typename Form::Rgb Adjust76(typename Form::Rgb c)
{
    for (auto* channel : Form::Channels(c)) {
        const auto rounded = Form::Rounded(*channel);
        if (rounded == 76 || rounded == 178)
            *channel += 1;
    }
    return c;
}

// Swatches 2..6 of a primary of hue H (0..360), saturation S and value V
// (0..100): the shade, the two companions picked by hue band, the contrast
// grey and the equal grey.
template <typename Form>
HUEVORA_ALWAYS_INLINE inline std::array<typename Form::Rgb, 5> MatchingColours(
    typename Form::Number H, typename Form::Number S, typename Form::Number V)
{
    using Number = typename Form::Number;
    const Number shade = V > 70 ? V - 30 : V + 30;
    Number aH = H, aS = S, aV = V, bH = H, bS = S, bV = shade;
    if (H < 30) {
        aH = bH = H + 20;
    } else if (H < 60) {
        aH = bH = H + 150;
        aS = Form::Minus(S, 30);
        aV = Form::Minus(V, 20);
        bS = Form::Minus(S, 70);
        bV = Form::AtMost100(V + 20);
    } else if (H < 180) {
        aH = bH = H - 40;
    } else if (H < 220) {
        aH = H - 160;
        bH = H - 170;
    } else if (H < 300) {
        aS = bS = Form::Minus(S, 60);
    } else {
        aH = bH = Form::WrapHue(H + 20);
        aS = bS = S > 50 ? S - 40 : S + 40;
    }
    return {
        Adjust76<Form>(Form::Convert(H, S, shade)),
        Form::Convert(aH, aS, aV),
        Adjust76<Form>(Form::Convert(bH, bS, bV)),
        Form::Grey(100 - V),
        Form::Grey(V),
    };
}

}  // namespace huevora::detail
