#include "WindowCommands.h"

#include "ClipboardRead.h"
#include "UColorPicker.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <utility>

namespace huevora {

namespace {

// One action, one command, one guard. The action belongs to the window, so
// its keys work wherever the focus is in it, whether or not a menu shows the
// action; a held key does not repeat a promotion or a paste (a paste with a
// bad code would stack error boxes).
QAction* NewCommand(TForm1& form, const QString& text, const QList<QKeySequence>& keys,
                    std::function<void(TForm1&)> command)
{
    auto* action = new QAction(text, &form);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setAutoRepeat(false);
    // Keep every item where it is on every platform.
    action->setMenuRole(QAction::NoRole);
    form.addAction(action);
    QObject::connect(action, &QAction::triggered, &form,
                     [&form, action, command = std::move(command)](bool checked) {
                         if (WindowTakesCommands(form)) {
                             command(form);
                             return;
                         }
                         // A refused toggle leaves its check mark as it was.
                         if (action->isCheckable())
                             action->setChecked(!checked);
                     });
    return action;
}

// The controls are looked up when the command runs, not when it is
// installed, so the commands always act on what the window shows.
void CopyCode(TForm1& form, std::size_t index)
{
    form.LabelDblClick(form.Labels()[index]);
}

void Promote(TForm1& form, std::size_t index)
{
    form.ShapeToPrimary(form.Shapes()[index]);
}

void InstallRowKeys(TForm1& form)
{
    for (std::size_t index = 0; index < 6; ++index) {
        const auto digit = Qt::Key(Qt::Key_1 + int(index));
        form.ActionCopyCode[index] = NewCommand(
            form, QStringLiteral("Copy color code %1").arg(index + 1),
            {QKeySequence(Qt::CTRL | digit)}, [index](TForm1& f) { CopyCode(f, index); });
        // Swatch 1 is the primary itself: there is nothing to promote.
        if (index == 0)
            continue;
        form.ActionPromote[index] =
            NewCommand(form, QStringLiteral("Promote swatch %1 to primary color").arg(index + 1),
                       {QKeySequence(digit), QKeySequence(Qt::KeypadModifier | digit)},
                       [index](TForm1& f) { Promote(f, index); });
    }
}

void BuildColorsMenu(TForm1& form)
{
    // Between "File" and "About"; like theirs, the captions carry no
    // accelerator letters.
    auto* menu = new QMenu(QStringLiteral("Colors"), &form);
    form.menuBar()->insertMenu(form.MenuAbout->menuAction(), menu);
    form.MenuColors = menu;

    form.ActionPickColor =
        NewCommand(form, QStringLiteral("Pick a color from the screen"), {QKeySequence(Qt::Key_P)},
                   [](TForm1& f) { f.PickColorClick(); });
    menu->addAction(form.ActionPickColor);
    menu->addSeparator();

    form.ActionPasteCode = NewCommand(form, QStringLiteral("Paste color code"),
                                      {QKeySequence(Qt::CTRL | Qt::Key_V)}, PasteCode);
    menu->addAction(form.ActionPasteCode);
    menu->addSeparator();

    form.ActionCopyPrimaryCode =
        NewCommand(form, QStringLiteral("Copy primary color code"),
                   {QKeySequence(Qt::CTRL | Qt::Key_C)}, [](TForm1& f) { CopyCode(f, 0); });
    menu->addAction(form.ActionCopyPrimaryCode);

    form.MenuCopyPrimaryAs = menu->addMenu(QStringLiteral("Copy primary color as"));
    const std::pair<const char*, CssNotation> notations[] = {
        {"rgb()", CssNotation::Rgb}, {"hsl()", CssNotation::Hsl}, {"oklch()", CssNotation::Oklch}};
    for (std::size_t k = 0; k < std::size(notations); ++k) {
        const CssNotation notation = notations[k].second;
        form.ActionCopyPrimaryAs[k] =
            NewCommand(form, QString::fromLatin1(notations[k].first), {},
                       [notation](TForm1& f) { f.CopyPrimaryAs(notation); });
        form.MenuCopyPrimaryAs->addAction(form.ActionCopyPrimaryAs[k]);
    }

    form.MenuCopySchemeAs = menu->addMenu(QStringLiteral("Copy scheme as"));
    const std::pair<const char*, SchemeFormat> formats[] = {
        {"Codes", SchemeFormat::Plain},
        {"CSS custom properties", SchemeFormat::Css},
        {"JSON", SchemeFormat::Json},
        {"GIMP palette", SchemeFormat::Gpl}};
    for (std::size_t k = 0; k < std::size(formats); ++k) {
        const SchemeFormat format = formats[k].second;
        form.ActionCopySchemeAs[k] = NewCommand(form, QString::fromLatin1(formats[k].first), {},
                                                [format](TForm1& f) { f.CopySchemeAs(format); });
        form.MenuCopySchemeAs->addAction(form.ActionCopySchemeAs[k]);
    }

    form.ActionExportScheme = NewCommand(form, QStringLiteral("Export scheme as..."), {},
                                         [](TForm1& f) { f.ExportSchemeClick(); });
    menu->addAction(form.ActionExportScheme);
    menu->addSeparator();

    form.ActionShowContrast =
        NewCommand(form, QStringLiteral("Show contrast"), {QKeySequence(Qt::CTRL | Qt::Key_K)},
                   [](TForm1& f) { f.ShowContrastToggled(f.ActionShowContrast->isChecked()); });
    form.ActionShowContrast->setCheckable(true);
    menu->addAction(form.ActionShowContrast);
}

}  // namespace

bool WindowTakesCommands(const TForm1& form)
{
    return QApplication::activeModalWidget() == nullptr && !form.IsPicking();
}

std::optional<QString> PastedCode(const QString& clipboardText)
{
    const QString trimmed = clipboardText.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // What is left goes into the box, which keeps its first 255 characters.
    // No code is that long: such a paste is reported as not a valid code,
    // quoting no more than the box would have held, and changes nothing.
    return trimmed.left(kTypedCodeMaxLength);
}

void PasteCode(TForm1& form)
{
    // Read without holding the window: an owner that never answers would.
    // An answer that comes once the window takes no commands is dropped.
    ClipboardReaderOf(form).Start([&form](const QString& text) {
        const std::optional<QString> code = PastedCode(text);
        if (code && WindowTakesCommands(form))
            form.SetPrimaryFromCode(*code);
    });
}

void InstallWindowCommands(TForm1& form)
{
    BuildColorsMenu(form);
    InstallRowKeys(form);
}

}  // namespace huevora
