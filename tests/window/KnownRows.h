// Swatch rows worked out by hand from the matching-colour rule, first code
// the primary, and the window's row and sliders read the way a test
// compares them with these.
#pragma once

#include "UColorPicker.h"

#include <QLabel>
#include <QList>
#include <QSlider>
#include <QStringList>

// The rows of the red primary and of each of its swatches promoted.
inline const QStringList kRedRow{"#FF0000", "#B30000", "#FF5500", "#B33B00", "#000000", "#FFFFFF"};
// HSV (0, 100, 70): swatch 3 is (20, 100, 70) without the 178 -> 179 step.
inline const QStringList kDarkRedRow{"#B30000", "#FF0000", "#B23B00",
                                     "#FF5500", "#4C4C4C", "#B2B2B2"};
// HSV (20, 100, 100): companions of hue 40, the darker one stepped 178 -> 179.
inline const QStringList kOrangeRow{"#FF5500", "#B33B00", "#FFAA00",
                                    "#B37700", "#000000", "#FFFFFF"};
// HSV (20, 100, 70)
inline const QStringList kBrownRow{"#B33B00", "#FF5500", "#B27700",
                                   "#FFAA00", "#4C4C4C", "#B2B2B2"};
inline const QStringList kBlackRow{"#000000", "#4D4D4D", "#000000",
                                   "#4D4D4D", "#FFFFFF", "#000000"};
inline const QStringList kWhiteRow{"#FFFFFF", "#B3B3B3", "#FFFFFF",
                                   "#B3B3B3", "#000000", "#FFFFFF"};
inline const QStringList kSteelRow{"#336699", "#4D99E6", "#998832",
                                   "#E6B34D", "#666666", "#999999"};
inline const QStringList kGreenRow{"#00FF00", "#00B300", "#AAFF00",
                                   "#77B300", "#000000", "#FFFFFF"};

inline QStringList Row(const TForm1& form)
{
    QStringList codes;
    for (const QLabel* label : form.Labels())
        codes << label->text();
    return codes;
}

inline QList<int> Sliders(const TForm1& form)
{
    return {form.TrackBarRed->value(), form.TrackBarGreen->value(), form.TrackBarBlue->value()};
}
