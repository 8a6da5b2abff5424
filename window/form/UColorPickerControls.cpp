// Building the window: the controls, their places, texts, hints, names and
// the wiring of their signals to TForm1's handlers.
#include "UColorPicker.h"

#include "AccessibleActions.h"
#include "ChannelStrip.h"
#include "CodeLabel.h"
#include "ColourHistory.h"
#include "ExportWriter.h"
#include "FormDoor.h"
#include "GroupFrame.h"
#include "HintStyle.h"
#include "LiveSample.h"
#include "MouseRouting.h"
#include "PaletteKeeper.h"
#include "PickMode.h"
#include "PortalPick.h"
#include "ProgramInfo.h"
#include "ScreenPixel.h"
#include "Swatch.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <utility>

using namespace huevora;

namespace {

constexpr int kClientWidth = 648;
constexpr int kClientHeight = 404;  // below the menu bar, status bar included
constexpr int kStatusBarHeight = 19;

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
    // First: the form's signals go out through it from the first change on.
    MakeDoor();
    UseHintStyle();
    InstallAccessibleActions();
    setWindowTitle(QString::fromLatin1(kProgramName));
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

    BuildPrimaryGroup(client);
    BuildSwatchGroup(client);
    BuildStatusBar();
    WireHistory();
    palette_ = new PaletteKeeper(Door());
    exports_ = new ExportWriter(this);
    // Every menu and command, in one place; the row's keys need the row.
    CreateCommands();

    Timer2 = new QTimer(this);
    Timer2->setInterval(kPickTickMs);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    pickMode_ = new PickMode({this, Button2, Timer2, [this] { return FScreenDC.get(); }}, this);
    connect(pickMode_, &PickMode::sampled, this, &TForm1::FollowPick);
    connect(pickMode_, &PickMode::escapePressed, this, [this] { PickEscape(); });
    connect(pickMode_, &PickMode::sampleDue, this, [this] { Timer2Timer(); });
    connect(pickMode_, &PickMode::keepPressed, this, [this] { WMLButtonDown(nullptr); });
    // The whole pick is one step: a kept colour is one, a cancelled pick
    // puts the colour back and is none.
    connect(pickMode_, &PickMode::switched, this, [this](bool on) {
        if (on) {
            pickBefore_ = SliderColor();
            history_->Begin();
        }
        UpdateCommandsTaken();
    });
    connect(pickMode_, &PickMode::finished, this, [this] {
        TrackBarChangedClick();
        history_->End(QStringLiteral("pick"));
    });

    setTabOrder(TrackBarRed, TrackBarGreen);
    setTabOrder(TrackBarGreen, TrackBarBlue);
    setTabOrder(TrackBarBlue, Button1);
    TrackBarRed->setFocus();

    NameControls();
    // A colour dragged from another program may be dropped anywhere on the
    // window; the controls take no drops themselves and pass it up here.
    setAcceptDrops(true);

    // Menu bar + client area, not resizable.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    RouteMouse();

    FormCreate();
}

void TForm1::BuildPrimaryGroup(QWidget* client)
{
    GroupBox1 = new QGroupBox(QStringLiteral("Select primary color..."), client);
    // Each group paints its own background, so a moving thumb or a new code
    // repaints within the group and not the whole window behind it.
    GroupBox1->setAutoFillBackground(true);
    GroupBox1->setGeometry(2, 2, 639, 228);
    // Those repaints come with every slider key: the frame is kept.
    KeepGroupFrame(GroupBox1);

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
    ImageRed->setGeometry(23, 54, kChannelStripWidth, 20);
    ImageGreen = new ChannelStrip(TChannel::Green, GroupBox1);
    ImageGreen->setGeometry(23, 119, kChannelStripWidth, 20);
    ImageBlue = new ChannelStrip(TChannel::Blue, GroupBox1);
    ImageBlue->setGeometry(23, 188, kChannelStripWidth, 20);

    PrimaryColor = new Swatch(GroupBox1);
    PrimaryColor->setGeometry(472, 32, 150, 150);
    PrimaryColor->setAccessibleName(QStringLiteral("Primary color"));

    Button1 = new QPushButton(QStringLiteral("Create random color"), GroupBox1);
    Button1->setGeometry(472, 192, 150, 25);
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (TakesCommands())
            Button1Click();
    });

    Button2 = new QPushButton(QStringLiteral("Pick a color "), GroupBox1);
    Button2->setGeometry(496, 16, 107, 25);
    Button2->setVisible(false);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm1::WireHistory()
{
    history_ = new ColourHistory([this] { return SliderColor(); },
                                 [this](TColor color) { ApplyPrimary(color); }, this);
    connect(history_, &ColourHistory::stepEnded, &Door(), &FormDoor::stepEnded);
    // The history is captured, not the window: its connections outlive the
    // window's own part of the object while it is torn down.
    ColourHistory* history = history_;
    for (QSlider* slider : {TrackBarRed, TrackBarGreen, TrackBarBlue}) {
        connect(slider, &QSlider::sliderPressed, history, &ColourHistory::Begin);
        // After the cycle the release runs (connected earlier).
        connect(slider, &QSlider::sliderReleased, history,
                [history] { history->End(QStringLiteral("slider drag")); });
        connect(slider, &QSlider::actionTriggered, history, [history, slider] {
            if (!slider->isSliderDown())
                history->Moved(slider);
        });
    }
    connect(qApp, &QApplication::focusChanged, history,
            [history](QWidget* old, QWidget*) { history->FocusLeft(old); });
}

void TForm1::BuildSwatchGroup(QWidget* client)
{
    GroupBox2 = new QGroupBox(
        QStringLiteral("...and watch matching colors change. To copy color code to clipboard, "
                       "doubleclick the color code."),
        client);
    GroupBox2->setAutoFillBackground(true);
    GroupBox2->setGeometry(0, 240, 641, 137);
    KeepGroupFrame(GroupBox2);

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

        auto* label = new CodeLabel(QString::fromLatin1(kInitialCode), GroupBox2);
        label->setGeometry(kLefts[i], 113, 80, 16);
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(QStringLiteral("Double click to copy to clipboard"));
        label->setToolTipDuration(HintStyle::kHintDurationMs);
        label->setAccessibleName(QStringLiteral("Code ") + number);
        label->setAccessibleDescription(ColorDescription(0));
        connect(label, &CodeLabel::doubleClicked, this,
                [this](QLabel* code) { LabelDblClick(code); });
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

void TForm1::RouteMouse()
{
    // Mouse releases are judged where Qt receives them for the whole window,
    // before they are routed to a widget.
    create();
    pressRouter_ = new PressRouter(
        this, {Shape2, Shape3, Shape4, Shape5, Shape6}, [this] { return IsPicking(); }, this);
    connect(pressRouter_, &PressRouter::swatchReleased, this,
            [this](Swatch* shape) { ShapeToPrimary(shape); });
    windowHandle()->installEventFilter(pressRouter_);

    statusBarClicks_ = new StatusBarClicks(statusBar());
    // The same command as the menu item, under the same guard.
    connect(statusBarClicks_, &StatusBarClicks::clicked, M91, &QAction::trigger);
}

std::array<Swatch*, 6> TForm1::Shapes() const
{
    return {Shape1, Shape2, Shape3, Shape4, Shape5, Shape6};
}

std::array<QLabel*, 6> TForm1::Labels() const
{
    return {Label1, Label2, Label3, Label4, Label5, Label6};
}
