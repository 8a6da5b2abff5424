/*
 * Answers Start with the failed signal from the event loop; deleting the object first drops the
 * pending call.
 */
#include "ScreenPick.h"

#include <QTimer>

namespace huevora {

ScreenPick::ScreenPick(QObject* parent) : QObject(parent) {}

ScreenPick::~ScreenPick() = default;

void ScreenPick::Start()
{
    QTimer::singleShot(0, this, [this] {
        emit failed(QStringLiteral("Picking from the X11 screen without a window is not available yet"));
    });
}

}  // namespace huevora
