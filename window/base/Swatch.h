// A colour swatch: a rectangle filled with one colour, outlined in black.
#pragma once

#include "huevora/colour.h"

#include <QWidget>

namespace huevora {

class Swatch : public QWidget {
    Q_OBJECT
public:
    explicit Swatch(QWidget* parent);

    TColor color() const { return color_; }
    // Also keeps the accessible description on the colour's code, so a
    // screen reader announces what the eye sees.
    void setColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor color_ = 0;
};

// The code text of a packed colour value, e.g. 0x0000FF -> "#FF0000".
QString ColorCode(TColor color);

// What a screen reader says of a colour in the row: its code, then its
// name, e.g. "#336699, near royalblue" or "#FF0000, red". The code comes
// first, so a reader hears it before the name.
QString ColorDescription(TColor color);

}  // namespace huevora
