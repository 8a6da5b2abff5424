// The main window: sliders for the primary colour, the row of six matching
// swatches with their codes, the menu commands and the status bar.
//
// The window holds all state; the colour model (huevora/colour.h) does all
// the colour arithmetic. Controls and handlers are public so that they can be
// driven the way a user drives them.
//
// Where each job lives:
//   UColorPicker.cpp          the update cycle and the commands
//   UColorPickerControls.cpp  building, placing and naming the controls
//   PickMode.*                the desktop colour pick: grab, timer, screen
//   PortalPick.*              the same through the desktop portal (Wayland)
//   MouseRouting.*            which press and release reach which command
//   CodeLabel.*, Swatch.*     the row's controls
//   SchemeExport.*            the scheme in the tool's forms (copy, export)
//   ColorTransfer.*           a colour out by the clipboard, in by a drop
//   ClipboardRead.*           the clipboard's text for a paste, never waited on
//   ContrastView.*            the contrast window
#pragma once

#include "ErrorDisplay.h"

#include "huevora/colour.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QTimer;

namespace huevora {
class ChannelStrip;
class ContrastView;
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

    // Menu.
    QMenu* MenuFile;
    QAction* M15;  // Input primary color by HTML hex code
    QAction* M16;  // Export colors to HTML file
    QAction* M19;  // Exit
    QMenu* MenuAbout;
    QAction* M91;  // Visit program web site
    QAction* M99;  // About...

    // The "Colors" menu and the keys (WindowCommands.* builds them): each
    // command is one action, shared by its menu item, its key and its
    // accessible action.
    QMenu* MenuColors = nullptr;
    QAction* ActionPickColor = nullptr;        // Pick a color from the screen (P)
    QAction* ActionPasteCode = nullptr;        // Paste color code (Ctrl+V)
    QAction* ActionCopyPrimaryCode = nullptr;  // Copy primary color code (Ctrl+C)
    QMenu* MenuCopyPrimaryAs = nullptr;
    std::array<QAction*, 3> ActionCopyPrimaryAs{};  // rgb(), hsl(), oklch()
    QMenu* MenuCopySchemeAs = nullptr;
    std::array<QAction*, 4> ActionCopySchemeAs{};  // Codes, CSS, JSON, GIMP palette
    QAction* ActionExportScheme = nullptr;         // Export scheme as...
    QAction* ActionShowContrast = nullptr;         // Show contrast (Ctrl+K), checkable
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

    // The primary colour as last read from the sliders, and its HSV.
    huevora::TRGBColor FRGB;
    huevora::THSVColor FHSV;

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
    // The label texts, left to right: the row as the window shows it.
    std::array<std::string, 6> RowCodes() const;

    void FormCreate();
    void FormClose();

    // The update cycle.
    void TrackBarChange();
    void UpdateSwatches();
    void TrackBarChangedClick();

    // Commands.
    void Button1Click();
    void ShapeToPrimary(huevora::Swatch* shape);
    void LabelDblClick(QLabel* label);
    void M15Click();
    // The typed code's rule, for the input box and a paste: read `code` as
    // HtmlToRgb does and set the sliders blue, red, green; a bad code is
    // reported and changes nothing.
    void SetPrimaryFromCode(const QString& code);
    // A colour from outside (a typed code, the desktop portal's picker)
    // becomes the primary: sliders blue, red, green, then the update cycle.
    void SetPrimary(const huevora::TRGBColor& rgb);
    void M16Click();
    void M19Click();
    void M91Click();
    void M99Click();

    // The Colors menu's commands.
    // "Pick a color from the screen" (P): the pick mode on X11; the desktop
    // portal's picker on Wayland, where a program cannot read the screen.
    void PickColorClick();
    void CopyPrimaryAs(huevora::CssNotation notation);
    void CopySchemeAs(huevora::SchemeFormat format);
    void ExportSchemeClick();
    void ShowContrastToggled(bool on);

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

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A colour dropped anywhere on the window becomes the primary, as a
    // paste of it would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenu();
    void BuildPrimaryGroup(QWidget* client);
    void BuildSwatchGroup(QWidget* client);
    void BuildStatusBar();
    void NameControls();
    void RouteMouse();

    void SetCode(QLabel* label, const std::string& code);
    // The contrast window, once built, shows the row's six colours.
    void UpdateContrastView();
    // The save dialog's starting file: the last path chosen in it, or its
    // name alone when that folder has gone.
    static void OfferLastPath(QFileDialog& dialog, const QString& last);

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

    std::unique_ptr<huevora::PickMode> pickMode_;
    // Built on the first pick through the desktop portal.
    std::unique_ptr<huevora::PortalPick> portalPick_;
    huevora::PressRouter* pressRouter_ = nullptr;
    huevora::StatusBarClicks* statusBarClicks_ = nullptr;
    QString lastExportPath_;
    QString lastSchemeExportPath_;
};
