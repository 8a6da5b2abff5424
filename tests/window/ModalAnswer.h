// Answers the window's modal boxes from inside their own event loops, the
// way a user would, so that tests drive the real dialogs without hanging.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalAnswer {
public:
    // `answer` runs once for each modal box that opens while this object
    // lives; a box it leaves open is rejected afterwards, so a failed check
    // inside `answer` cannot leave the test waiting for ever.
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : FAnswer(std::move(answer))
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start();
    }

    int Count() const { return FCount; }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || FBusy)
            return;
        FBusy = true;
        ++FCount;
        QPointer<QWidget> guard(modal);
        FAnswer(modal);
        if (guard && guard->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
                dialog->reject();
            else
                guard->close();
        }
        FBusy = false;
    }

    std::function<void(QWidget*)> FAnswer;
    QTimer FTimer;
    int FCount = 0;
    bool FBusy = false;
};
