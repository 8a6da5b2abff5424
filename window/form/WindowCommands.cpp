#include "WindowCommands.h"

#include "ClipboardRead.h"
#include "ColorTransfer.h"
#include "ColourHistory.h"
#include "FormDoor.h"
#include "Swatch.h"
#include "UColorPicker.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

#include <functional>
#include <utility>

namespace huevora {

namespace {

// Every command is in the form's one group of commands, which is enabled
// exactly while the form takes commands.
QActionGroup* CommandGroup(TForm1& form)
{
    return form.findChild<QActionGroup*>(QStringLiteral("Commands"), Qt::FindDirectChildrenOnly);
}

// One action, one command, one guard. The action belongs to the window, so
// its keys work wherever the focus is in it, whether or not a menu shows the
// action; a held key does not repeat a promotion or a paste (a paste with a
// bad code would stack error boxes).
QAction* NewCommand(TForm1& form, const QString& text, const QList<QKeySequence>& keys,
                    std::function<void(TForm1&)> command)
{
    auto* action = new QAction(text, &form);
    CommandGroup(form)->addAction(action);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setAutoRepeat(false);
    // Keep every item where it is on every platform.
    action->setMenuRole(QAction::NoRole);
    form.addAction(action);
    QObject::connect(action, &QAction::triggered, &form,
                     [&form, action, command = std::move(command)](bool checked) {
                         if (form.TakesCommands()) {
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

// Each row widget with a command carries its action as its one action, so
// that its accessible action is the key's own command.
void InstallRowKeys(TForm1& form)
{
    for (std::size_t index = 0; index < 6; ++index) {
        const auto digit = Qt::Key(Qt::Key_1 + int(index));
        form.ActionCopyCode[index] = NewCommand(
            form, QStringLiteral("Copy color code %1").arg(index + 1),
            {QKeySequence(Qt::CTRL | digit)}, [index](TForm1& f) { CopyCode(f, index); });
        form.Labels()[index]->addAction(form.ActionCopyCode[index]);
        // Swatch 1 is the primary itself: there is nothing to promote.
        if (index == 0)
            continue;
        form.ActionPromote[index] =
            NewCommand(form, QStringLiteral("Promote swatch %1 to primary color").arg(index + 1),
                       {QKeySequence(digit), QKeySequence(Qt::KeypadModifier | digit)},
                       [index](TForm1& f) { Promote(f, index); });
        form.Shapes()[index]->addAction(form.ActionPromote[index]);
    }
}

void BuildFileMenu(TForm1& form)
{
    QMenu* menu = form.menuBar()->addMenu(QStringLiteral("File"));
    form.MenuFile = menu;
    form.M15 = NewCommand(form, QStringLiteral("Input primary color by HTML hex code"), {},
                          [](TForm1& f) { f.M15Click(); });
    menu->addAction(form.M15);
    form.M16 = NewCommand(form, QStringLiteral("Export colors to HTML file"), {},
                          [](TForm1& f) { f.M16Click(); });
    menu->addAction(form.M16);
    menu->addSeparator();
    // Leaving is always possible: Exit is no command under the guard.
    form.M19 = menu->addAction(QStringLiteral("Exit"));
    form.M19->setMenuRole(QAction::NoRole);
    QObject::connect(form.M19, &QAction::triggered, &form, [&form] { form.M19Click(); });
}

// `action` shows whether `steps` can go that way now, and names the step:
// "Undo promote swatch 3"; the verb alone when no step has a name.
template <typename CanChanged, typename TextChanged>
void FollowSteps(QAction* action, const QUndoStack* steps, const QString& verb,
                 CanChanged canChanged, TextChanged textChanged, bool (QUndoStack::*can)() const,
                 QString (QUndoStack::*text)() const)
{
    const auto follow = [action, steps, verb, can, text] {
        action->setEnabled((steps->*can)());
        const QString step = (steps->*text)();
        action->setText(step.isEmpty() ? verb : verb + QLatin1Char(' ') + step);
    };
    QObject::connect(steps, canChanged, action, follow);
    QObject::connect(steps, textChanged, action, follow);
    follow();
}

// "Undo" and "Redo" name the step they would take back or take again, and
// are greyed while there is none (as well as while no command is taken).
void BuildEditMenu(TForm1& form)
{
    QMenu* menu = form.menuBar()->addMenu(QStringLiteral("Edit"));
    form.MenuEdit = menu;
    const QUndoStack* steps = form.History().Stack();
    form.ActionUndo = NewCommand(form, QStringLiteral("Undo"), {QKeySequence::Undo},
                                 [](TForm1& f) { f.UndoClick(); });
    // QKeySequence::Redo gives only Ctrl+Shift+Z here; Ctrl+Y is as common.
    form.ActionRedo = NewCommand(
        form, QStringLiteral("Redo"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        [](TForm1& f) { f.RedoClick(); });
    FollowSteps(form.ActionUndo, steps, QStringLiteral("Undo"), &QUndoStack::canUndoChanged,
                &QUndoStack::undoTextChanged, &QUndoStack::canUndo, &QUndoStack::undoText);
    FollowSteps(form.ActionRedo, steps, QStringLiteral("Redo"), &QUndoStack::canRedoChanged,
                &QUndoStack::redoTextChanged, &QUndoStack::canRedo, &QUndoStack::redoText);
    menu->addAction(form.ActionUndo);
    menu->addAction(form.ActionRedo);
}

void BuildAboutMenu(TForm1& form)
{
    QMenu* menu = form.menuBar()->addMenu(QStringLiteral("About"));
    form.MenuAbout = menu;
    form.M91 = NewCommand(form, QStringLiteral("Visit program web site (for updates)"), {},
                          [](TForm1& f) { f.M91Click(); });
    menu->addAction(form.M91);
    menu->addSeparator();
    form.M99 = NewCommand(form, QStringLiteral("About..."), {}, [](TForm1& f) { f.M99Click(); });
    menu->addAction(form.M99);
}

void BuildColorsMenu(TForm1& form)
{
    // Between "File" and "About"; like theirs, the captions carry no
    // accelerator letters.
    QMenu* menu = form.menuBar()->addMenu(QStringLiteral("Colors"));
    form.MenuColors = menu;

    form.ActionPickColor =
        NewCommand(form, QStringLiteral("Pick a color from the screen"), {QKeySequence(Qt::Key_P)},
                   [](TForm1& f) { f.PickColorClick(); });
    menu->addAction(form.ActionPickColor);
    menu->addSeparator();

    form.ActionPasteCode = NewCommand(form, QStringLiteral("Paste color code"),
                                      {QKeySequence(Qt::CTRL | Qt::Key_V)}, PasteCode);
    menu->addAction(form.ActionPasteCode);

    form.ActionAdjust =
        NewCommand(form, QStringLiteral("Adjust primary color"), {QKeySequence(Qt::CTRL | Qt::Key_J)},
                   [](TForm1& f) { f.AdjustToggled(f.ActionAdjust->isChecked()); });
    form.ActionAdjust->setCheckable(true);
    menu->addAction(form.ActionAdjust);
    menu->addSeparator();

    form.ActionCopyPrimaryCode =
        NewCommand(form, QStringLiteral("Copy primary color code"),
                   {QKeySequence(Qt::CTRL | Qt::Key_C)}, [](TForm1& f) { CopyCode(f, 0); });
    menu->addAction(form.ActionCopyPrimaryCode);

    form.MenuCopyPrimaryAs = menu->addMenu(QStringLiteral("Copy primary color as"));
    // A submenu of commands is greyed with them.
    CommandGroup(form)->addAction(form.MenuCopyPrimaryAs->menuAction());
    const std::pair<const char*, CssNotation> notations[] = {
        {"rgb()", CssNotation::Rgb},     {"hsl()", CssNotation::Hsl},
        {"hwb()", CssNotation::Hwb},     {"lab()", CssNotation::Lab},
        {"lch()", CssNotation::Lch},     {"oklab()", CssNotation::Oklab},
        {"oklch()", CssNotation::Oklch}, {"color(display-p3)", CssNotation::DisplayP3}};
    static_assert(std::size(notations) == std::tuple_size_v<decltype(form.ActionCopyPrimaryAs)>);
    for (std::size_t k = 0; k < std::size(notations); ++k) {
        const CssNotation notation = notations[k].second;
        form.ActionCopyPrimaryAs[k] =
            NewCommand(form, QString::fromLatin1(notations[k].first), {},
                       [notation](TForm1& f) { f.CopyPrimaryAs(notation); });
        form.MenuCopyPrimaryAs->addAction(form.ActionCopyPrimaryAs[k]);
    }

    form.MenuCopySchemeAs = menu->addMenu(QStringLiteral("Copy scheme as"));
    CommandGroup(form)->addAction(form.MenuCopySchemeAs->menuAction());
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

    form.ActionShowVision = NewCommand(
        form, QStringLiteral("Show color vision"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
        [](TForm1& f) { f.ShowVisionToggled(f.ActionShowVision->isChecked()); });
    form.ActionShowVision->setCheckable(true);
    menu->addAction(form.ActionShowVision);

    form.ActionShowHarmonies =
        NewCommand(form, QStringLiteral("Show harmonies"), {QKeySequence(Qt::CTRL | Qt::Key_H)},
                   [](TForm1& f) { f.ShowHarmoniesToggled(f.ActionShowHarmonies->isChecked()); });
    form.ActionShowHarmonies->setCheckable(true);
    menu->addAction(form.ActionShowHarmonies);
}

// Between "Colors" and "About".
void BuildPaletteMenu(TForm1& form)
{
    QMenu* menu = form.menuBar()->addMenu(QStringLiteral("Palette"));
    form.MenuPalette = menu;
    form.ActionAddToPalette =
        NewCommand(form, QStringLiteral("Add primary color to palette"),
                   {QKeySequence(Qt::CTRL | Qt::Key_D)}, [](TForm1& f) { f.AddToPaletteClick(); });
    menu->addAction(form.ActionAddToPalette);
    form.ActionShowPalette = NewCommand(
        form, QStringLiteral("Show palette"), {QKeySequence(Qt::CTRL | Qt::Key_L)},
        [](TForm1& f) { f.ShowPaletteToggled(f.ActionShowPalette->isChecked()); });
    form.ActionShowPalette->setCheckable(true);
    menu->addAction(form.ActionShowPalette);
    menu->addSeparator();
    form.ActionImportColors = NewCommand(form, QStringLiteral("Import colors..."), {},
                                         [](TForm1& f) { f.ImportColorsClick(); });
    menu->addAction(form.ActionImportColors);
    form.ActionExportPalette = NewCommand(form, QStringLiteral("Export palette as..."), {},
                                          [](TForm1& f) { f.ExportPaletteClick(); });
    menu->addAction(form.ActionExportPalette);
}

}  // namespace

void PasteCode(TForm1& form)
{
    // Read without holding the window: an owner that never answers would.
    // An answer that comes once the window takes no commands is dropped.
    ClipboardReaderOf(form).Start([&form](const QString& text) {
        if (form.TakesCommands())
            form.SetPrimaryFromColorText(text);
    });
}

void InstallWindowCommands(TForm1& form)
{
    // Not exclusive: the group only switches its actions on and off
    // together, as the form's guard says.
    auto* commands = new QActionGroup(&form);
    commands->setObjectName(QStringLiteral("Commands"));
    commands->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    QObject::connect(&form.Door(), &FormDoor::commandsTakenChanged, commands,
                     &QActionGroup::setEnabled);

    BuildFileMenu(form);
    BuildEditMenu(form);
    BuildColorsMenu(form);
    BuildPaletteMenu(form);
    BuildAboutMenu(form);
    InstallRowKeys(form);
}

}  // namespace huevora
