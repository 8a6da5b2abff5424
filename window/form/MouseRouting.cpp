#include "MouseRouting.h"

#include "Swatch.h"

#include <QMouseEvent>
#include <QStatusBar>
#include <QWidget>

namespace huevora {

PressRouter::PressRouter(QWidget* window, const std::array<Swatch*, 5>& promotable,
                         std::function<bool()> isPicking, QObject* parent)
    : QObject(parent), window_(window), promotable_(promotable), isPicking_(std::move(isPicking))
{
}

Swatch* PressRouter::PromotableSwatchAt(QPointF windowPos) const
{
    QWidget* hit = window_->childAt(windowPos.toPoint());
    for (Swatch* shape : promotable_) {
        if (hit == shape)
            return shape;
    }
    return nullptr;
}

bool PressRouter::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::MouseButton button = mouse->button();
        // This runs before the window's own press handling, so a press that
        // is about to end the pick mode still finds it on. That press, and
        // its release after the grab is gone, belong to the pick.
        if (isPicking_())
            pickButtons_.setFlag(button);
        else if (event->type() == QEvent::MouseButtonPress)
            pickButtons_.setFlag(button, false);  // a new click: a pick's release went elsewhere
        if (button == Qt::LeftButton)
            leftPressSwatch_ =
                pickButtons_.testFlag(button) ? nullptr : PromotableSwatchAt(mouse->position());
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (pickButtons_.testFlag(mouse->button())) {
            pickButtons_.setFlag(mouse->button(), false);
            break;
        }
        Swatch* target = nullptr;
        if (mouse->button() == Qt::LeftButton) {
            // The swatch held the mouse from the press: the release is its,
            // wherever the pointer went, even outside the window.
            target = leftPressSwatch_;
            leftPressSwatch_ = nullptr;
        } else if (mouse->button() == Qt::RightButton || mouse->button() == Qt::MiddleButton) {
            target = PromotableSwatchAt(mouse->position());
        }
        if (target)
            emit swatchReleased(target);
        break;
    }
    default: break;
    }
    return false;
}

StatusBarClicks::StatusBarClicks(QStatusBar* bar) : QObject(bar), bar_(bar)
{
    bar->installEventFilter(this);
}

bool StatusBarClicks::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonDblClick:
        // The second press of a double-click is not a new click.
        pressed_ = false;
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool click = pressed_ && mouse->button() == Qt::LeftButton &&
                           bar_->rect().contains(mouse->position().toPoint());
        pressed_ = false;
        if (click)
            emit clicked();
        break;
    }
    default: break;
    }
    return false;
}

}  // namespace huevora
