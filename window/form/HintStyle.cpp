#include "HintStyle.h"

#include <QApplication>

namespace huevora {

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return kWakeUpDelayMs;
    // The keyboard stops on greyed menu items too. During a pick every item
    // but Exit is greyed: Alt, Down, Return must land on the greyed first
    // item and do nothing, not skip to Exit and end the program.
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int HintStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const
{
    if (metric == PM_SliderLength)
        return kSliderThumbLength;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void UseHintStyle()
{
    if (qobject_cast<HintStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new HintStyle);  // the application takes ownership
}

}  // namespace huevora
