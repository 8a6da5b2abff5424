// The user model of the random run: what the window should show after each
// event, worked out from the user's actions alone. It never asks the window;
// the colour arithmetic it needs comes from the colour library, whose rules
// the colour tests prove on their own.
#pragma once

#include "Dice.h"
#include "FormTestSupport.h"

#include "huevora/colour.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace randomrun {

using huevora::TColor;
using huevora::TRGBColor;

// A colour for a failure message: "#RRGGBB (r, g, b)".
QString Describe(TColor c);

// ---------------------------------------------------------------------------
// What the user should see: the slider positions, whether the row has been
// brought in line yet, and the side outputs.

enum Focus { FocusRed, FocusGreen, FocusBlue, FocusButton1 };

struct Model {
    std::array<int, 3> Rgb{0, 0, 0};
    bool Changed = false;      // the row has been brought in line
    int LeftPressSwatch = -1;  // 1..5: Shape2..Shape6 holds the left button
    Qt::MouseButtons Held;
    Focus FocusOn = FocusRed;
    QString Clipboard;
    QList<QUrl> Urls;
    QString LastExportPath;

    TColor Primary() const { return Packed(Rgb[0], Rgb[1], Rgb[2]); }

    // Swatch k (0 = Shape1) as it should be filled.
    TColor Swatch(int k) const
    {
        if (k == 0)
            return Primary();
        if (!Changed)
            return 0;
        const TRGBColor rgb{double(Rgb[0]), double(Rgb[1]), double(Rgb[2])};
        return huevora::RgbToColor(
            huevora::ComputeSwatches(huevora::RgbToHsv(rgb))[std::size_t(k - 1)]);
    }

    // A slider set from code runs the cycle only when it moves.
    void SetSlider(int channel, int value)
    {
        value = std::clamp(value, 0, 255);
        if (Rgb[std::size_t(channel)] != value) {
            Rgb[std::size_t(channel)] = value;
            Changed = true;
        }
    }
    void SetAll(int r, int g, int b)
    {
        SetSlider(0, r);
        SetSlider(1, g);
        SetSlider(2, b);
        Changed = true;  // the command runs the cycle itself
    }
    void Promote(int k)
    {
        const TColor c = Swatch(k);
        SetAll(huevora::RedOf(c), huevora::GreenOf(c), huevora::BlueOf(c));
    }
    void RandomColour(quint32 clock)
    {
        quint32 seed = clock;
        const auto draw = [&seed] {
            seed = seed * 134775813u + 1u;
            return int((quint64(255) * seed) >> 32);
        };
        const int blue = draw();
        const int red = draw();
        const int green = draw();
        SetAll(red, green, blue);
    }
};

// ---------------------------------------------------------------------------
// What a typed code should do, worked out from the characters as typed.

struct TypedOutcome {
    std::optional<std::array<int, 3>> Rgb;  // set when the code is good
    QString Message;                        // the error box's text otherwise
};

TypedOutcome ExpectedOutcome(const QString& typed);

// The text's characters as code points.
std::vector<char32_t> CodePoints(const QString& text);
// One character as text (a pair of UTF-16 units outside the basic plane).
QString FromCodePoint(char32_t c);

// `count` characters, at most 255 UTF-16 units in all, `hexShare` percent
// of them hex digits, from hex digits and their look-alikes, marks, RTL
// letters and characters outside the basic plane.
QString RandomText(Dice& dice, int count, int hexShare);
// A well-formed code: 3, 4, 6 or 7 characters, the first of 4 and 7 any.
QString RandomGoodCode(Dice& dice);

}  // namespace randomrun
