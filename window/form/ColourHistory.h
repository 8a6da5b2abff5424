// Undo and redo of the primary colour: what counts as one user step, and
// the stack of steps (Qt's QUndoStack) that the Edit menu walks.
//
// A step runs from the colour the last step left to the colour the next
// one leaves:
//   - a command (promote, random, a typed, pasted or dropped code, a kept
//     pick, a colour from the palette) is one step: Begin() before it
//     changes anything, End() after;
//   - a slider drag is one step, from press (Begin) to release (End);
//   - a run of key or wheel moves on one slider (Moved) is one step, which
//     closes when another step begins, the focus leaves that slider, or
//     the user undoes or redoes; the same holds for any other control of
//     a window beside the main one (the Adjust window's sliders, spin boxes
//     and plane), whose runs are named by that window.
// A step that leaves the colour as it was is no step. Colours changed by
// the program outside any step (a test setting a slider) move the start of
// the next step silently.
#pragma once

#include "huevora/colour.h"

#include <QObject>
#include <QString>

#include <functional>

class QSlider;
class QUndoCommand;
class QUndoStack;

namespace huevora {

class ColourHistory : public QObject {
    Q_OBJECT
public:
    // At least this many steps are kept; older ones are dropped.
    static constexpr int kStepLimit = 1000;

    // `current` reads the primary colour as the sliders hold it; `apply`
    // sets it the way undo and redo do (sliders in silence, then the update
    // cycle once).
    ColourHistory(std::function<TColor()> current, std::function<void(TColor)> apply,
                  QObject* parent);

    QUndoStack* Stack() const { return stack_; }

    void Begin();
    void End(const QString& what);
    // A key or the wheel moved `slider` (not a drag).
    void Moved(QSlider* slider);
    // A key, the wheel or a spin box's arrow moved `control` of another
    // window; the run's step is named `what` ("adjust OKLCH hue").
    void Moved(const QObject* control, const QString& what);
    // The keyboard focus left `widget`: a run on it is over.
    void FocusLeft(const QObject* widget);

    // A step of another kind (a palette edit): the open run closes first.
    void Push(QUndoCommand* step);

    void Undo();
    void Redo();

signals:
    // A step ended with the primary colour `color` (not an undo or redo).
    void stepEnded(huevora::TColor color);

private:
    friend class PrimaryStep;
    void CloseRun();
    void Apply(TColor color);

    std::function<TColor()> current_;
    std::function<void(TColor)> apply_;
    QUndoStack* stack_;
    // The colour the last step left.
    TColor committed_ = 0;
    // The control of the open run of key or wheel moves, if any, and the
    // name of its step.
    const QObject* run_ = nullptr;
    QString runWhat_;
};

}  // namespace huevora
