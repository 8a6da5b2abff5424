/*
 * A timer polls for the active modal box, and because it fires in whatever event loop is running,
 * the answer runs inside the box's own loop. Poll() hands the box to the standing answer, else to
 * the front of the queue, else reports it, and then dismisses whatever still shows. Expect() fills
 * the queue and Report() the problem text; TakeProblems() empties both.
 */
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>

void DismissIfOpen(QWidget* modal)
{
    if (!modal || !modal->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

ModalAnswer::ModalAnswer(Answer answer) : every_(std::move(answer))
{
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

ModalAnswer::ModalAnswer()
{
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
}

void ModalAnswer::Expect(QString what, Answer answer)
{
    expected_.push_back({std::move(what), std::move(answer)});
    timer_.start();
}

void ModalAnswer::Report(const QString& problem)
{
    if (!problems_.isEmpty())
        problems_ += QStringLiteral("; ");
    problems_ += problem;
}

QString ModalAnswer::TakeProblems()
{
    // Only the queue's timer stops here, until the next Expect() or Watch(); a standing answer
    // goes on polling.
    if (!every_)
        timer_.stop();
    for (const Expected& expected : expected_)
        Report(QStringLiteral("expected %1, none came").arg(expected.what));
    expected_.clear();
    QString problems = problems_;
    problems_.clear();
    return problems;
}

void ModalAnswer::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || busy_)
        return;
    // An answer that runs an event loop lets the timer fire again; this flag keeps that nested
    // poll from answering the box twice.
    busy_ = true;
    ++count_;
    // Turns null if the answer destroys the box, which DismissIfOpen() accepts.
    QPointer<QWidget> guard(modal);
    if (every_) {
        every_(modal);
    } else if (expected_.empty()) {
        QString text = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text += QStringLiteral(": ") + box->text();
        Report(QStringLiteral("unexpected %1 \"%2\"")
                   .arg(QString::fromLatin1(modal->metaObject()->className()), text));
    } else {
        const Expected expected = std::move(expected_.front());
        expected_.pop_front();
        expected.answer(modal);
        if (guard && guard->isVisible())
            Report(QStringLiteral("%1 was left open").arg(expected.what));
    }
    DismissIfOpen(guard);
    busy_ = false;
}

void AnswerErrorBox(QWidget* modal, QString& shown)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    // A failed check returns before the click, leaving the box for Poll() to reject.
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Huevora"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    shown = box->text();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}
