// Answers the window's modal boxes from inside their own event loops, the
// way a user would, so that tests drive the real dialogs without hanging.
#pragma once

#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

// Rejects a dialog (or closes another box) that is still showing.
void DismissIfOpen(QWidget* modal);

// Two ways to use it:
// - ModalAnswer(answer): `answer` runs once for each modal box that opens
//   while this object lives (polled every 10 ms);
// - ModalAnswer() with Expect(): each box is answered by the next expected
//   answer, in order, polled without delay while one is expected or after
//   Watch(); a box nobody expected is closed and reported, and so is an
//   expected box that never came or was left open (TakeProblems()).
// Either way a box an answer leaves open is rejected afterwards, so a failed
// check inside an answer cannot leave the test waiting for ever.
class ModalAnswer {
public:
    using Answer = std::function<void(QWidget*)>;

    explicit ModalAnswer(Answer answer);
    ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // Boxes answered so far.
    int Count() const { return count_; }

    void Expect(QString what, Answer answer);
    // Polls even when no box is expected, to catch one that opens anyway.
    void Watch() { timer_.start(); }
    void Report(const QString& problem);
    // The problems seen since the last call, "; "-separated; none when every
    // expected box came and was answered and no other box came.
    QString TakeProblems();

private:
    struct Expected {
        QString what;
        Answer answer;
    };

    void Poll();

    Answer every_;
    std::deque<Expected> expected_;
    QTimer timer_;
    QString problems_;
    int count_ = 0;
    bool busy_ = false;
};

// An answer for ModalAnswer: the box must be the window's error display (a
// message box captioned "Huevora" with the stop icon and one OK button); its
// text goes to `shown` and OK is clicked.
void AnswerErrorBox(QWidget* modal, QString& shown);
