// TForm1::CreateCommands: the window's commands as actions, each shared by
// its menu item, its key and its accessible action, so each command and its
// guard live once:
//   File menu     "Input primary color by HTML hex code", "Export colors to
//                 HTML file", "Exit" (no command: always possible)
//   Colors menu   "Pick a color from the screen" (P), "Paste color code"
//                 (Ctrl+V), "Adjust primary color" (Ctrl+J), "Copy primary
//                 color code" (Ctrl+C), "Copy primary color as", "Copy
//                 scheme as", "Export scheme as...", "Show contrast" (Ctrl+K),
//                 "Show color vision" (Ctrl+Shift+K), "Show harmonies"
//                 (Ctrl+H)
//   keys only     Ctrl+1..Ctrl+6 copy code k, as a double-click on it;
//                 2..6 (top row or keypad) promote swatch k, as a click on it
//   About menu    "Visit program web site (for updates)", "About..."
// The keys work wherever the focus is in the main window. No command runs
// while a modal box is open or the pick mode holds the mouse.
#include "UColorPicker.h"

#include "ClipboardRead.h"
#include "ColorTransfer.h"
#include "ColourHistory.h"
#include "FormDoor.h"
#include "PaletteKeeper.h"
#include "Swatch.h"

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

}  // namespace

}  // namespace huevora

using namespace huevora;

QAction* TForm1::NewCommand(const QString& text, const QList<QKeySequence>& keys,
                            std::function<void()> command)
{
    auto* action = new QAction(text, this);
    CommandGroup(*this)->addAction(action);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setAutoRepeat(false);
    // Keep every item where it is on every platform.
    action->setMenuRole(QAction::NoRole);
    addAction(action);
    QObject::connect(action, &QAction::triggered, this,
                     [this, action, command = std::move(command)](bool checked) {
                         if (TakesCommands()) {
                             command();
                             return;
                         }
                         // A refused toggle leaves its check mark as it was.
                         if (action->isCheckable())
                             action->setChecked(!checked);
                     });
    return action;
}

// Each row widget with a command carries its action as its one action, so
// that its accessible action is the key's own command.
void TForm1::CreateRowKeys()
{
    for (std::size_t index = 0; index < 6; ++index) {
        const auto digit = Qt::Key(Qt::Key_1 + int(index));
        ActionCopyCode[index] = NewCommand(QStringLiteral("Copy color code %1").arg(index + 1),
                                           {QKeySequence(Qt::CTRL | digit)},
                                           [this, index] { LabelDblClick(Labels()[index]); });
        Labels()[index]->addAction(ActionCopyCode[index]);
        // Swatch 1 is the primary itself: there is nothing to promote.
        if (index == 0)
            continue;
        ActionPromote[index] =
            NewCommand(QStringLiteral("Promote swatch %1 to primary color").arg(index + 1),
                       {QKeySequence(digit), QKeySequence(Qt::KeypadModifier | digit)},
                       [this, index] { ShapeToPrimary(Shapes()[index]); });
        Shapes()[index]->addAction(ActionPromote[index]);
    }
}

void TForm1::CreateFileMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("File"));
    MenuFile = menu;
    M15 = NewCommand(QStringLiteral("Input primary color by HTML hex code"), {},
                     [this] { M15Click(); });
    menu->addAction(M15);
    M16 = NewCommand(QStringLiteral("Export colors to HTML file"), {}, [this] { M16Click(); });
    menu->addAction(M16);
    menu->addSeparator();
    // Leaving is always possible: Exit is no command under the guard.
    M19 = menu->addAction(QStringLiteral("Exit"));
    M19->setMenuRole(QAction::NoRole);
    QObject::connect(M19, &QAction::triggered, this, [this] { M19Click(); });
}

// "Undo" and "Redo" name the step they would take back or take again, and
// are greyed while there is none (as well as while no command is taken).
void TForm1::CreateEditMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Edit"));
    MenuEdit = menu;
    const QUndoStack* steps = History().Stack();
    ActionUndo = NewCommand(QStringLiteral("Undo"), {QKeySequence::Undo}, [this] { UndoClick(); });
    // QKeySequence::Redo gives only Ctrl+Shift+Z here; Ctrl+Y is as common.
    ActionRedo = NewCommand(
        QStringLiteral("Redo"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        [this] { RedoClick(); });
    FollowSteps(ActionUndo, steps, QStringLiteral("Undo"), &QUndoStack::canUndoChanged,
                &QUndoStack::undoTextChanged, &QUndoStack::canUndo, &QUndoStack::undoText);
    FollowSteps(ActionRedo, steps, QStringLiteral("Redo"), &QUndoStack::canRedoChanged,
                &QUndoStack::redoTextChanged, &QUndoStack::canRedo, &QUndoStack::redoText);
    menu->addAction(ActionUndo);
    menu->addAction(ActionRedo);
}

void TForm1::CreateAboutMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("About"));
    MenuAbout = menu;
    M91 = NewCommand(QStringLiteral("Visit program web site (for updates)"), {},
                     [this] { M91Click(); });
    menu->addAction(M91);
    menu->addSeparator();
    M99 = NewCommand(QStringLiteral("About..."), {}, [this] { M99Click(); });
    menu->addAction(M99);
}

void TForm1::CreateColorsMenu()
{
    // Between "File" and "About"; like theirs, the captions carry no
    // accelerator letters.
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Colors"));
    MenuColors = menu;

    ActionPickColor = NewCommand(QStringLiteral("Pick a color from the screen"),
                                 {QKeySequence(Qt::Key_P)}, [this] { PickColorClick(); });
    menu->addAction(ActionPickColor);
    menu->addSeparator();

    ActionPasteCode =
        NewCommand(QStringLiteral("Paste color code"), {QKeySequence(Qt::CTRL | Qt::Key_V)},
                   [this] { PasteCodeClick(); });
    menu->addAction(ActionPasteCode);

    ActionAdjust =
        NewCommand(QStringLiteral("Adjust primary color"), {QKeySequence(Qt::CTRL | Qt::Key_J)},
                   [this] { AdjustToggled(ActionAdjust->isChecked()); });
    ActionAdjust->setCheckable(true);
    menu->addAction(ActionAdjust);
    menu->addSeparator();

    ActionCopyPrimaryCode =
        NewCommand(QStringLiteral("Copy primary color code"), {QKeySequence(Qt::CTRL | Qt::Key_C)},
                   [this] { LabelDblClick(Label1); });
    menu->addAction(ActionCopyPrimaryCode);

    MenuCopyPrimaryAs = menu->addMenu(QStringLiteral("Copy primary color as"));
    // A submenu of commands is greyed with them.
    CommandGroup(*this)->addAction(MenuCopyPrimaryAs->menuAction());
    const std::pair<const char*, CssNotation> notations[] = {
        {"rgb()", CssNotation::Rgb},     {"hsl()", CssNotation::Hsl},
        {"hwb()", CssNotation::Hwb},     {"lab()", CssNotation::Lab},
        {"lch()", CssNotation::Lch},     {"oklab()", CssNotation::Oklab},
        {"oklch()", CssNotation::Oklch}, {"color(display-p3)", CssNotation::DisplayP3}};
    static_assert(std::size(notations) == std::tuple_size_v<decltype(ActionCopyPrimaryAs)>);
    for (std::size_t k = 0; k < std::size(notations); ++k) {
        const CssNotation notation = notations[k].second;
        ActionCopyPrimaryAs[k] = NewCommand(QString::fromLatin1(notations[k].first), {},
                                            [this, notation] { CopyPrimaryAs(notation); });
        MenuCopyPrimaryAs->addAction(ActionCopyPrimaryAs[k]);
    }

    MenuCopySchemeAs = menu->addMenu(QStringLiteral("Copy scheme as"));
    CommandGroup(*this)->addAction(MenuCopySchemeAs->menuAction());
    const std::pair<const char*, SchemeFormat> formats[] = {
        {"Codes", SchemeFormat::Plain},
        {"CSS custom properties", SchemeFormat::Css},
        {"JSON", SchemeFormat::Json},
        {"GIMP palette", SchemeFormat::Gpl}};
    for (std::size_t k = 0; k < std::size(formats); ++k) {
        const SchemeFormat format = formats[k].second;
        ActionCopySchemeAs[k] = NewCommand(QString::fromLatin1(formats[k].first), {},
                                           [this, format] { CopySchemeAs(format); });
        MenuCopySchemeAs->addAction(ActionCopySchemeAs[k]);
    }

    ActionExportScheme =
        NewCommand(QStringLiteral("Export scheme as..."), {}, [this] { ExportSchemeClick(); });
    menu->addAction(ActionExportScheme);
    menu->addSeparator();

    ActionShowContrast =
        NewCommand(QStringLiteral("Show contrast"), {QKeySequence(Qt::CTRL | Qt::Key_K)},
                   [this] { ShowContrastToggled(ActionShowContrast->isChecked()); });
    ActionShowContrast->setCheckable(true);
    menu->addAction(ActionShowContrast);

    ActionShowVision = NewCommand(QStringLiteral("Show color vision"),
                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
                                  [this] { ShowVisionToggled(ActionShowVision->isChecked()); });
    ActionShowVision->setCheckable(true);
    menu->addAction(ActionShowVision);

    ActionShowHarmonies =
        NewCommand(QStringLiteral("Show harmonies"), {QKeySequence(Qt::CTRL | Qt::Key_H)},
                   [this] { ShowHarmoniesToggled(ActionShowHarmonies->isChecked()); });
    ActionShowHarmonies->setCheckable(true);
    menu->addAction(ActionShowHarmonies);
}

// Between "Colors" and "About".
void TForm1::CreatePaletteMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Palette"));
    MenuPalette = menu;
    ActionAddToPalette =
        NewCommand(QStringLiteral("Add primary color to palette"),
                   {QKeySequence(Qt::CTRL | Qt::Key_D)}, [this] { AddToPaletteClick(); });
    menu->addAction(ActionAddToPalette);
    ActionShowPalette =
        NewCommand(QStringLiteral("Show palette"), {QKeySequence(Qt::CTRL | Qt::Key_L)},
                   [this] { ShowPaletteToggled(ActionShowPalette->isChecked()); });
    ActionShowPalette->setCheckable(true);
    menu->addAction(ActionShowPalette);
    menu->addSeparator();
    ActionImportColors =
        NewCommand(QStringLiteral("Import colors..."), {}, [this] { ImportColorsClick(); });
    menu->addAction(ActionImportColors);
    ActionImportImage = NewCommand(QStringLiteral("Import colors from image..."), {},
                                   [this] { ImportImageClick(); });
    menu->addAction(ActionImportImage);
    ActionExportPalette =
        NewCommand(QStringLiteral("Export palette as..."), {}, [this] { ExportPaletteClick(); });
    menu->addAction(ActionExportPalette);
    menu->addSeparator();
    MenuSortPalette = menu->addMenu(QStringLiteral("Sort palette"));
    CommandGroup(*this)->addAction(MenuSortPalette->menuAction());
    static constexpr std::pair<const char*, PaletteSortKey> kSorts[] = {
        {"By hue", PaletteSortKey::Hue},
        {"By lightness", PaletteSortKey::Lightness},
        {"By chroma", PaletteSortKey::Chroma},
    };
    for (std::size_t k = 0; k < std::size(kSorts); ++k) {
        const PaletteSortKey key = kSorts[k].second;
        ActionSortPalette[k] = NewCommand(QString::fromLatin1(kSorts[k].first), {},
                                          [this, key] { Palette().Sort(key); });
        MenuSortPalette->addAction(ActionSortPalette[k]);
    }
    ActionRemoveDuplicates = NewCommand(QStringLiteral("Remove duplicates"), {},
                                        [this] { Palette().RemoveDuplicates(); });
    menu->addAction(ActionRemoveDuplicates);
}

void TForm1::PasteCodeClick()
{
    // Read without holding the window: an owner that never answers would.
    // An answer that comes once the window takes no commands is dropped.
    ClipboardReaderOf(*this).Start([this](const QString& text) {
        if (TakesCommands())
            SetPrimaryFromColorText(text);
    });
}

void TForm1::CreateCommands()
{
    // Not exclusive: the group only switches its actions on and off
    // together, as the form's guard says.
    auto* commands = new QActionGroup(this);
    commands->setObjectName(QStringLiteral("Commands"));
    commands->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    QObject::connect(&Door(), &FormDoor::commandsTakenChanged, commands, &QActionGroup::setEnabled);

    CreateFileMenu();
    CreateEditMenu();
    CreateColorsMenu();
    CreatePaletteMenu();
    CreateAboutMenu();
    CreateRowKeys();
}
