/*
 * Turns changes of the primary colour into undo steps by comparing the colour at a step's start,
 * held in committed_, with the one at its end. Begin and End enclose a command; Moved opens a run
 * that CloseRun later ends through End. Undo and redo return through Apply, which records no step.
 */
#include "ColourHistory.h"

#include <QSlider>
#include <QUndoStack>

#include <utility>

namespace huevora {

// One step of the primary colour. The change has been made by the time the
// step is pushed, so the first redo, which QUndoStack runs on push, does
// nothing.
class PrimaryStep : public QUndoCommand {
public:
    PrimaryStep(ColourHistory& history, TColor from, TColor to, const QString& text)
        : QUndoCommand(text), history_(history), from_(from), to_(to)
    {
    }

    void undo() override { history_.Apply(from_); }
    void redo() override
    {
        if (pushed_)
            history_.Apply(to_);
        pushed_ = true;
    }

private:
    ColourHistory& history_;
    TColor from_;
    TColor to_;
    bool pushed_ = false;
};

// Calls `current` at once, so what it reads must already exist.
ColourHistory::ColourHistory(std::function<TColor()> current, std::function<void(TColor)> apply,
                             QObject* parent)
    : QObject(parent),
      current_(std::move(current)),
      apply_(std::move(apply)),
      stack_(new QUndoStack(this)),
      committed_(current_())
{
    stack_->setUndoLimit(kStepLimit);
}

void ColourHistory::Begin()
{
    CloseRun();
    committed_ = current_();
}

void ColourHistory::End(const QString& what)
{
    const TColor now = current_();
    if (now == committed_)
        return;
    const TColor before = committed_;
    committed_ = now;
    stack_->push(new PrimaryStep(*this, before, now, what));
    emit stepEnded(now);
}

void ColourHistory::Moved(QSlider* slider)
{
    if (run_ == slider)
        return;
    Moved(slider, slider->accessibleName().toLower() + QStringLiteral(" slider"));
}

void ColourHistory::Moved(const QObject* control, const QString& what)
{
    if (run_ == control)
        return;
    // Begin comes before run_ is set: it would otherwise close the run being opened.
    Begin();
    run_ = control;
    runWhat_ = what;
}

void ColourHistory::FocusLeft(const QObject* widget)
{
    if (run_ && run_ == widget)
        CloseRun();
}

void ColourHistory::CloseRun()
{
    if (!run_)
        return;
    // Cleared before End, whose stepEnded signal may lead back here: the run must not close twice.
    run_ = nullptr;
    End(runWhat_);
}

void ColourHistory::Push(QUndoCommand* step)
{
    CloseRun();
    stack_->push(step);
}

void ColourHistory::Undo()
{
    CloseRun();
    stack_->undo();
}

void ColourHistory::Redo()
{
    // A run that changed the colour becomes a new step here, which drops the undone ones: nothing
    // is left to redo.
    CloseRun();
    stack_->redo();
}

void ColourHistory::Apply(TColor color)
{
    apply_(color);
    committed_ = color;
}

}  // namespace huevora
