// A colour value as Qt takes it.
#pragma once

#include "huevora/model.h"

#include <QColor>

namespace huevora {

inline QColor ToQColor(TColor color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

}  // namespace huevora
