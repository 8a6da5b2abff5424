// One colour picked from the X11 screen with no main window of ours: the
// live pick with its loupe, for `huevora --pick`.
#pragma once

#include "huevora/colour.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QTimer;

namespace huevora {

class LiveSample;
class TScreenPixelReader;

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

private:
    void Begin();
    // One sample, and the grabs until they are held.
    void Tick();
    // Whether the keyboard and the pointer are both ours, taking them if
    // they can be; fails the pick once they have been refused too long.
    bool HoldsGrabs();
    // Lets go of everything; true the first time only, so that the pick
    // reports once.
    bool Finish();
    void Fail(const QString& message);

    std::unique_ptr<TScreenPixelReader> reader_;
    LiveSample* live_ = nullptr;
    QTimer* timer_ = nullptr;
    std::optional<TColor> last_;
    bool keyboard_ = false;
    bool pointer_ = false;
    bool running_ = false;
    QElapsedTimer waiting_;
};

}  // namespace huevora
