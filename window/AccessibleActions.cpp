#include "AccessibleActions.h"

#include "CodeLabel.h"

#include "Swatch.h"
#include "UColorPicker.h"

#include <QAction>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QLabel>

#include <algorithm>
#include <iterator>

namespace huevora {

namespace {

TForm1* FormOf(const QWidget* widget)
{
    return qobject_cast<TForm1*>(widget->window());
}

// The row position (0..5) of `widget` in `row`, or -1.
template <typename Row>
int RowIndex(const Row& row, const QWidget* widget)
{
    const auto found = std::find(row.begin(), row.end(), widget);
    return found == row.end() ? -1 : int(std::distance(row.begin(), found));
}

// A row widget with one command: listed under its own name and under the
// standard press action, and run by either. What the widget is in the row
// is looked up when asked, so the interface stays right whenever Qt built
// it.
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
        const TForm1* form = FormOf(widget());
        if (form && Index(*form) >= 0)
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
        const TForm1* form = FormOf(widget());
        const int index = form ? Index(*form) : -1;
        if (index >= 0 && (action == name_ || action == pressAction()))
            return {Key(*form, index)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    void doAction(const QString& action) override
    {
        if (action != name_ && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        TForm1* form = FormOf(widget());
        if (!form)
            return;
        // The key's own action, so its guard holds here too: nothing while a
        // modal box is open or a pick runs.
        const int index = Index(*form);
        if (QAction* command = index >= 0 ? Action(*form, std::size_t(index)) : nullptr)
            command->trigger();
    }

protected:
    // The widget's place in the row, or -1 when it carries no command.
    virtual int Index(const TForm1& form) const = 0;
    // The window's action for the command at `index`.
    virtual QAction* Action(const TForm1& form, std::size_t index) const = 0;

private:
    QString Key(const TForm1& form, int index) const
    {
        const QAction* action = Action(form, std::size_t(index));
        return action ? action->shortcut().toString(QKeySequence::NativeText) : QString();
    }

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

protected:
    int Index(const TForm1& form) const override
    {
        // Swatch 1 and the large swatch show the primary itself.
        const int index = RowIndex(form.Shapes(), widget());
        return index >= 1 ? index : -1;
    }
    QAction* Action(const TForm1& form, std::size_t index) const override
    {
        return form.ActionPromote[index];
    }
};

class CodeLabelAccessible : public RowCommandAccessible {
public:
    explicit CodeLabelAccessible(QLabel* label)
        : RowCommandAccessible(label, QAccessible::StaticText, kCopyActionName,
                               QStringLiteral("Copies this color code to the clipboard"))
    {
    }

protected:
    int Index(const TForm1& form) const override { return RowIndex(form.Labels(), widget()); }
    QAction* Action(const TForm1& form, std::size_t index) const override
    {
        return form.ActionCopyCode[index];
    }
};

// Asked by Qt, for each class of the object from the most derived up,
// before Qt's own widget interfaces. Only the row's six code labels are
// CodeLabels; which swatch or label a widget is, and so whether it carries a
// command, is looked up when an action is asked for.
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
