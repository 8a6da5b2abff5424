// Which press and release reach which command, judged where Qt receives
// them for the whole window, before they are routed to a widget.
#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QStatusBar;
class QWidget;

namespace huevora {

class Swatch;

// Releases that promote a swatch (swatches 2 to 6) to the primary colour:
// - the left button's release belongs to the swatch its press began on,
//   wherever the pointer is by then, even outside the window;
// - the right and middle buttons' releases belong to the swatch under the
//   pointer, wherever they were pressed;
// - a press that ends the pick mode, and its release, belong to the pick.
// Install on the window's QWindow.
class PressRouter : public QObject {
    Q_OBJECT
public:
    PressRouter(QWidget* window, const std::array<Swatch*, 5>& promotable,
                std::function<bool()> isPicking, QObject* parent);

signals:
    void swatchReleased(huevora::Swatch* swatch);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Swatch* PromotableSwatchAt(QPointF windowPos) const;

    QWidget* window_;
    std::array<Swatch*, 5> promotable_;
    std::function<bool()> isPicking_;
    // The swatch a left press began on: it receives that button's release
    // wherever the pointer is by then.
    QPointer<Swatch> leftPressSwatch_;
    // Buttons pressed while the pick mode held the mouse: their releases
    // end a pick, not a click on whatever lies under the pointer.
    Qt::MouseButtons pickButtons_;
};

// The status bar as one link: a left click on it (press and release both on
// the bar) is a click; the second press of a double-click is not another.
// Installs itself on the bar.
class StatusBarClicks : public QObject {
    Q_OBJECT
public:
    explicit StatusBarClicks(QStatusBar* bar);

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStatusBar* bar_;
    bool pressed_ = false;
};

}  // namespace huevora
