#include "HintStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

namespace huevora {

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return kWakeUpDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int HintStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const
{
    if (metric == PM_SliderLength)
        return kSliderThumbLength;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void ApplyHintStyle(QWidget* root)
{
    // Created after the widgets it serves, so as a child of `root` it is
    // destroyed after them.
    // Same look as the rest of the application: wrap a fresh instance of its
    // style rather than whatever the platform would pick by default.
    auto* style = new HintStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(root);
    root->setStyle(style);
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        widget->setStyle(style);
}

}  // namespace huevora
