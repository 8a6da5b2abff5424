// The colour nearest to a given one that reaches a contrast ratio with
// another: how a pair that fails WCAG 2 is mended with the least change.
#pragma once

#include <optional>
#include <stop_token>

#include "huevora/model.h"

namespace huevora {

// The ratio WCAG 2 asks of large text at level AA (kContrastAA and
// kContrastAAA, in huevora/contrast.h, are the other two targets).
inline constexpr double kContrastAALarge = 3.0;

struct ContrastFix {
    TColor color = 0;       // the colour found, 0x00BBGGRR
    double ratio = 0;       // ContrastRatio of it with `against`, unrounded
    double difference = 0;  // Ciede2000(LabOf(colour), LabOf(color))
};

// Of all 16,777,216 colours whose ContrastRatio with `against` is at least
// `ratio` (the unrounded ratio, as ContrastMark judges it: #777777 on white
// is 4.478 and does not reach 4.5), the one nearest to `colour` by
// Ciede2000(LabOf(colour), LabOf(candidate)); of several at the same
// distance (equal doubles), the one whose #RRGGBB code is the smallest
// number. `colour` itself when it already reaches the ratio (so any ratio up
// to 1); nothing when no colour does (7 against #777777: black gives 4.69,
// white 4.48), or for a NaN ratio.
//
// The answer is the one a scan of the whole cube gives, found by a search
// that leaves out only boxes of colours it can prove are farther than the
// best so far: tens of milliseconds on one core at most, usually far less.
std::optional<ContrastFix> NearestPassing(TColor colour, TColor against, double ratio);

// The same, for a caller on another thread that may no longer need the
// answer: once `stop` is requested the search gives up soon and returns
// nothing, which the caller that asked it to stop then ignores.
std::optional<ContrastFix> NearestPassing(TColor colour, TColor against, double ratio,
                                          std::stop_token stop);

}  // namespace huevora
