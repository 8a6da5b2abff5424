// One of the three decorative strips under the sliders.
#pragma once

#include <QImage>
#include <QWidget>

namespace huevora {

enum class TChannel { Red, Green, Blue };

// The ramp of one channel as a one-pixel-high row; every row of the strip is
// the same, so painting stretches this row over the widget's height.
QImage ChannelRampRow(TChannel channel);

class ChannelStrip : public QWidget {
    Q_OBJECT
public:
    ChannelStrip(TChannel channel, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage row_;
};

}  // namespace huevora
