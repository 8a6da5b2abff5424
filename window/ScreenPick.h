// One colour picked from the X11 screen with no main window of ours: the
// live pick with its loupe, for `huevora --pick`.
#pragma once

#include "huevora/colour.h"

#include <QObject>
#include <QString>

namespace huevora {

class ScreenPick : public QObject {
    Q_OBJECT
public:
    explicit ScreenPick(QObject* parent = nullptr);
    ~ScreenPick() override;

    // Starts the pick. It reports by exactly one of its signals, always
    // after Start has returned.
    void Start();

signals:
    // The colour kept by a click, Enter, Return or Space (whole channels).
    void kept(const huevora::TRGBColor& color);
    // Esc.
    void cancelled();
    // No pick was possible; `message` is for the user, without its closing
    // full stop.
    void failed(const QString& message);
};

}  // namespace huevora
