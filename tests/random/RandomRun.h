// The random run's test: the window, the user model it is held against, the
// events that drive it and the checks after each one.
#pragma once

#include "Dice.h"
#include "FormTestSupport.h"
#include "ModalAnswer.h"
#include "UserModel.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <set>
#include <vector>

class QAction;
class QWidget;

namespace randomrun {

// The bounded text of a string for a failure message.
inline QString Shown(const QString& text)
{
    QString shown = text.left(40);
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + shown +
           (text.size() > 40 ? QStringLiteral("...\"(%1 units)").arg(text.size())
                             : QStringLiteral("\""));
}

}  // namespace randomrun

class RandomRunTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomUserEvents();

public:
    // One row of the event table: how often it comes, relative to the
    // others, and what it does.
    struct Event {
        const char* name;
        int weight;
        void (RandomRunTest::*action)();
    };
    static const std::vector<Event>& Events();

private:
    // Events (the table is in RandomEvents.cpp). Each drives the window as
    // a user would and updates the model with what it should have done; a
    // problem seen on the way goes to modals_.
    void SliderSetValue();
    void KeyOnFocusedControl();
    void FocusASlider();
    void MouseButton();
    void DoubleClick();
    void RandomButton();
    void TypedCode();
    void AboutBox();
    void WebSiteCommand();
    void StatusBarClick();
    void Export();

    // Mouse targets in the window's own coordinates.
    enum class Kind { Swatch, Label, Primary, Background, Outside };
    struct Target {
        Kind What;
        int Index;  // swatch or label 0..5
        QPoint Pos;
        QString Name;
        QString Where() const
        {
            return QStringLiteral("%1 (%2,%3)").arg(Name).arg(Pos.x()).arg(Pos.y());
        }
    };
    Target RandomTarget(bool mayBeOutside);
    QPoint RandomPointIn(const QWidget* widget);
    void Press(Qt::MouseButton button, const Target& target, Qt::KeyboardModifiers modifiers);
    void Release(Qt::MouseButton button, const Target& target, Qt::KeyboardModifiers modifiers);
    void PressedAt(Qt::MouseButton button, const Target& target);
    void ReleasedAt(Qt::MouseButton button, const Target& target);
    Qt::KeyboardModifiers RandomModifiers();
    void ReleaseHeldButtons();

    void Invoke(QAction* action);
    QString CheckInvariants();
    QString CheckExportedPage(const QString& path);

    void Announce(const QString& text) { event_ = text; }

    std::unique_ptr<randomrun::Dice> dice_;
    std::unique_ptr<TForm1> form_;
    randomrun::Model model_;
    ModalAnswer modals_;
    UrlRecorder urls_;
    randomrun::LengthDeck lengths_;
    QTemporaryDir exportDir_;
    std::set<QString> exportNames_;
    quint32 clock_ = 0;
    QString event_;
    int typedCodes_ = 0;
    int promotions_ = 0;
    int errorBoxes_ = 0;
};
