// Style tweaks of the main window: hint timing and the slider thumb length.
#pragma once

#include <QProxyStyle>

namespace huevora {

// Wraps the application's style. Qt reads the hint wake-up delay from the
// style of the widget under the pointer, so every widget of the window gets
// this style (see ApplyHintStyle).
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

// Gives `root` and all its descendant widgets one shared HintStyle owned by
// `root`.
void ApplyHintStyle(QWidget* root);

}  // namespace huevora
