// A colour code under a swatch: a plain label that reports a left
// double-click on itself.
#pragma once

#include <QLabel>

namespace huevora {

class CodeLabel : public QLabel {
    Q_OBJECT
public:
    CodeLabel(const QString& text, QWidget* parent);

signals:
    void doubleClicked(QLabel* label);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace huevora
