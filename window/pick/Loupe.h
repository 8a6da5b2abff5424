// The loupe of the X11 live pick: a small frameless window beside the
// pointer showing the 11 x 11 device pixels around it, each as a block of
// 10 x 10 device pixels, the sample area outlined, and the sample's code.
#pragma once

#include "huevora/model.h"

#include <QImage>
#include <QWidget>

namespace huevora {

struct ScreenArea;

class Loupe : public QWidget {
    Q_OBJECT
public:
    // The pixels shown each side of the pointer's, and the side of each
    // pixel's block, in device pixels.
    static constexpr int kRadius = 5;
    static constexpr int kBlock = 10;
    // How far right of and below the pointer the loupe sits, in device
    // pixels (left of or above it near a screen's edge).
    static constexpr int kOffset = 24;

    Loupe();

    // Shows `area` (kRadius around the pointer) with the square of
    // `sampleRadius` around the centre outlined, and `sample`'s code under
    // it; moves beside the pointer on the monitor that holds it.
    void Show(const ScreenArea& area, int sampleRadius, TColor sample);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Place(QPoint pointer, QSize device);

    QImage image_;  // in device pixels, its device pixel ratio the screen's
};

}  // namespace huevora
