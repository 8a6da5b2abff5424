// A screen of one colour everywhere, for the pick: it follows that colour
// without any real pixels, so only what the test is about is under test.
#pragma once

#include "ScreenPixel.h"

#include <QPoint>
#include <QRgb>

#include <optional>

class SolidScreen : public huevora::TScreenPixelReader {
public:
    explicit SolidScreen(QRgb pixel) : pixel_(pixel) {}
    std::optional<QRgb> PixelAt(const QPoint&) const override { return pixel_; }

private:
    QRgb pixel_;
};
