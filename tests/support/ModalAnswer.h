// Answers the window's modal boxes from inside their own event loops, the
// way a user would, so that tests drive the real dialogs without hanging.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Rejects a dialog (or closes another box) that is still showing.
inline void DismissIfOpen(QWidget* modal)
{
    if (!modal || !modal->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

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
        DismissIfOpen(guard);
        FBusy = false;
    }

    std::function<void(QWidget*)> FAnswer;
    QTimer FTimer;
    int FCount = 0;
    bool FBusy = false;
};
