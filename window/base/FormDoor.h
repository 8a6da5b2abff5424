// The one way into the main window for every room beside it (the palette,
// the contrast, colour-vision and Adjust windows, and the windows to come): a room
// is handed a FormDoor and never sees the form's controls. The form keeps
// the one implementation; a test may give a room a door of its own.
#pragma once

#include "huevora/colour.h"

#include <QObject>
#include <QString>

#include <array>
#include <exception>

class QUndoCommand;
class QWidget;

namespace huevora {

class FormDoor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The six colours of the row, primary first, as the window shows them
    // now: for a view built after the last rowChanged.
    virtual std::array<TColor, 6> RowColors() const = 0;
    // A colour becomes the primary as one user step, named `step` in the
    // Edit menu ("Undo " and it).
    virtual void SetPrimary(const TRGBColor& rgb, const QString& step) = 0;
    // A room's own edit (a palette edit and the like) as one step of the
    // window's undo history, which takes it over and runs its redo().
    virtual void PushStep(QUndoCommand* step) = 0;
    // A room's own controls moving the primary, one step per drag and per
    // run of key moves, as the main window's sliders make them: a drag is
    // BeginStep() at the press, MovePrimary() at each move and EndStep() at
    // the release; a key, wheel or spin-box move calls MovedInRun() before
    // its MovePrimary(), and the run's step ends when the focus leaves that
    // control, another step begins, or the user undoes or redoes. `step`
    // names it in the Edit menu ("adjust OKLCH hue").
    virtual void BeginStep() = 0;
    virtual void EndStep(const QString& step) = 0;
    virtual void MovedInRun(const QObject* control, const QString& step) = 0;
    // `color` becomes the primary inside the step open now, with no step of
    // its own: the main window's sliders set in silence, then its update
    // cycle once.
    virtual void MovePrimary(TColor color) = 0;
    // Whether a command may run now: no modal box open, no pick under way.
    // Every command's action is enabled exactly while it holds.
    virtual bool TakesCommands() const = 0;
    // The one error display.
    virtual void ShowError(const std::exception& error) = 0;
    // The main window: rooms' windows are parented to it, and its actions()
    // are the command actions whose keys a window beside it takes too.
    virtual QWidget& Window() const = 0;

signals:
    // The row changed: emitted at the end of every update cycle, the pick's
    // included.
    void rowChanged(const std::array<huevora::TColor, 6>& colors);
    // A user step ended with this primary colour (undo and redo are no such
    // step).
    void stepEnded(huevora::TColor primary);
    // TakesCommands() changed.
    void commandsTakenChanged(bool taken);
    // The window is closing, and the windows beside it go with it.
    void closing();
};

}  // namespace huevora
