#include "UColorPicker.h"

#include "AccessibleActions.h"
#include "ChannelStrip.h"
#include "ErrorDisplay.h"
#include "HintStyle.h"
#include "HtmlExport.h"
#include "KeyboardCommands.h"
#include "ProgramInfo.h"
#include "ScreenPixel.h"
#include "Swatch.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <stdexcept>

using namespace huevora;

QString ProgramVersion;

namespace {

constexpr int kClientWidth = 648;
constexpr int kClientHeight = 404;  // below the menu bar, status bar included
constexpr int kStatusBarHeight = 19;

const QString kInitialCode = QStringLiteral("#000000");

QSlider* MakeSlider(QWidget* parent, const QRect& geometry, const QString& hint)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setGeometry(geometry);
    slider->setRange(0, 255);
    slider->setValue(0);
    slider->setPageStep(10);
    slider->setSingleStep(1);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setToolTip(hint);
    slider->setToolTipDuration(HintStyle::kHintDurationMs);
    slider->setAccessibleName(hint);
    slider->setFocusPolicy(Qt::StrongFocus);
    return slider;
}

}  // namespace

// Every handler runs its body through here: a failure ends the handler and
// is shown to the user, and never travels on into Qt's event loop.
template <typename Body>
void TForm1::Handle(Body&& body) noexcept
{
    try {
        body();
    } catch (const std::exception& error) {
        ShowError(this, error);
    }
}

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent),
      RandomSeedClock(&MillisecondsSinceMidnightUtc),
      ExecSaveDialog([](QFileDialog& dialog) {
          if (dialog.exec() != QDialog::Accepted)
              return QString();
          const QStringList files = dialog.selectedFiles();
          return files.isEmpty() ? QString() : files.first();
      })
{
    UseHintStyle();
    setWindowTitle(QStringLiteral("Huevora"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The layout is in pixels; a pixel-sized font keeps every caption inside
    // its control whatever the desktop's point size is.
    QFont windowFont = font();
    windowFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("Arial"), windowFont.family()});
    windowFont.setPixelSize(11);
    setFont(windowFont);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    setCentralWidget(client);

    BuildMenu();
    BuildPrimaryGroup(client);
    BuildSwatchGroup(client);
    BuildStatusBar();

    Timer2 = new QTimer(this);
    Timer2->setInterval(50);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });

    setTabOrder(TrackBarRed, TrackBarGreen);
    setTabOrder(TrackBarGreen, TrackBarBlue);
    setTabOrder(TrackBarBlue, Button1);
    TrackBarRed->setFocus();

    NameControls();
    InstallKeyboardCommands(*this);
    InstallAccessibleActions(*this);

    // Menu bar + client area, not resizable.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Mouse releases are judged where Qt receives them for the whole window,
    // before they are routed to a widget: see FilterWindowMouse.
    create();
    windowHandle()->installEventFilter(this);

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildMenu()
{
    MenuFile = menuBar()->addMenu(QStringLiteral("File"));
    M15 = MenuFile->addAction(QStringLiteral("Input primary color by HTML hex code"));
    M16 = MenuFile->addAction(QStringLiteral("Export colors to HTML file"));
    MenuFile->addSeparator();
    M19 = MenuFile->addAction(QStringLiteral("Exit"));

    MenuAbout = menuBar()->addMenu(QStringLiteral("About"));
    M91 = MenuAbout->addAction(QStringLiteral("Visit program web site (for updates)"));
    MenuAbout->addSeparator();
    M99 = MenuAbout->addAction(QStringLiteral("About..."));

    // Keep every item where it is on every platform (no moving "About..."
    // into an application menu).
    for (QAction* action : {M15, M16, M19, M91, M99})
        action->setMenuRole(QAction::NoRole);

    connect(M15, &QAction::triggered, this, [this] { M15Click(); });
    connect(M16, &QAction::triggered, this, [this] { M16Click(); });
    connect(M19, &QAction::triggered, this, [this] { M19Click(); });
    connect(M91, &QAction::triggered, this, [this] { M91Click(); });
    connect(M99, &QAction::triggered, this, [this] { M99Click(); });
}

void TForm1::BuildPrimaryGroup(QWidget* client)
{
    GroupBox1 = new QGroupBox(QStringLiteral("Select primary color..."), client);
    // Each group paints its own background, so a moving thumb or a new code
    // repaints within the group and not the whole window behind it.
    GroupBox1->setAutoFillBackground(true);
    GroupBox1->setGeometry(2, 2, 639, 228);

    TrackBarRed = MakeSlider(GroupBox1, {10, 27, 447, 27}, QStringLiteral("Red"));
    TrackBarGreen = MakeSlider(GroupBox1, {10, 92, 447, 27}, QStringLiteral("Green"));
    TrackBarBlue = MakeSlider(GroupBox1, {11, 161, 446, 27}, QStringLiteral("Blue"));
    // A real change runs the cycle; setting a slider to its own position
    // from code runs nothing. A user's action on a slider (a key, a click on
    // the track, the end of a drag) runs it even when the thumb cannot move,
    // such as Home at 0, so the row is always in line after the user acts.
    for (QSlider* slider : {TrackBarRed, TrackBarGreen, TrackBarBlue}) {
        connect(slider, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
        // Emitted before the new position is applied: when it equals the
        // value, no valueChanged follows.
        connect(slider, &QSlider::actionTriggered, this, [this, slider] {
            if (slider->sliderPosition() == slider->value())
                TrackBarChange();
        });
        connect(slider, &QSlider::sliderReleased, this, [this] { TrackBarChange(); });
    }

    ImageRed = new ChannelStrip(TChannel::Red, GroupBox1);
    ImageRed->setGeometry(23, 54, 429, 20);
    ImageGreen = new ChannelStrip(TChannel::Green, GroupBox1);
    ImageGreen->setGeometry(23, 119, 429, 20);
    ImageBlue = new ChannelStrip(TChannel::Blue, GroupBox1);
    ImageBlue->setGeometry(23, 188, 429, 20);

    PrimaryColor = new Swatch(GroupBox1);
    PrimaryColor->setGeometry(472, 32, 150, 150);
    PrimaryColor->setAccessibleName(QStringLiteral("Primary color"));

    Button1 = new QPushButton(QStringLiteral("Create random color"), GroupBox1);
    Button1->setGeometry(472, 192, 150, 25);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    Button2 = new QPushButton(QStringLiteral("Pick a color "), GroupBox1);
    Button2->setGeometry(496, 16, 107, 25);
    Button2->setVisible(false);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm1::BuildSwatchGroup(QWidget* client)
{
    GroupBox2 = new QGroupBox(
        QStringLiteral("...and watch matching colors change. To copy color code to clipboard, "
                       "doubleclick the color code."),
        client);
    GroupBox2->setAutoFillBackground(true);
    GroupBox2->setGeometry(0, 240, 641, 137);

    static constexpr std::array<int, 6> kLefts{12, 120, 228, 337, 445, 553};
    std::array<Swatch*, 6> shapes{};
    std::array<QLabel*, 6> labels{};
    for (std::size_t i = 0; i < kLefts.size(); ++i) {
        const QString number = QString::number(i + 1);

        auto* shape = new Swatch(GroupBox2);
        shape->setGeometry(kLefts[i], 24, 80, 80);
        shape->setAccessibleName(QStringLiteral("Swatch ") + number);
        shape->setToolTip(i == 0 ? QStringLiteral("Primary color")
                                 : QStringLiteral("Click to promote to primary color"));
        shape->setToolTipDuration(HintStyle::kHintDurationMs);
        shapes[i] = shape;

        auto* label = new QLabel(kInitialCode, GroupBox2);
        label->setGeometry(kLefts[i], 113, 80, 16);
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(QStringLiteral("Double click to copy to clipboard"));
        label->setToolTipDuration(HintStyle::kHintDurationMs);
        label->setAccessibleName(QStringLiteral("Code ") + number);
        label->setAccessibleDescription(kInitialCode);
        label->installEventFilter(this);
        labels[i] = label;
    }
    Shape1 = shapes[0];
    Shape2 = shapes[1];
    Shape3 = shapes[2];
    Shape4 = shapes[3];
    Shape5 = shapes[4];
    Shape6 = shapes[5];
    Label1 = labels[0];
    Label2 = labels[1];
    Label3 = labels[2];
    Label4 = labels[3];
    Label5 = labels[4];
    Label6 = labels[5];
}

void TForm1::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(kStatusBarHeight);
    bar->setCursor(Qt::PointingHandCursor);

    StatusCredit = new QLabel(QString::fromLatin1(kCreditLine));
    StatusCredit->setFixedWidth(200);
    StatusSite = new QLabel(QString::fromLatin1(kSiteAddress));
    // The bar as a whole is the click target.
    for (QLabel* panel : {StatusCredit, StatusSite})
        panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->addWidget(StatusCredit);
    bar->addWidget(StatusSite, 1);
    bar->installEventFilter(this);
}

void TForm1::NameControls()
{
    // Object names are the control names, so that the window can be
    // inspected and driven by name.
    const std::pair<QObject*, const char*> named[] = {
        {MenuFile, "MenuFile"},
        {M15, "M15"},
        {M16, "M16"},
        {M19, "M19"},
        {MenuAbout, "MenuAbout"},
        {M91, "M91"},
        {M99, "M99"},
        {GroupBox1, "GroupBox1"},
        {TrackBarRed, "TrackBarRed"},
        {TrackBarGreen, "TrackBarGreen"},
        {TrackBarBlue, "TrackBarBlue"},
        {ImageRed, "ImageRed"},
        {ImageGreen, "ImageGreen"},
        {ImageBlue, "ImageBlue"},
        {PrimaryColor, "PrimaryColor"},
        {Button1, "Button1"},
        {Button2, "Button2"},
        {GroupBox2, "GroupBox2"},
        {Shape1, "Shape1"},
        {Shape2, "Shape2"},
        {Shape3, "Shape3"},
        {Shape4, "Shape4"},
        {Shape5, "Shape5"},
        {Shape6, "Shape6"},
        {Label1, "Label1"},
        {Label2, "Label2"},
        {Label3, "Label3"},
        {Label4, "Label4"},
        {Label5, "Label5"},
        {Label6, "Label6"},
        {statusBar(), "StatusBar1"},
        {StatusCredit, "StatusCredit"},
        {StatusSite, "StatusSite"},
        {Timer2, "Timer2"},
    };
    for (const auto& [object, name] : named)
        object->setObjectName(QLatin1String(name));
}

std::array<Swatch*, 6> TForm1::Shapes() const
{
    return {Shape1, Shape2, Shape3, Shape4, Shape5, Shape6};
}

std::array<QLabel*, 6> TForm1::Labels() const
{
    return {Label1, Label2, Label3, Label4, Label5, Label6};
}

void TForm1::FormCreate()
{
    ProgramVersion = QStringLiteral(HUEVORA_VERSION_TEXT);
    // Nothing is read from the screen yet: the reader costs nothing until the
    // pick mode asks it for a pixel.
    FScreenDC = std::make_unique<TScreenPixelReader>();
}

void TForm1::FormClose()
{
    // A window closed in the middle of a pick must not leave the pointer
    // grabbed or the timer reading the screen.
    if (!Button2->isEnabled())
        StopPicking();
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
        SetCode(Label1, RgbToHtml(FRGB));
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
        SetCode(labels[k + 1], RgbToHtml(matches[k]));
    }
}

void TForm1::TrackBarChangedClick()
{
    TrackBarChange();
}

void TForm1::SetCode(QLabel* label, const std::string& code)
{
    const QString text = QString::fromStdString(code);
    label->setText(text);
    label->setAccessibleDescription(text);
}

// ---------------------------------------------------------------------------
// Commands

void TForm1::Button1Click()
{
    Handle([this] {
        // The same draw as huevora-scheme --random; each channel is set at
        // once, in the order it was drawn.
        const TRGBColor rgb = RandomPrimary(RandomSeedClock());
        TrackBarBlue->setValue(static_cast<int>(rgb.B));
        TrackBarRed->setValue(static_cast<int>(rgb.R));
        TrackBarGreen->setValue(static_cast<int>(rgb.G));
        TrackBarChange();
    });
}

void TForm1::ShapeToPrimary(Swatch* shape)
{
    Handle([this, shape] {
        const TColor color = shape->color();
        PrimaryColor->setColor(color);
        TrackBarRed->setValue(static_cast<int>(color & 0xFF));
        TrackBarGreen->setValue(static_cast<int>((color >> 8) & 0xFF));
        TrackBarBlue->setValue(static_cast<int>((color >> 16) & 0xFF));
        TrackBarChange();
    });
}

void TForm1::LabelDblClick(QLabel* label)
{
    Handle([label] { QGuiApplication::clipboard()->setText(label->text(), QClipboard::Clipboard); });
}

void TForm1::M15Click()
{
    Handle([this] {
        QInputDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("HTML hex code color selection"));
        dialog.setLabelText(
            QStringLiteral("Please input HTML hex color code to use as the primary color."));
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(kInitialCode);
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
    Handle([this, &code] {
        const TRGBColor rgb = HtmlToRgb(code.toStdString());
        TrackBarBlue->setValue(static_cast<int>(Round(rgb.B)));
        TrackBarRed->setValue(static_cast<int>(Round(rgb.R)));
        TrackBarGreen->setValue(static_cast<int>(Round(rgb.G)));
        TrackBarChange();
    });
}

void TForm1::M16Click()
{
    Handle([this] {
        if (!SaveDialog1) {
            SaveDialog1 = new QFileDialog(this);
            SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
            SaveDialog1->setDefaultSuffix(QStringLiteral("html"));
        }
        // Offer the last chosen path again; when its folder has gone (or
        // never was), the dialog cannot show it, so offer the name alone.
        if (!FLastExportPath.isEmpty()) {
            const QFileInfo last(FLastExportPath);
            SaveDialog1->selectFile(last.absoluteDir().exists() ? FLastExportPath : last.fileName());
        }
        const QString path = ExecSaveDialog(*SaveDialog1);
        if (path.isEmpty())
            return;
        FLastExportPath = path;

        // The page shows what the window shows: the label texts.
        std::array<std::string, 6> codes;
        const auto labels = Labels();
        for (std::size_t k = 0; k < labels.size(); ++k)
            codes[k] = labels[k]->text().toStdString();
        WriteSwatchPage(path, QByteArray::fromStdString(BuildSwatchPage(codes, kSiteAddress)));
    });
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
        const QString text =
            QStringLiteral("Huevora version ") + ProgramVersion + QLatin1Char('\n') +
            QString::fromLatin1(kCreditLine) + QLatin1Char('\n') + site + QStringLiteral("\n\n") +
            QStringLiteral("Visit the web site for more information and updates. "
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
// Desktop colour pick mode: on exactly while Button2 is disabled

bool TForm1::IsPicking() const
{
    return !Button2->isEnabled();
}

void TForm1::Button2Click()
{
    Handle([this] {
        Timer2->start();
        // Presses anywhere on the screen, over any application, now come to
        // this window; the first one ends the pick.
        grabMouse();
        Button2->setEnabled(false);
        setWindowTitle(QStringLiteral("Huevora - Pick a desktop color and click on it..."));
    });
}

void TForm1::Timer2Timer()
{
    Handle([this] {
        const std::optional<QRgb> pixel =
            FScreenDC ? FScreenDC->PixelAt(QCursor::pos()) : std::nullopt;
        if (!pixel) {
            if (Button2->isEnabled())
                return;
            // Following a screen that cannot be read would only show colours
            // the user never pointed at.
            LeavePickMode();
            throw std::runtime_error("Cannot read the screen: picking a desktop color is not "
                                     "available in this session");
        }
        const int red = qRed(*pixel);
        const int green = qGreen(*pixel);
        const int blue = qBlue(*pixel);
        PrimaryColor->setColor(RgbToColor(TRGBColor{static_cast<double>(red),
                                                    static_cast<double>(green),
                                                    static_cast<double>(blue)}));
        if (Button2->isEnabled())
            return;
        // Each slider that moves runs the update cycle, so the whole row
        // follows the pointer.
        TrackBarRed->setValue(red);
        TrackBarGreen->setValue(green);
        TrackBarBlue->setValue(blue);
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
    Handle([this] {
        // Outside the mode a press on the window's background is no command.
        if (Button2->isEnabled())
            return;
        LeavePickMode();
    });
}

// The right button ends a pick like the left; outside the mode it leaves the
// mouse alone.
void TForm1::WMRButtonDown(QMouseEvent* event)
{
    WMLButtonDown(event);
}

// The colour kept is the last tick's: the press that ends the mode does not
// read the screen again.
void TForm1::LeavePickMode()
{
    StopPicking();
    // The user was looking at another application; bring this one back to
    // show what was picked.
    raise();
    activateWindow();
    TrackBarChangedClick();
}

void TForm1::StopPicking()
{
    releaseMouse();
    Timer2->stop();
    Button2->setEnabled(true);
    setWindowTitle(QStringLiteral("Huevora"));
}

// ---------------------------------------------------------------------------
// Mouse routing

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle())
        return FilterWindowMouse(event);
    if (watched == statusBar())
        return FilterStatusBarMouse(event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto labels = Labels();
        const auto found = std::find(labels.begin(), labels.end(), watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // While another button is held, Qt hands the double-click to the
        // widget holding the mouse wherever the pointer is: copy a label's
        // code only when the double-click is on that label.
        if (found != labels.end() && mouse->button() == Qt::LeftButton &&
            (*found)->rect().contains(mouse->position().toPoint())) {
            LabelDblClick(*found);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

Swatch* TForm1::PromotableSwatchAt(QPointF windowPos) const
{
    QWidget* hit = childAt(windowPos.toPoint());
    for (Swatch* shape : {Shape2, Shape3, Shape4, Shape5, Shape6}) {
        if (hit == shape)
            return shape;
    }
    return nullptr;
}

bool TForm1::FilterWindowMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::MouseButton button = mouse->button();
        // This runs before the window's own press handling, so a press that
        // is about to end the pick mode still finds it on. That press, and
        // its release after the grab is gone, belong to the pick.
        if (!Button2->isEnabled())
            FPickButtons.setFlag(button);
        else if (event->type() == QEvent::MouseButtonPress)
            FPickButtons.setFlag(button, false);  // a new click: a pick's release went elsewhere
        if (button == Qt::LeftButton)
            FLeftPressSwatch =
                FPickButtons.testFlag(button) ? nullptr : PromotableSwatchAt(mouse->position());
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (FPickButtons.testFlag(mouse->button())) {
            FPickButtons.setFlag(mouse->button(), false);
            break;
        }
        Swatch* target = nullptr;
        if (mouse->button() == Qt::LeftButton) {
            // The swatch held the mouse from the press: the release is its,
            // wherever the pointer went, even outside the window.
            target = FLeftPressSwatch;
            FLeftPressSwatch = nullptr;
        } else if (mouse->button() == Qt::RightButton || mouse->button() == Qt::MiddleButton) {
            target = PromotableSwatchAt(mouse->position());
        }
        if (target)
            ShapeToPrimary(target);
        break;
    }
    default:
        break;
    }
    return false;
}

bool TForm1::FilterStatusBarMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        FStatusBarPressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonDblClick:
        // The second press of a double-click is not a new click.
        FStatusBarPressed = false;
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool click = FStatusBarPressed && mouse->button() == Qt::LeftButton &&
                           statusBar()->rect().contains(mouse->position().toPoint());
        FStatusBarPressed = false;
        if (click)
            M91Click();
        break;
    }
    default:
        break;
    }
    return false;
}
