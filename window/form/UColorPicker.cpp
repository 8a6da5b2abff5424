// The window's state and what changes it: the update cycle that carries a
// colour change to the screen, and the commands of the menu, the buttons,
// the swatches and the code labels.
#include "UColorPicker.h"

#include "AdjustView.h"
#include "ColorTransfer.h"
#include "ColourHistory.h"
#include "ContrastView.h"
#include "ExportWriter.h"
#include "FormDoor.h"
#include "HarmonyView.h"
#include "ImagePaletteDialog.h"
#include "PaletteKeeper.h"
#include "PaletteView.h"
#include "PickMode.h"
#include "PortalPick.h"
#include "ProgramInfo.h"
#include "SchemeExport.h"
#include "ScreenPixel.h"
#include "Swatch.h"
#include "VisionView.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <stdexcept>

using namespace huevora;

namespace {

// The file dialogs' icons and types, told by name alone. Qt's own provider
// reads a file whose name says too little, to guess its type, and a pipe
// put in the folder (or a file swapped for one) would hold that read, and
// the window with it, for ever.
class TypesByName : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        return QFileIconProvider::icon(info.isDir() ? QFileIconProvider::Folder
                                                    : QFileIconProvider::File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    }
};

// How long a closing window waits for exports still being written.
constexpr std::chrono::seconds kExportsAtClose{10};

void DetectTypesByName(QFileDialog& dialog)
{
    static TypesByName provider;
    dialog.setIconProvider(&provider);
}

}  // namespace

class TForm1::TDoor final : public FormDoor {
public:
    explicit TDoor(TForm1& form) : FormDoor(&form), form_(form) {}

    std::array<TColor, 6> RowColors() const override { return form_.RowColors(); }
    void SetPrimary(const TRGBColor& rgb, const QString& step) override
    {
        form_.SetPrimary(rgb, step);
    }
    void PushStep(QUndoCommand* step) override { form_.history_->Push(step); }
    void BeginStep() override { form_.history_->Begin(); }
    void EndStep(const QString& step) override { form_.history_->End(step); }
    void MovedInRun(const QObject* control, const QString& step) override
    {
        form_.history_->Moved(control, step);
    }
    void MovePrimary(TColor color) override { form_.MovePrimary(color); }
    bool TakesCommands() const override { return form_.TakesCommands(); }
    void ShowError(const std::exception& error) override { form_.ShowError(error); }
    QWidget& Window() const override { return form_; }

private:
    TForm1& form_;
};

FormDoor& TForm1::Door() const
{
    return *door_;
}

void TForm1::MakeDoor()
{
    door_ = new TDoor(*this);
}

TForm1::~TForm1()
{
    // Tearing the window down moves the focus; a run of slider moves must
    // not be closed then, when the sliders' colour can no longer be read.
    QObject::disconnect(qApp, nullptr, history_, nullptr);
}

void TForm1::FormCreate()
{
    // Nothing is read from the screen yet: the reader costs nothing until the
    // pick mode asks it for a pixel.
    FScreenDC = std::make_unique<TX11PixelReader>();
}

void TForm1::FormClose()
{
    // What the user exported is written before the window goes, or its
    // failure told, however slow the disk: within a bound, since a disk
    // that never answers must not keep the program from ending.
    exports_->Finish(kExportsAtClose);
    palette_->FinishExports(kExportsAtClose);
    // A window closed in the middle of a pick must not leave the pointer
    // grabbed or the timer reading the screen.
    if (IsPicking())
        pickMode_->Stop();
    // The windows beside this one go with it.
    emit door_->closing();
    // The portal's picker must not stay on the screen for a window that is
    // gone.
    if (portalPick_)
        portalPick_->Close();
    FScreenDC.reset();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------------------
// The update cycle

void TForm1::TrackBarChange()
{
    Handle([this] {
        FRGB = TRGBColor{static_cast<double>(TrackBarRed->value()),
                         static_cast<double>(TrackBarGreen->value()),
                         static_cast<double>(TrackBarBlue->value())};
        FHSV = RgbToHsv(FRGB);
        const TColor color = RgbToColor(FRGB);
        PrimaryColor->setColor(color);
        Shape1->setColor(color);
        SetCode(Label1, color);
        UpdateSwatches();
    });
}

void TForm1::UpdateSwatches()
{
    const auto matches = ComputeSwatches(FHSV);
    const auto shapes = Shapes();
    const auto labels = Labels();
    for (std::size_t k = 0; k < matches.size(); ++k) {
        shapes[k + 1]->setColor(RgbToColor(matches[k]));
        SetCode(labels[k + 1], RgbToColor(matches[k]));
    }
    // Every view follows every change of the row, the pick mode's included.
    emit door_->rowChanged(RowColors());
}

std::array<TColor, 6> TForm1::RowColors() const
{
    std::array<TColor, 6> colors;
    const auto shapes = Shapes();
    for (std::size_t k = 0; k < shapes.size(); ++k)
        colors[k] = shapes[k]->color();
    return colors;
}

void TForm1::TrackBarChangedClick()
{
    TrackBarChange();
}

std::array<std::string, 6> TForm1::RowCodes() const
{
    std::array<std::string, 6> codes;
    const auto labels = Labels();
    for (std::size_t k = 0; k < labels.size(); ++k)
        codes[k] = labels[k]->text().toStdString();
    return codes;
}

void TForm1::SetCode(QLabel* label, TColor color)
{
    label->setText(ColorCode(color));
    label->setAccessibleDescription(ColorDescription(color));
}

// ---------------------------------------------------------------------------
// Undo and redo

void TForm1::ApplyPrimary(TColor color)
{
    {
        // The sliders move in silence, in the order a command sets them;
        // then the update cycle runs once for the three.
        const QSignalBlocker blue(TrackBarBlue);
        const QSignalBlocker red(TrackBarRed);
        const QSignalBlocker green(TrackBarGreen);
        TrackBarBlue->setValue(BlueOf(color));
        TrackBarRed->setValue(RedOf(color));
        TrackBarGreen->setValue(GreenOf(color));
    }
    TrackBarChange();
}

TColor TForm1::SliderColor() const
{
    return ColorOfChannels(TrackBarRed->value(), TrackBarGreen->value(), TrackBarBlue->value());
}

void TForm1::UndoClick()
{
    Handle([this] { history_->Undo(); });
}

void TForm1::RedoClick()
{
    Handle([this] { history_->Redo(); });
}

// ---------------------------------------------------------------------------
// Whether commands are taken

bool TForm1::TakesCommands() const
{
    return !blocked_ && QApplication::activeModalWidget() == nullptr && !IsPicking();
}

void TForm1::UpdateCommandsTaken()
{
    // Drawing a random colour is a command like the others; the button
    // looks so during a pick (behind a modal box the whole window is out of
    // reach anyway).
    Button1->setEnabled(!IsPicking());
    const bool taken = TakesCommands();
    if (taken == commandsTaken_)
        return;
    commandsTaken_ = taken;
    emit door_->commandsTakenChanged(taken);
}

bool TForm1::event(QEvent* event)
{
    // Qt says when a modal box starts and stops blocking this window.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
        blocked_ = event->type() == QEvent::WindowBlocked;
        UpdateCommandsTaken();
    }
    return QMainWindow::event(event);
}

void TForm1::ShowError(const std::exception& error)
{
    huevora::ShowError(this, error);
}

// ---------------------------------------------------------------------------
// Commands

void TForm1::Button1Click()
{
    Handle([this] {
        // The same draw as huevora-scheme --random; each channel is set at
        // once, in the order it was drawn.
        const TRGBColor rgb = RandomPrimary(RandomSeedClock());
        history_->Begin();
        TrackBarBlue->setValue(static_cast<int>(rgb.B));
        TrackBarRed->setValue(static_cast<int>(rgb.R));
        TrackBarGreen->setValue(static_cast<int>(rgb.G));
        TrackBarChange();
        history_->End(QStringLiteral("random color"));
    });
}

void TForm1::ShapeToPrimary(Swatch* shape)
{
    Handle([this, shape] {
        const TColor color = shape->color();
        history_->Begin();
        PrimaryColor->setColor(color);
        TrackBarRed->setValue(RedOf(color));
        TrackBarGreen->setValue(GreenOf(color));
        TrackBarBlue->setValue(BlueOf(color));
        TrackBarChange();
        const auto shapes = Shapes();
        const auto at = std::find(shapes.begin(), shapes.end(), shape);
        history_->End(QStringLiteral("promote swatch %1").arg(at - shapes.begin() + 1));
    });
}

void TForm1::LabelDblClick(QLabel* label)
{
    Handle([label] { CopyColorCode(label->text()); });
}

void TForm1::M15Click()
{
    Handle([this] {
        QInputDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("HTML hex code color selection"));
        dialog.setLabelText(
            QStringLiteral("Please input HTML hex color code to use as the primary color."));
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(QString::fromLatin1(kInitialCode));
        if (auto* edit = dialog.findChild<QLineEdit*>()) {
            edit->setMaxLength(int(kTypedCodeMaxLength));
            edit->selectAll();
        }
        // Cancel, Esc and the close box keep the colour the user had.
        if (dialog.exec() != QDialog::Accepted)
            return;
        SetPrimaryFromCode(dialog.textValue());
    });
}

void TForm1::SetPrimaryFromCode(const QString& code)
{
    Handle([this, &code] { SetPrimary(CodeColor(code)); });
}

void TForm1::SetPrimaryFromColorText(const QString& text)
{
    Handle([this, &text] {
        if (PastedCode(text))
            SetPrimary(ColorToRgb(PastedColor(text)));
    });
}

void TForm1::SetPrimary(const TRGBColor& rgb, const QString& step)
{
    Handle([this, &rgb, &step] {
        history_->Begin();
        TrackBarBlue->setValue(static_cast<int>(Round(rgb.B)));
        TrackBarRed->setValue(static_cast<int>(Round(rgb.R)));
        TrackBarGreen->setValue(static_cast<int>(Round(rgb.G)));
        TrackBarChange();
        history_->End(step);
    });
}

void TForm1::MovePrimary(TColor color)
{
    Handle([this, color] { ApplyPrimary(color); });
}

void TForm1::M16Click()
{
    Handle([this] {
        if (!SaveDialog1) {
            SaveDialog1 = new QFileDialog(this);
            SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
            SaveDialog1->setDefaultSuffix(QStringLiteral("html"));
            DetectTypesByName(*SaveDialog1);
        }
        OfferLastPath(*SaveDialog1, lastExportPath_);
        const QString path = ExecSaveDialog(*SaveDialog1);
        if (path.isEmpty())
            return;
        lastExportPath_ = path;

        // The page shows what the window shows: the label texts.
        WriteExport(path, SchemeBytes(SchemeFormat::Html, RowCodes()));
    });
}

void TForm1::WriteExport(const QString& path, const QByteArray& bytes)
{
    // The bytes are the colours of this moment; the disk may take its time.
    exports_->Write(path, bytes, [this](const QString& error) {
        Handle([this, &error] {
            if (!error.isEmpty())
                throw std::runtime_error(error.toStdString());
        });
    });
}

void TForm1::OfferLastPath(QFileDialog& dialog, const QString& last)
{
    // Offer the last chosen path again; when its folder has gone (or never
    // was), the dialog cannot show it, so offer the name alone.
    if (last.isEmpty())
        return;
    const QFileInfo info(last);
    dialog.selectFile(info.absoluteDir().exists() ? last : info.fileName());
}

void TForm1::M19Click()
{
    close();
}

void TForm1::M91Click()
{
    // Whether a browser came up is the desktop's business; nothing to report.
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kSiteAddress) + QLatin1Char('/')));
}

void TForm1::M99Click()
{
    Handle([this] {
        const QString site = QString::fromLatin1(kSiteAddress);
        const QString text = QStringLiteral("Huevora version " HUEVORA_VERSION_TEXT "\n") +
                             QString::fromLatin1(kCreditLine) + QLatin1Char('\n') + site +
                             QStringLiteral("\n\n") +
                             QStringLiteral(
                                 "Visit the web site for more information and updates. "
                                 "You can also subscribe to the mailing list to "
                                 "receive a short e-mail when an update will be released.");
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text,
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        if (box.exec() == QMessageBox::Ok)
            QDesktopServices::openUrl(QUrl(site));
    });
}

// ---------------------------------------------------------------------------
// Colors menu commands

void TForm1::PickColorClick()
{
    Handle([this] {
        if (!SessionNeedsPortal()) {
            if (!IsPicking())
                pickMode_->Start();
            return;
        }
        if (!portalPick_) {
            portalPick_ = std::make_unique<PortalPick>(nullptr);
            // Esc takes the portal's picker away while a pick is pending,
            // and only then: a picker that never answers can always be
            // ended from here. Off before anything else hears of the end.
            portalEscape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
            portalEscape_->setContext(Qt::WindowShortcut);
            portalEscape_->setAutoRepeat(false);
            const auto ended = [this] { portalEscape_->setEnabled(false); };
            connect(portalEscape_, &QShortcut::activated, this, [this, ended] {
                portalPick_->Close();
                ended();
            });
            connect(portalPick_.get(), &PortalPick::picked, portalEscape_, ended);
            connect(portalPick_.get(), &PortalPick::cancelled, portalEscape_, ended);
            connect(portalPick_.get(), &PortalPick::failed, portalEscape_, ended);
            connect(portalPick_.get(), &PortalPick::picked, this,
                    [this](const TRGBColor& rgb) { SetPrimary(rgb, QStringLiteral("pick")); });
            connect(portalPick_.get(), &PortalPick::failed, this, [this](const QString& message) {
                ShowError(std::runtime_error(message.toStdString()));
            });
        }
        portalPick_->Start(PortalParentWindow(*this));
        portalEscape_->setEnabled(portalPick_->IsPending());
    });
}

void TForm1::CopyPrimaryAs(CssNotation notation)
{
    Handle([this, notation] {
        // The primary as the window shows it: the colour of Label1's code.
        const TColor primary = Shape1->color();
        CopyColorText(QString::fromStdString(CssColor(primary, notation)), primary);
    });
}

void TForm1::CopySchemeAs(SchemeFormat format)
{
    Handle([this, format] {
        const QByteArray text = SchemeBytes(format, RowCodes());
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text), QClipboard::Clipboard);
    });
}

void TForm1::ExportSchemeClick()
{
    Handle([this] {
        if (!SaveDialog2) {
            SaveDialog2 = NewExportDialog(this, SchemeExportChoices());
            DetectTypesByName(*SaveDialog2);
        }
        OfferLastPath(*SaveDialog2, lastSchemeExportPath_);
        const QString chosen = ExecSaveDialog(*SaveDialog2);
        if (chosen.isEmpty())
            return;
        const QString filter = SaveDialog2->selectedNameFilter();
        const QString path = PathOf(SchemeExportChoices(), chosen, filter);
        lastSchemeExportPath_ = path;
        WriteExport(path, SchemeBytes(SchemeFormat(FormatOf(SchemeExportChoices(), path, filter)),
                                      RowCodes()));
    });
}

namespace {

// A window beside the main one, shown or hidden by its checkable item; built
// the first time it is shown, so nothing of it is made at start-up.
template <typename View, typename Build>
void ShowToolWindow(View*& view, QAction* item, bool on, Build build)
{
    if (!on) {
        if (view)
            view->hide();
        return;
    }
    if (!view) {
        view = build();
        // Closed by the user: the menu item shows it is off.
        QObject::connect(view, &ToolWindow::closed, item, [item] { item->setChecked(false); });
    }
    view->show();
    view->raise();
}

}  // namespace

void TForm1::ShowContrastToggled(bool on)
{
    Handle([this, on] {
        ShowToolWindow(ContrastView1, ActionShowContrast, on,
                       [this] { return new ContrastView(*door_, *palette_); });
    });
}

void TForm1::ShowVisionToggled(bool on)
{
    Handle([this, on] {
        ShowToolWindow(VisionView1, ActionShowVision, on,
                       [this] { return new VisionView(*door_); });
    });
}

void TForm1::AdjustToggled(bool on)
{
    Handle([this, on] {
        ShowToolWindow(AdjustView1, ActionAdjust, on, [this] { return new AdjustView(*door_); });
    });
}

void TForm1::ShowHarmoniesToggled(bool on)
{
    Handle([this, on] {
        ShowToolWindow(HarmonyView1, ActionShowHarmonies, on,
                       [this] { return new HarmonyView(*door_, *palette_); });
    });
}

// ---------------------------------------------------------------------------
// Palette menu commands

void TForm1::AddToPaletteClick()
{
    Handle([this] { palette_->AddPrimary(); });
}

void TForm1::ShowPaletteToggled(bool on)
{
    Handle([this, on] {
        ShowToolWindow(PaletteView1, ActionShowPalette, on,
                       [this] { return new PaletteView(*door_, *palette_); });
    });
}

void TForm1::ImportColorsClick()
{
    Handle([this] {
        // Read now, so that the import's step lands on the list as it is.
        palette_->Store();
        if (!OpenDialog1) {
            OpenDialog1 = new QFileDialog(this);
            OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
            OpenDialog1->setFileMode(QFileDialog::ExistingFile);
            // The file is told by its contents, so "All files" imports as well.
            OpenDialog1->setNameFilters(
                {QStringLiteral("Palettes and code lists (*.gpl *.txt *.ase *.aco *.kpl *.soc "
                                "*.xml *.css *.json)"),
                 QStringLiteral("All files (*)")});
            DetectTypesByName(*OpenDialog1);
        }
        const QString path = ExecSaveDialog(*OpenDialog1);
        if (!path.isEmpty())
            palette_->Import(path);
    });
}

void TForm1::ImportImageClick()
{
    Handle([this] {
        if (!OpenDialog2) {
            OpenDialog2 = new QFileDialog(this);
            OpenDialog2->setAcceptMode(QFileDialog::AcceptOpen);
            OpenDialog2->setFileMode(QFileDialog::ExistingFile);
            // The image is told by its contents, so "All files" takes one as well.
            OpenDialog2->setNameFilters(
                {QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"),
                 QStringLiteral("All files (*)")});
            DetectTypesByName(*OpenDialog2);
        }
        const QString path = ExecSaveDialog(*OpenDialog2);
        if (!path.isEmpty())
            OpenImagePalette(*door_, *palette_, path);
    });
}

void TForm1::ExportPaletteClick()
{
    Handle([this] {
        // Read while the user chooses a name: the export writes the list as
        // it is on disk and in this window.
        palette_->Store();
        if (!SaveDialog3) {
            SaveDialog3 = NewExportDialog(this, PaletteExportChoices());
            DetectTypesByName(*SaveDialog3);
        }
        OfferLastPath(*SaveDialog3, lastPaletteExportPath_);
        const QString chosen = ExecSaveDialog(*SaveDialog3);
        if (chosen.isEmpty())
            return;
        const QString filter = SaveDialog3->selectedNameFilter();
        const QString path = PathOf(PaletteExportChoices(), chosen, filter);
        lastPaletteExportPath_ = path;
        palette_->Export(path, PaletteFormat(FormatOf(PaletteExportChoices(), path, filter)));
    });
}

// ---------------------------------------------------------------------------
// Desktop colour pick mode: PickMode does the work

bool TForm1::IsPicking() const
{
    return pickMode_->IsOn();
}

void TForm1::Button2Click()
{
    Handle([this] { pickMode_->Start(); });
}

void TForm1::Timer2Timer()
{
    Handle([this] { pickMode_->Tick(); });
}

bool TForm1::IsAwaitingPortal() const
{
    return portalPick_ && portalPick_->IsPending();
}

void TForm1::FollowPick(TColor sample)
{
    PrimaryColor->setColor(sample);
    if (!IsPicking())
        return;
    // Each slider that moves runs the update cycle, so the whole row
    // follows the pointer.
    TrackBarRed->setValue(RedOf(sample));
    TrackBarGreen->setValue(GreenOf(sample));
    TrackBarBlue->setValue(BlueOf(sample));
}

void TForm1::PickEscape()
{
    Handle([this] {
        if (!IsPicking())
            return;
        {
            // The sliders go back in silence; the end of the pick runs the
            // update cycle once for all three.
            const QSignalBlocker red(TrackBarRed);
            const QSignalBlocker green(TrackBarGreen);
            const QSignalBlocker blue(TrackBarBlue);
            TrackBarRed->setValue(RedOf(pickBefore_));
            TrackBarGreen->setValue(GreenOf(pickBefore_));
            TrackBarBlue->setValue(BlueOf(pickBefore_));
        }
        pickMode_->Cancel();
    });
}

// ---------------------------------------------------------------------------
// A colour dropped on the window

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // Refused outright where a paste would be: a modal box is open or the
    // pick mode holds the mouse.
    if (TakesCommands() && CarriesColor(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent* event)
{
    Handle([this, event] {
        // A drop whose drag came in before a pick or a modal box began.
        if (!TakesCommands()) {
            event->ignore();
            return;
        }
        const std::optional<QString> code = DroppedCode(*event->mimeData());
        if (!code) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        // Applied once the drop is over: an error box opened inside the drop
        // would keep the dragging program waiting for the drop's end.
        QMetaObject::invokeMethod(
            this,
            [this, code = *code] {
                if (TakesCommands())
                    SetPrimaryFromColorText(code);
            },
            Qt::QueuedConnection);
    });
}

void TForm1::mousePressEvent(QMouseEvent* event)
{
    QMainWindow::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        WMLButtonDown(event);
    else if (event->button() == Qt::RightButton)
        WMRButtonDown(event);
}

void TForm1::WMLButtonDown(QMouseEvent*)
{
    Handle([this] { pickMode_->PressEnds(); });
}

// The right button ends a pick like the left; outside the mode it leaves the
// mouse alone.
void TForm1::WMRButtonDown(QMouseEvent* event)
{
    WMLButtonDown(event);
}
