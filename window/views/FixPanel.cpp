/*
 * Runs up to six searches for the colour nearest to a text or background colour that reaches a
 * contrast target, and shows each answer on a line with commands to use it. SetPair cancels the
 * previous searches, settles at once the targets already met and queues the rest on a small pool.
 * A worker hands its result to the window's thread through a queued call, where Answer drops it if
 * the pair has changed since. The counters generation_ and waiting_ are touched on the window's
 * thread alone. The lines' commands pass through Act, which asks the door again before doing
 * anything.
 */
#include "FixPanel.h"

#include "ColorTransfer.h"
#include "FormDoor.h"
#include "PaletteKeeper.h"
#include "QtColor.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <new>
#include <stdexcept>

namespace huevora {

namespace {

struct Target {
    const char* name;
    double ratio;
};

constexpr Target kTargets[] = {
    {"AA large", kContrastAALarge}, {"AA", kContrastAA}, {"AAA", kContrastAAA}};

QString Code(TColor color)
{
    return QString::fromStdString(ColorToHtml(color));
}

QString Ratio(double ratio)
{
    return QString::fromStdString(ContrastRatioDigits(ratio));
}

// A line lists its actions under their own names (and Enter's, the press
// action, as making the colour the primary), for screen readers and tools
// over the accessibility bus.
class FixLineAccessible : public QAccessibleWidget {
public:
    explicit FixLineAccessible(FixLine* line) : QAccessibleWidget(line, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return Line()->Text();
        return QAccessibleWidget::text(t);
    }

    // Lists what can run now: a line with no colour to offer has its actions disabled and so names
    // none of its own, only those of the base class.
    QStringList actionNames() const override
    {
        QStringList names;
        for (const QAction* action : Line()->actions())
            if (action->isEnabled())
                names << action->text();
        if (Line()->MakePrimary->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction()) {
            Line()->MakePrimary->trigger();
            return;
        }
        for (QAction* action : Line()->actions()) {
            if (action->text() == name) {
                action->trigger();
                return;
            }
        }
        QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because the constructor accepts nothing but a FixLine.
    FixLine* Line() const { return static_cast<FixLine*>(widget()); }
};

// Null for any other object tells Qt to go on to its other factories.
QAccessibleInterface* FixLineInterface(const QString&, QObject* object)
{
    if (auto* line = qobject_cast<FixLine*>(object))
        return new FixLineAccessible(line);
    return nullptr;
}

void InstallFixLineAccessible()
{
    // A static local runs its initialiser once, so a second panel does not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(FixLineInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

FixLine::FixLine(const QString& caption, QWidget* parent)
    : QFrame(parent),
      caption_(caption),
      swatch_(new QLabel(this)),
      text_(new QLabel(this)),
      menu_(new QMenu(this))
{
    setFocusPolicy(Qt::StrongFocus);
    Copy = new QAction(QStringLiteral("Copy color code"), this);
    AddToPalette = new QAction(QStringLiteral("Add to palette"), this);
    MakePrimary = new QAction(QStringLiteral("Make primary color"), this);
    // From here actions() holds these three, and the menu, Show and the panel's SetActionsEnabled
    // loop over it; an action added to the line later would be enabled and disabled with them.
    addActions({Copy, AddToPalette, MakePrimary});
    menu_->addActions(actions());
    const int side = fontMetrics().height();
    swatch_->setFixedSize(side, side);
    // A label leaves its background unpainted by default, and the colour Show puts in the palette
    // would not appear.
    swatch_->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(swatch_);
    layout->addWidget(text_, 1);
    // Room for the longest text a line can hold, so that the window keeps
    // its size as the answers come in.
    text_->setMinimumWidth(fontMetrics().horizontalAdvance(
        caption + QStringLiteral(": #WWWWWW, 21.00, difference 100.0")));
    ShowNothing();
}

QString FixLine::Text() const
{
    return text_->text();
}

// The one way a line changes its state. `swatch` is what is painted and `offered` what the
// commands act on; without a swatch the square turns transparent but keeps its place, so the text
// does not shift.
void FixLine::Show(const QString& rest, std::optional<TColor> swatch, std::optional<TColor> offered)
{
    offered_ = offered;
    QPalette colours = swatch_->palette();
    colours.setColor(QPalette::Window, swatch ? ToQColor(*swatch) : Qt::transparent);
    swatch_->setPalette(colours);
    text_->setText(caption_ + QStringLiteral(": ") + rest);
    setAccessibleName(text_->text());
    // Goes by the offer alone. The panel calls SetActionsEnabled after filling its lines, which
    // also takes in whether the door accepts commands.
    for (QAction* action : actions())
        action->setEnabled(offered.has_value());
    // Sent after the new name is set, because a screen reader may ask for the name as soon as it
    // hears of the change.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void FixLine::ShowNothing()
{
    Show(QStringLiteral("select a cell"), std::nullopt, std::nullopt);
}

void FixLine::ShowWorking()
{
    Show(QStringLiteral("working..."), std::nullopt, std::nullopt);
}

void FixLine::ShowPasses(double ratio)
{
    Show(QStringLiteral("passes already, ") + Ratio(ratio), std::nullopt, std::nullopt);
}

void FixLine::ShowNone()
{
    Show(QStringLiteral("none"), std::nullopt, std::nullopt);
}

void FixLine::ShowFix(TColor color, double ratio, double difference)
{
    Show(Code(color) + QStringLiteral(", ") + Ratio(ratio) + QStringLiteral(", difference ") +
             QString::number(difference, 'f', 1),
         color, color);
}

void FixLine::contextMenuEvent(QContextMenuEvent* event)
{
    // Shown and left open: no event loop of its own while it is up.
    menu_->popup(event->globalPos());
    event->accept();
}

void FixLine::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        MakePrimary->trigger();
        return;
    }
    QFrame::keyPressEvent(event);
}

void FixLine::paintEvent(QPaintEvent* event)
{
    // The frame is drawn first so that the focus rectangle lies on top of it.
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

FixPanel::FixPanel(FormDoor& door, PaletteKeeper& palette, QWidget* parent)
    : QWidget(parent), door_(door), palette_(palette)
{
    // Must come before the lines are made: Qt keeps the first interface it builds for an object.
    InstallFixLineAccessible();
    setObjectName(QStringLiteral("FixPanel"));
    Caption = new QLabel(this);
    Caption->setObjectName(QStringLiteral("FixCaption"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(Caption);
    for (std::size_t k = 0; k < Lines.size(); ++k) {
        // k / 2 picks the target and k % 2 the side that moves: k = 3 gives entry 1 and the odd
        // side, "AA background". SetPair uses the same arithmetic, so the two must change
        // together.
        const Target& target = kTargets[k / 2];
        const QString caption =
            QString::fromLatin1(target.name) +
            (k % 2 == 0 ? QStringLiteral(" text") : QStringLiteral(" background"));
        FixLine* line = Lines[k] = new FixLine(caption, this);
        line->setObjectName(QStringLiteral("FixLine%1").arg(k + 1));
        layout->addWidget(line);
        connect(line->Copy, &QAction::triggered, this,
                [this, line] { Act([](TColor c) { CopyColorCode(Code(c)); }, *line); });
        connect(line->AddToPalette, &QAction::triggered, this, [this, line] {
            Act([this](TColor c) { palette_.AddColours({c}, QStringLiteral("add to palette")); },
                *line);
        });
        connect(line->MakePrimary, &QAction::triggered, this, [this, line] {
            Act([this](
                    TColor c) { door_.SetPrimary(ColorToRgb(c), QStringLiteral("fix contrast")); },
                *line);
        });
    }
    // Two searches at once: the six of a pair are done in a moment, and the
    // rest of the program keeps its cores.
    pool_.setMaxThreadCount(2);
    connect(&door_, &FormDoor::commandsTakenChanged, this, &FixPanel::SetActionsEnabled);
    SetPair(std::nullopt);
}

FixPanel::~FixPanel()
{
    // The order matters: without the stop request first, the wait would last as long as the
    // searches do. Tasks still queued run as well, but with a token that is already stopped.
    stop_.request_stop();
    pool_.waitForDone();
}

void FixPanel::Act(const std::function<void(TColor)>& act, const FixLine& line)
{
    // As every command: nothing while a modal box is open or a pick runs.
    if (!door_.TakesCommands() || !line.Offered())
        return;
    // The actions' slots end here, and an exception must not pass out of a slot into Qt's event
    // loop.
    try {
        act(*line.Offered());
    } catch (const std::exception& error) {
        door_.ShowError(error);
    }
}

// Works from the lines' present offers and the door's present answer, so it can be called at any
// time and in any order with the signal.
void FixPanel::SetActionsEnabled()
{
    for (FixLine* line : Lines)
        for (QAction* action : line->actions())
            action->setEnabled(line->Offered().has_value() && door_.TakesCommands());
}

void FixPanel::SetPair(std::optional<std::array<TColor, 2>> pair)
{
    // The answers still on their way are for another pair.
    stop_.request_stop();
    // A stop source that has been asked to stop stays stopped, so the new searches need a fresh
    // one.
    stop_ = std::stop_source();
    // Stopping does not catch an answer already posted to this thread; the new number does, when
    // Answer compares it.
    ++generation_;
    // The abandoned searches are no longer counted, and their answers return from Answer before
    // they could lower this.
    waiting_ = 0;
    if (!pair) {
        Caption->setText(QStringLiteral("Select a cell to see the nearest colours that pass."));
        for (FixLine* line : Lines)
            line->ShowNothing();
        return;
    }
    const auto [text, background] = *pair;
    Caption->setText(QStringLiteral("Fixes for %1 text on %2:").arg(Code(text), Code(background)));
    // #767676 on white has a ratio of 4.54: the four lines for 3 and 4.5 pass already, the two for
    // 7 are searched, and waiting_ ends at 2.
    const double ratio = ContrastRatio(ColorToRgb(text), ColorToRgb(background));
    for (std::size_t k = 0; k < Lines.size(); ++k) {
        const Target& target = kTargets[k / 2];
        if (ratio >= target.ratio) {
            Lines[k]->ShowPasses(ratio);
            continue;
        }
        Lines[k]->ShowWorking();
        ++waiting_;
        // Even lines move the text and hold the background, odd lines the reverse.
        const TColor moving = k % 2 == 0 ? text : background;
        const TColor against = k % 2 == 0 ? background : text;
        const unsigned long long generation = generation_;
        const int line = static_cast<int>(k);
        // The task gets copies of all it works with and uses `this` only to address the queued
        // call, so the worker reads no member that the window's thread may be changing.
        pool_.start([this, moving, against, ratio = target.ratio, generation, line,
                     token = stop_.get_token()] {
            std::optional<ContrastFix> fix;
            std::exception_ptr failure;
            try {
                fix = NearestPassing(moving, against, ratio, token);
            } catch (...) {
                // An exception leaving a pool thread would end the program, so it is carried over
                // to the window's thread and shown there.
                failure = std::current_exception();
            }
            if (token.stop_requested())
                return;
            // The panel outlives this task (its destructor waits for it),
            // so it may be named here; the answer is read on its thread.
            QMetaObject::invokeMethod(
                this,
                [this, generation, line, fix, failure] {
                    // A failure for an abandoned pair is not shown. Answer is called after a
                    // failure as well, or waiting_ would never reach zero.
                    if (failure && generation == generation_) {
                        try {
                            std::rethrow_exception(failure);
                        } catch (const std::exception& error) {
                            door_.ShowError(error);
                        } catch (...) {
                            door_.ShowError(std::runtime_error("the search failed"));
                        }
                    }
                    Answer(generation, line, fix);
                },
                Qt::QueuedConnection);
        });
    }
    // The lines have just set their actions by their offers; this puts the door's state back on
    // top.
    SetActionsEnabled();
    // With every target met already, no Answer will come to report it. Queued answers cannot run
    // before this function returns, so waiting_ cannot reach zero while the loop is still counting
    // up.
    if (waiting_ == 0)
        emit settled();
}

void FixPanel::Answer(unsigned long long generation, int line, std::optional<ContrastFix> fix)
{
    // Returns before waiting_ is touched: it counts the current pair's searches only.
    if (generation != generation_)
        return;
    FixLine* target = Lines[static_cast<std::size_t>(line)];
    if (fix)
        target->ShowFix(fix->color, fix->ratio, fix->difference);
    else
        target->ShowNone();
    // Needed after ShowFix, which enables the actions even if the door has stopped taking commands
    // since the search began.
    SetActionsEnabled();
    if (--waiting_ == 0)
        emit settled();
}

}  // namespace huevora
