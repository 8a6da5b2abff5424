// The main window: sliders for the primary colour, the row of six matching
// swatches with their codes, the menu commands and the status bar. The
// window holds all state; the colour model (huevora/colour.h) does all the
// colour arithmetic. Its own files (UColorPicker.cpp, UColorPickerControls.cpp
// and WindowCommands.cpp) work with its controls; every other room reaches
// it only through Door().
#pragma once

#include "ErrorDisplay.h"

#include "huevora/colour.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QByteArray;
class QActionGroup;
class QFileDialog;
class QGroupBox;
class QKeySequence;
class QLabel;
class QMenu;
class QPushButton;
class QShortcut;
class QSlider;
class QTimer;

namespace huevora {
class ChannelStrip;
class AdjustView;
class ColourHistory;
class FormDoor;
class ContrastView;
class ExportWriter;
class HarmonyView;
class PaletteKeeper;
class PaletteView;
class VisionView;
class PickMode;
class PortalPick;
class PressRouter;
class StatusBarClicks;
class Swatch;
class TScreenPixelReader;
}  // namespace huevora

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // -----------------------------------------------------------------
    // The controls and the handlers, under the names they have always had,
    // so that tests drive the window as a user does. No room touches them.

    // Menu.
    QMenu* MenuFile = nullptr;
    QAction* M15 = nullptr;  // Input primary color by HTML hex code
    QAction* M16 = nullptr;  // Export colors to HTML file
    QAction* M19 = nullptr;  // Exit
    QMenu* MenuAbout = nullptr;
    QAction* M91 = nullptr;  // Visit program web site
    QAction* M99 = nullptr;  // About...

    QMenu* MenuEdit = nullptr;
    QAction* ActionUndo = nullptr;  // Undo (Ctrl+Z), captioned with the step
    QAction* ActionRedo = nullptr;  // Redo (Ctrl+Shift+Z, Ctrl+Y)

    // The menus and the keys (CreateCommands builds them all): each
    // command is one action, shared by its menu item, its key and its
    // accessible action.
    QMenu* MenuColors = nullptr;
    QAction* ActionPickColor = nullptr;        // Pick a color from the screen (P)
    QAction* ActionPasteCode = nullptr;        // Paste color code (Ctrl+V)
    QAction* ActionAdjust = nullptr;           // Adjust primary color (Ctrl+J), checkable
    QAction* ActionCopyPrimaryCode = nullptr;  // Copy primary color code (Ctrl+C)
    QMenu* MenuCopyPrimaryAs = nullptr;
    // rgb(), hsl(), hwb(), lab(), lch(), oklab(), oklch(), color(display-p3)
    std::array<QAction*, 8> ActionCopyPrimaryAs{};
    QMenu* MenuCopySchemeAs = nullptr;
    std::array<QAction*, 4> ActionCopySchemeAs{};  // Codes, CSS, JSON, GIMP palette
    QAction* ActionExportScheme = nullptr;         // Export scheme as...
    QAction* ActionShowContrast = nullptr;         // Show contrast (Ctrl+K), checkable
    QAction* ActionShowVision = nullptr;           // Show color vision (Ctrl+Shift+K), checkable
    QAction* ActionShowHarmonies = nullptr;        // Show harmonies (Ctrl+H), checkable
    QMenu* MenuPalette = nullptr;
    QAction* ActionAddToPalette = nullptr;        // Add primary color to palette (Ctrl+D)
    QAction* ActionShowPalette = nullptr;         // Show palette (Ctrl+L), checkable
    QAction* ActionImportColors = nullptr;        // Import colors...
    QAction* ActionImportImage = nullptr;         // Import colors from image...
    QAction* ActionExportPalette = nullptr;       // Export palette as...
    QMenu* MenuSortPalette = nullptr;             // Sort palette
    std::array<QAction*, 3> ActionSortPalette{};  // By hue, By lightness, By chroma
    QAction* ActionRemoveDuplicates = nullptr;    // Remove duplicates
    // Keys only: Ctrl+1..Ctrl+6 copy code k; 2..6 promote swatch k ([0] is
    // null: swatch 1 is the primary itself).
    std::array<QAction*, 6> ActionCopyCode{};
    std::array<QAction*, 6> ActionPromote{};

    // "Select primary color..." group.
    QGroupBox* GroupBox1;
    QSlider* TrackBarRed;
    QSlider* TrackBarGreen;
    QSlider* TrackBarBlue;
    huevora::ChannelStrip* ImageRed;
    huevora::ChannelStrip* ImageGreen;
    huevora::ChannelStrip* ImageBlue;
    huevora::Swatch* PrimaryColor;
    QPushButton* Button1;  // Create random color
    QPushButton* Button2;  // Pick a color (hidden)

    // "...and watch matching colors change" group.
    QGroupBox* GroupBox2;
    huevora::Swatch* Shape1;
    huevora::Swatch* Shape2;
    huevora::Swatch* Shape3;
    huevora::Swatch* Shape4;
    huevora::Swatch* Shape5;
    huevora::Swatch* Shape6;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;

    QLabel* StatusCredit;
    QLabel* StatusSite;

    QTimer* Timer2;
    QFileDialog* SaveDialog1 = nullptr;  // created on first export
    QFileDialog* SaveDialog2 = nullptr;  // created on first "Export scheme as..."
    // The contrast window, built on its first showing: nothing of it is
    // made while the program starts.
    huevora::ContrastView* ContrastView1 = nullptr;
    // The colour-vision window, likewise built on its first showing.
    huevora::VisionView* VisionView1 = nullptr;
    // The harmonies window, likewise.
    huevora::HarmonyView* HarmonyView1 = nullptr;
    // The palette window, likewise.
    huevora::PaletteView* PaletteView1 = nullptr;
    // The Adjust window, likewise.
    huevora::AdjustView* AdjustView1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;  // created on first "Import colors..."
    QFileDialog* SaveDialog3 = nullptr;  // created on first "Export palette as..."
    QFileDialog* OpenDialog2 = nullptr;  // created on first "Import colors from image..."

    // The primary colour as last read from the sliders, and its HSV.
    huevora::TRGBColor FRGB;
    huevora::THSVColor FHSV;

    void FormClose();

    // The update cycle.
    void TrackBarChange();
    void TrackBarChangedClick();

    // Commands.
    void Button1Click();
    void ShapeToPrimary(huevora::Swatch* shape);
    void M15Click();
    // The typed code's rule, for the input box: read `code` as HtmlToRgb
    // does and set the sliders blue, red, green; a bad code is reported and
    // changes nothing.
    void SetPrimaryFromCode(const QString& code);
    // A paste's and a drop's rule: `text` read as any CSS colour
    // (ReadPastedColor, PastedColor), set as one step as SetPrimaryFromCode
    // does; blank text does nothing, a bad colour is reported and changes
    // nothing.
    void SetPrimaryFromColorText(const QString& text);
    // A colour from outside (a typed code, the desktop portal's picker, the
    // palette) becomes the primary as one user step named `step` (the Edit
    // menu shows "Undo " and it): sliders blue, red, green, then the update
    // cycle.
    void SetPrimary(const huevora::TRGBColor& rgb,
                    const QString& step = QStringLiteral("color code"));
    void M16Click();
    void M91Click();
    void M99Click();

    void ExportSchemeClick();

    // Desktop colour pick mode (PickMode does the work).
    void Button2Click();
    void Timer2Timer();
    // True while the desktop portal's picker has not answered yet.
    bool IsAwaitingPortal() const;
    // Esc in the pick mode: back to the colour from before the pick.
    void PickEscape();
    // True exactly while the pick mode is on, that is while Button2 is
    // disabled.
    bool IsPicking() const;

    // Whether a command may run now: no modal box open, no pick under way.
    bool TakesCommands() const;

    // -----------------------------------------------------------------
    // The door every room beside the form is handed.
    huevora::FormDoor& Door() const;

    // -----------------------------------------------------------------
    // Test seams.

    // The pick mode's access to the desktop's pixels, held from FormCreate to
    // FormClose. A test may put in a reader of its own (a session without
    // screen access).
    std::unique_ptr<huevora::TScreenPixelReader> FScreenDC;

    // Seed source of the random colour: milliseconds since midnight UTC.
    std::function<std::uint32_t()> RandomSeedClock;
    // Shows the prepared save dialog and returns the chosen path, or an
    // empty string when the user cancels.
    std::function<QString(QFileDialog&)> ExecSaveDialog;

    std::array<huevora::Swatch*, 6> Shapes() const;
    std::array<QLabel*, 6> Labels() const;

    // The steps of undo and redo.
    huevora::ColourHistory& History() const { return *history_; }
    // The saved and recent colours (read on first use).
    huevora::PaletteKeeper& Palette() const { return *palette_; }
    // The writer of "Export colors to HTML file" and "Export scheme as...".
    huevora::ExportWriter& Exports() const { return *exports_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A colour dropped anywhere on the window becomes the primary, as a
    // paste of it would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void UpdateSwatches();
    void LabelDblClick(QLabel* label);
    void M19Click();
    // Edit menu.
    void UndoClick();
    void RedoClick();
    // The Colors menu's commands.
    // "Pick a color from the screen" (P): the pick mode on X11; the desktop
    // portal's picker on Wayland, where a program cannot read the screen.
    void PickColorClick();
    void CopyPrimaryAs(huevora::CssNotation notation);
    void CopySchemeAs(huevora::SchemeFormat format);
    void ShowContrastToggled(bool on);
    void ShowVisionToggled(bool on);
    void ShowHarmoniesToggled(bool on);
    void AdjustToggled(bool on);
    // The Palette menu's commands.
    void AddToPaletteClick();
    void ShowPaletteToggled(bool on);
    void ImportColorsClick();
    void ImportImageClick();
    void ExportPaletteClick();
    void PasteCodeClick();
    // `color` becomes the primary without a step of its own: the sliders
    // set in silence, then the update cycle once.
    void MovePrimary(huevora::TColor color);
    // The six colours of the row, primary first, as the swatches show them.
    std::array<huevora::TColor, 6> RowColors() const;
    void ShowError(const std::exception& error);
    // The label texts, left to right: the row as the window shows it.
    std::array<std::string, 6> RowCodes() const;

    // The menus and every command's action, with its keys and its guard
    // (WindowCommands.cpp): the one place they are built.
    void CreateCommands();
    QAction* NewCommand(const QString& text, const QList<QKeySequence>& keys,
                        std::function<void()> command);
    void CreateFileMenu();
    void CreateEditMenu();
    void CreateColorsMenu();
    void CreatePaletteMenu();
    void CreateAboutMenu();
    void CreateRowKeys();

    void MakeDoor();
    void BuildPrimaryGroup(QWidget* client);
    void BuildSwatchGroup(QWidget* client);
    void BuildStatusBar();
    void NameControls();
    void RouteMouse();

    void SetCode(QLabel* label, huevora::TColor color);
    // Undo and redo: the sliders set in silence, then the update cycle once.
    void ApplyPrimary(huevora::TColor color);
    huevora::TColor SliderColor() const;
    void WireHistory();

    // Emits commandsTakenChanged when TakesCommands() has changed since it
    // last did, and keeps the random-colour button off during a pick.
    void UpdateCommandsTaken();
    // The save dialog's starting file: the last path chosen in it, or its
    // name alone when that folder has gone.
    static void OfferLastPath(QFileDialog& dialog, const QString& last);
    // Hands the file's bytes to the writer; a failure comes back to the
    // error display once the write has ended.
    void WriteExport(const QString& path, const QByteArray& bytes);

    // A tick's sample: the primary swatch shows it and, in the pick mode,
    // the sliders move there, red, green, blue.
    void FollowPick(huevora::TColor sample);

    void WMLButtonDown(QMouseEvent* event);
    void WMRButtonDown(QMouseEvent* event);

    // Every handler runs its body through here: a failure ends the handler
    // and is shown to the user, and never travels on into Qt's event loop.
    template <typename Body>
    void Handle(Body&& body) noexcept
    {
        try {
            body();
        } catch (const std::exception& error) {
            huevora::ShowError(this, error);
        }
    }

    // The form's one FormDoor, which its signals go out through.
    class TDoor;
    TDoor* door_ = nullptr;
    huevora::PickMode* pickMode_ = nullptr;
    // The sliders' colour when the pick began, for Esc.
    huevora::TColor pickBefore_ = 0;
    huevora::ColourHistory* history_ = nullptr;
    huevora::PaletteKeeper* palette_ = nullptr;
    huevora::ExportWriter* exports_ = nullptr;
    // Built on the first pick through the desktop portal.
    std::unique_ptr<huevora::PortalPick> portalPick_;
    // Esc, on only while the portal's picker is pending.
    QShortcut* portalEscape_ = nullptr;
    huevora::PressRouter* pressRouter_ = nullptr;
    huevora::StatusBarClicks* statusBarClicks_ = nullptr;
    QString lastExportPath_;
    QString lastSchemeExportPath_;
    QString lastPaletteExportPath_;
    // What commandsTakenChanged last said.
    bool commandsTaken_ = true;
    // A modal box blocks this window (Qt's WindowBlocked until
    // WindowUnblocked).
    bool blocked_ = false;
};
