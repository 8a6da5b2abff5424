#include "AccessibleActions.h"

#include "CodeLabel.h"

#include "Swatch.h"

#include <QAction>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QLabel>

#include <utility>

namespace huevora {

namespace {

// A row widget with one command: listed under its own name and under the
// standard press action, and run by either.
class RowCommandAccessible : public QAccessibleWidget {
public:
    RowCommandAccessible(QWidget* widget, QAccessible::Role role, QString name, QString description)
        : QAccessibleWidget(widget, role),
          name_(std::move(name)),
          description_(std::move(description))
    {
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (Command())
            names = QStringList{name_, pressAction()} + names;
        return names;
    }

    QString localizedActionName(const QString& action) const override
    {
        return action == name_ ? name_ : QAccessibleWidget::localizedActionName(action);
    }

    QString localizedActionDescription(const QString& action) const override
    {
        if (action == name_ || action == pressAction())
            return description_;
        return QAccessibleWidget::localizedActionDescription(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        const QAction* command = Command();
        if (command && (action == name_ || action == pressAction()))
            return {command->shortcut().toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    void doAction(const QString& action) override
    {
        if (action != name_ && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The key's own action, so its guard holds here too: nothing while a
        // modal box is open or a pick runs.
        if (QAction* command = Command())
            command->trigger();
    }

private:
    // The command the window gave this widget (its one action), or none:
    // swatch 1, the large swatch and any label outside the row have none.
    // Looked up when asked, whenever Qt built this interface.
    QAction* Command() const { return widget()->actions().value(0); }

    QString name_;
    QString description_;
};

class SwatchAccessible : public RowCommandAccessible {
public:
    explicit SwatchAccessible(Swatch* swatch)
        : RowCommandAccessible(swatch, QAccessible::Client, kPromoteActionName,
                               QStringLiteral("Makes this color the primary color"))
    {
    }
};

class CodeLabelAccessible : public RowCommandAccessible {
public:
    explicit CodeLabelAccessible(QLabel* label)
        : RowCommandAccessible(label, QAccessible::StaticText, kCopyActionName,
                               QStringLiteral("Copies this color code to the clipboard"))
    {
    }
};

// Asked by Qt, for each class of the object from the most derived up,
// before Qt's own widget interfaces. Only the row's six code labels are
// CodeLabels; whether a widget carries a command is looked up when an
// action is asked for.
QAccessibleInterface* RowInterfaceFactory(const QString&, QObject* object)
{
    if (auto* swatch = qobject_cast<Swatch*>(object))
        return new SwatchAccessible(swatch);
    if (auto* label = qobject_cast<CodeLabel*>(object))
        return new CodeLabelAccessible(label);
    return nullptr;
}

}  // namespace

void InstallAccessibleActions()
{
    // Once for the process: every window's row goes through the same factory.
    static const bool installed = [] {
        QAccessible::installFactory(RowInterfaceFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace huevora
