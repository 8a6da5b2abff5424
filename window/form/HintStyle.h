// Style tweaks of the main window: hint timing, the slider thumb length and
// keyboard moves over greyed menu items.
#pragma once

#include <QProxyStyle>

namespace huevora {

// Wraps the platform's style. Qt reads the hint wake-up delay from the style
// of the widget under the pointer, so this becomes the application's style
// (see UseHintStyle) and every widget has it from its creation.
class HintStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kWakeUpDelayMs = 500;
    static constexpr int kHintDurationMs = 2500;
    static constexpr int kSliderThumbLength = 20;

    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
};

// Makes a HintStyle the application's style, unless it already is. Called
// before the window's widgets exist, so none of them is polished twice.
void UseHintStyle();

}  // namespace huevora
