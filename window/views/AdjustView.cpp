/*
 * Adjusts the primary colour along HSL and OKLCH axes by slider, number box, plane or
 * accessibility call, and keeps both groups in step with it. A control's change runs through
 * Moved, which turns its group's three box values into a colour for the FormDoor; the rowChanged
 * that arrives meanwhile makes Follow set the other group. Row changes from elsewhere wait in
 * pending_ until the event loop, or the next showing, follows them. The boxes hold the values
 * colours are computed from, and sliders, strips and plane are brought in line with them. Values
 * set by the program go in under signal blockers, so they do not come back as moves.
 */
#include "AdjustView.h"

#include "FormDoor.h"
#include "QtColor.h"

#include "huevora/gamut.h"
#include "huevora/hsl.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace huevora {

namespace {

// Columns worked out for each strip; painting stretches them to its width.
constexpr int kStripColumns = 360;
constexpr int kStripHeight = 14;
// Counted into the HSL slider column's minimum width too, so both groups come out about equally
// wide.
constexpr int kPlaneSize = 240;
// The plane's colours are worked out on a grid this much coarser than its
// pixels, so that a hue drag redraws it well within a frame.
constexpr int kPlaneCoarseness = 2;

// The hatch that marks colours outside sRGB: black lines on white.
void PaintOutside(QPainter& painter, const QRect& area)
{
    // The pattern brush paints only its lines, so the white must go down first or whatever was
    // there would show between them.
    painter.fillRect(area, Qt::white);
    painter.fillRect(area, QBrush(Qt::black, Qt::BDiagPattern));
}

// An OKLCH colour (lightness in percent) as sRGB shows it, or nothing when
// it lies outside sRGB.
std::optional<TColor> InSrgb(double lightness, double chroma, double hue)
{
    // Lightness arrives as the boxes hold it, 0 to 100, while the conversion takes 0 to 1: 62.8
    // goes in as 0.628.
    const RgbUnit rgb = SrgbOf(ToOklab(huevora::Oklch{lightness / 100, chroma, hue}));
    if (!InGamut(rgb))
        return std::nullopt;
    return ToColor8(rgb);
}

// Rounds to the nearest tenth rather than cutting off, so a box's 33.3 becomes 333 even if the
// product lands a hair below it. The values must not be negative, since they end up unsigned; the
// boxes start at 0.
HslTenths TenthsOf(const std::array<double, 3>& hsl)
{
    const auto tenths = [](double v) { return static_cast<std::uint32_t>(std::llround(v * 10)); };
    return {tenths(hsl[0]), tenths(hsl[1]), tenths(hsl[2])};
}

}  // namespace

// ---------------------------------------------------------------------------
// AxisStrip

AxisStrip::AxisStrip(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget itself, even when there are no columns.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(kStripHeight);
}

void AxisStrip::SetColumns(std::vector<std::optional<TColor>> columns)
{
    // UpdateStrips hands over all the strips after each move, though an axis's own strip does not
    // depend on its own value; equal columns cost no repaint.
    if (columns == columns_)
        return;
    columns_ = std::move(columns);
    update();
}

void AxisStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int n = int(columns_.size());
    if (n == 0) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    const double width = double(this->width()) / n;
    // Runs of equal columns are drawn as one rectangle each, on whole
    // pixels so that neighbours meet without a seam.
    for (int start = 0; start < n;) {
        int end = start + 1;
        // Two empty columns compare equal, so a stretch outside sRGB becomes one hatched
        // rectangle.
        while (end < n && columns_[std::size_t(end)] == columns_[std::size_t(start)])
            ++end;
        // Both ends are rounded from column numbers, not from a rounded width, so one run's end is
        // the next one's start. At 300 pixels for 360 columns, a run ending before column 10 stops
        // at pixel 8 (8.33) and the next begins there. A run may round to no width and then draws
        // nothing.
        const int left = int(std::lround(start * width));
        const QRect area(left, 0, int(std::lround(end * width)) - left, height());
        if (const auto colour = columns_[std::size_t(start)])
            painter.fillRect(area, ToQColor(*colour));
        else
            PaintOutside(painter, area);
        start = end;
    }
}

// ---------------------------------------------------------------------------
// AxisSlider and what a screen reader hears of it

AxisSlider::AxisSlider(double scale, int decimals, QString unit, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), scale_(scale), decimals_(decimals), unit_(std::move(unit))
{
}

QString AxisSlider::ValueText() const
{
    return QString::number(Value(), 'f', decimals_) + unit_;
}

namespace {

// A control of an axis as a screen reader meets it: its value read as the
// control shows it, and set as a number (anything else is ignored).
class AxisAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    AxisAccessible(QWidget* control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

    // Qt reaches the value functions through this cast. The static_cast matters: the value
    // interface is the second base, so a plain pointer to this object would point at the wrong
    // part of it.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return ValueText();
        return QAccessibleWidget::text(t);
    }

    void setCurrentValue(const QVariant& value) override
    {
        // A variant can convert to a number and still be NaN or infinite, which no later clamp
        // would turn into a usable value; both checks are needed.
        bool number = false;
        const double v = value.toDouble(&number);
        if (number && std::isfinite(v))
            SetNumber(v);
    }

protected:
    virtual QString ValueText() const = 0;
    // Receives a finite number that may still lie outside the axis's range; each subclass sees to
    // the limits in its own way.
    virtual void SetNumber(double value) = 0;
};

}  // namespace

// Speaks in the axis's units, not in slider positions: the OKLCH hue slider runs from 0 to 3600 at
// scale 10 and is announced as 0 to 360.
class AxisSliderAccessible : public AxisAccessible {
public:
    explicit AxisSliderAccessible(AxisSlider* slider) : AxisAccessible(slider, QAccessible::Slider)
    {
    }

    QVariant currentValue() const override { return Slider()->Value(); }
    QVariant maximumValue() const override { return Slider()->maximum() / Slider()->scale_; }
    QVariant minimumValue() const override { return Slider()->minimum() / Slider()->scale_; }
    QVariant minimumStepSize() const override { return 1 / Slider()->scale_; }

private:
    QString ValueText() const override { return Slider()->ValueText(); }
    // Asks by signal instead of moving the slider, because the slider may be coarser than the box:
    // a saturation of 33.3 set on a slider of scale 1 would arrive as 33. The handler in BuildAxis
    // writes the box first.
    void SetNumber(double value) override
    {
        emit Slider()->valueAsked(
            std::clamp(value, minimumValue().toDouble(), maximumValue().toDouble()));
    }
    AxisSlider* Slider() const { return static_cast<AxisSlider*>(widget()); }
};

namespace {

class AxisBoxAccessible : public AxisAccessible {
public:
    explicit AxisBoxAccessible(AxisBox* box) : AxisAccessible(box, QAccessible::SpinBox) {}

    QVariant currentValue() const override { return Box()->value(); }
    QVariant maximumValue() const override { return Box()->maximum(); }
    QVariant minimumValue() const override { return Box()->minimum(); }
    QVariant minimumStepSize() const override { return Box()->singleStep(); }

private:
    // The number as the box shows it, suffix and all.
    QString ValueText() const override { return Box()->text(); }
    // The spin box limits and rounds the number itself, and its valueChanged then carries it on
    // just like a typed one.
    void SetNumber(double value) override { Box()->setValue(value); }
    AxisBox* Box() const { return static_cast<AxisBox*>(widget()); }
};

// Qt asks this with an object's class name; a null answer leaves the object to the other
// factories. The strings must match the meta-object names, namespace included: after a rename the
// controls would silently fall back to Qt's standard interfaces.
QAccessibleInterface* AxisFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("huevora::AxisSlider"))
        return new AxisSliderAccessible(static_cast<AxisSlider*>(object));
    if (className == QLatin1String("huevora::AxisBox"))
        return new AxisBoxAccessible(static_cast<AxisBox*>(object));
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// OklchPlane

OklchPlane::OklchPlane(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kPlaneSize, kPlaneSize);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("OKLCH plane"));
    setToolTip(QStringLiteral("Chroma across, lightness up"));
    // SetPoint skips values that have not changed, so the starting point needs its description
    // from here.
    Describe();
}

// The inverse of MoveTo. Dividing up width and height less one puts the extremes on the outermost
// pixels: in 240 pixels, lightness 100 is y 0, lightness 50 is 119.5 and full chroma is x 239.
QPointF OklchPlane::PointOf(double lightness, double chroma) const
{
    return {chroma / kMaxChroma * (width() - 1), (1 - lightness / 100) * (height() - 1)};
}

// Moves the mark without emitting moved, so UpdateStrips can call it without starting another
// move.
void OklchPlane::SetPoint(double lightness, double chroma)
{
    if (lightness == lightness_ && chroma == chroma_)
        return;
    lightness_ = lightness;
    chroma_ = chroma;
    Describe();
    update();
}

// The image depends on the hue alone. Lightness and chroma only shift the mark, so the costly
// rebuild is kept for a hue that really changes.
void OklchPlane::SetHue(double hue)
{
    if (hue == hue_)
        return;
    hue_ = hue;
    Rebuild();
    update();
}

void OklchPlane::Describe()
{
    setAccessibleDescription(QStringLiteral("Lightness %1 %, chroma %2")
                                 .arg(lightness_, 0, 'f', 1)
                                 .arg(chroma_, 0, 'f', 3));
}

// Computes one sRGB slice at hue_, on a 120 by 120 grid for a 240 pixel plane. Colours are sampled
// at cell centres, so the top row stands for lightness 99.58 rather than 100. Pixels outside sRGB
// stay transparent and let paintEvent's hatch through.
void OklchPlane::Rebuild()
{
    const int columns = width() / kPlaneCoarseness;
    const int rows = height() / kPlaneCoarseness;
    image_ = QImage(columns, rows, QImage::Format_ARGB32);
    image_.fill(Qt::transparent);
    // Holds the last column inside sRGB for each row; -1 marks a row with none, which paintEvent's
    // +1 turns into an edge at x 0.
    edge_.assign(std::size_t(rows), -1);
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const double lightness = 100 * (1 - (y + 0.5) / rows);
        for (int x = 0; x < columns; ++x) {
            const auto colour = InSrgb(lightness, (x + 0.5) / columns * kMaxChroma, hue_);
            // At one lightness and hue, sRGB holds the chromas from 0 up to
            // its edge and none beyond.
            if (!colour)
                break;
            line[x] = ToQColor(*colour).rgb();
            edge_[std::size_t(y)] = x;
        }
    }
}

void OklchPlane::resizeEvent(QResizeEvent*)
{
    // While hue_ is negative there is nothing to draw for; the first SetHue builds the image.
    if (hue_ >= 0)
        Rebuild();
}

void OklchPlane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintOutside(painter, rect());
    painter.drawImage(rect(), image_);
    // The gamut's edge, a dark line with a light one beside it so that it
    // shows against dark and light colours alike.
    if (!edge_.empty()) {
        // Grid cells to widget pixels, 2 at the usual size. edge_ is filled only together with the
        // image, so neither division meets an empty one.
        const double sx = double(width()) / image_.width();
        const double sy = double(height()) / image_.height();
        QPolygonF edge;
        // The line runs along the right side of the last cell inside: column 50 gives x (50 + 1) *
        // 2 = 102, at the middle of the row's height.
        for (std::size_t y = 0; y < edge_.size(); ++y)
            edge << QPointF((edge_[y] + 1) * sx, (double(y) + 0.5) * sy);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawPolyline(edge);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPolyline(edge);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF mark = PointOf(lightness_, chroma_);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(mark, 5, 5);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawEllipse(mark, 5, 5);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(palette().highlight(), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

// Turns a mouse position into a point, for instance y 60 of 240 into lightness 74.9. The clamps
// are needed because a drag keeps reporting positions after leaving the widget. Rounding to one
// and three decimals matches the boxes, so they take the values unchanged.
void OklchPlane::MoveTo(const QPointF& at)
{
    const double lightness =
        std::round(std::clamp(100 * (1 - at.y() / (height() - 1)), 0.0, 100.0) * 10) / 10;
    const double chroma =
        std::round(std::clamp(at.x() / (width() - 1) * kMaxChroma, 0.0, kMaxChroma) * 1000) / 1000;
    SetPoint(lightness, chroma);
    emit moved(lightness_, chroma_, false);
}

void OklchPlane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dragging_ = true;
    // Must come before the first moved: it opens the step that the whole drag belongs to.
    emit pressed();
    MoveTo(event->position());
}

void OklchPlane::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        MoveTo(event->position());
}

void OklchPlane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    // The release position still counts as part of the drag, so it is sent before released closes
    // the step.
    MoveTo(event->position());
    dragging_ = false;
    emit released();
}

// Arrow keys step by the boxes' own increments, 0.001 in chroma and 0.1 in lightness. Other keys
// go on to the base class.
void OklchPlane::keyPressEvent(QKeyEvent* event)
{
    double lightness = lightness_;
    double chroma = chroma_;
    switch (event->key()) {
    case Qt::Key_Left: chroma -= 0.001; break;
    case Qt::Key_Right: chroma += 0.001; break;
    case Qt::Key_Up: lightness += 0.1; break;
    case Qt::Key_Down: lightness -= 0.1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
    // A drag in progress owns the mark.
    if (dragging_)
        return;
    // Rounding after each step keeps repeated additions of 0.1 from drifting away from whole
    // tenths.
    lightness = std::round(std::clamp(lightness, 0.0, 100.0) * 10) / 10;
    chroma = std::round(std::clamp(chroma, 0.0, kMaxChroma) * 1000) / 1000;
    // A key pressed against the edge of the range changes nothing, so no move is reported for it.
    if (lightness == lightness_ && chroma == chroma_)
        return;
    SetPoint(lightness, chroma);
    emit moved(lightness_, chroma_, true);
}

void OklchPlane::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void OklchPlane::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// ---------------------------------------------------------------------------
// AdjustView

AdjustView::AdjustView(FormDoor& door)
    : ToolWindow(door, QStringLiteral("AdjustView"), QStringLiteral("Huevora - Adjust")),
      door_(door)
{
    // The factory is registered with Qt for the whole program, so the static makes it happen once
    // however many views are built. It stands ahead of the controls so that their interfaces come
    // from it.
    static const bool factory = [] {
        QAccessible::installFactory(AxisFactory);
        return true;
    }();
    (void)factory;

    auto* hslGroup = new QGroupBox(QStringLiteral("HSL"), this);
    hslGroup->setObjectName(QStringLiteral("HslGroup"));
    auto* hslGrid = new QGridLayout(hslGroup);
    auto* oklchGroup = new QGroupBox(QStringLiteral("OKLCH"), this);
    oklchGroup->setObjectName(QStringLiteral("OklchGroup"));
    auto* oklchRow = new QHBoxLayout(oklchGroup);
    auto* oklchGrid = new QGridLayout;
    oklchRow->addLayout(oklchGrid);

    const QString degrees = QStringLiteral("\u00B0");
    const QString percent = QStringLiteral(" %");
    struct AxisRow {
        Axis* axis;
        Group group;
        const char* name;
        double max;
        int decimals;
        double scale;  // slider positions per unit
        QString unit;
        double spinStep;
    };
    // HSL sliders move in whole units (scale 1) while their boxes hold tenths; the OKLCH sliders
    // are as fine as their boxes. The order matters, since the loop below starts the second grid
    // at entry 3.
    const AxisRow rows[] = {
        {&Hsl[0], Group::Hsl, "Hue", 360, 1, 1, degrees, 0.1},
        {&Hsl[1], Group::Hsl, "Saturation", 100, 1, 1, percent, 0.1},
        {&Hsl[2], Group::Hsl, "Lightness", 100, 1, 1, percent, 0.1},
        {&Oklch[0], Group::Oklch, "Lightness", 100, 1, 10, percent, 0.1},
        {&Oklch[1], Group::Oklch, "Chroma", OklchPlane::kMaxChroma, 3, 1000, QString(), 0.001},
        {&Oklch[2], Group::Oklch, "Hue", 360, 1, 10, degrees, 0.1},
    };
    int row = 0;
    for (const AxisRow& entry : rows) {
        const bool hsl = entry.group == Group::Hsl;
        if (&entry == &rows[3])
            row = 0;
        QGroupBox* box = hsl ? hslGroup : oklchGroup;
        BuildAxis(*entry.axis, box, entry.group, box->title(), QString::fromLatin1(entry.name),
                  entry.max, entry.decimals, entry.scale, entry.unit, entry.spinStep);
        QGridLayout* grid = hsl ? hslGrid : oklchGrid;
        auto* label = new QLabel(QString::fromLatin1(entry.name), box);
        label->setBuddy(entry.axis->box);
        grid->addWidget(label, row, 0);
        grid->addWidget(entry.axis->slider, row, 1);
        grid->addWidget(entry.axis->box, row, 2);
        // The strip's ends sit under the thumb's centre at the slider's ends.
        auto* inset = new QHBoxLayout;
        // A slider's thumb centre travels from half a thumb inside one end to half a thumb inside
        // the other, so the strip is inset by that much on both sides.
        const int half = style()->pixelMetric(QStyle::PM_SliderLength) / 2;
        inset->setContentsMargins(half, 0, half, 0);
        inset->addWidget(entry.axis->strip);
        grid->addLayout(inset, row + 1, 1);
        // Each axis takes two grid rows, controls above and strip below, so three axes fill rows 0
        // to 5 and the stretch given to row 6 soaks up spare height.
        row += 2;
    }
    Plane = new OklchPlane(oklchGroup);
    Plane->setObjectName(QStringLiteral("OklchPlane"));
    oklchGrid->setRowStretch(6, 1);
    oklchRow->addWidget(Plane, 0, Qt::AlignTop);
    oklchGrid->setColumnMinimumWidth(1, 300);
    hslGrid->setColumnMinimumWidth(1, 300 + kPlaneSize + oklchRow->spacing());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hslGroup);
    layout->addWidget(oklchGroup);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const auto planeStep = QStringLiteral("adjust OKLCH plane");
    connect(Plane, &OklchPlane::pressed, this, [this] { Handle([this] { door_.BeginStep(); }); });
    connect(Plane, &OklchPlane::released, this,
            [this, planeStep] { Handle([&] { door_.EndStep(planeStep); }); });
    connect(Plane, &OklchPlane::moved, this,
            [this, planeStep](double lightness, double chroma, bool byKey) {
                // The plane knows no hue of its own to change, so the box's is passed back in. The
                // boxes must be filled before Moved, which reads the colour from them.
                SetValues(Oklch, {lightness, chroma, Oklch[2].box->value()});
                // A mouse move lies between pressed and released and so inside an open step; a key
                // press has none, hence the negated flag.
                Moved(Group::Oklch, Plane, planeStep, !byKey);
            });

    // Where the primary is now; the hue and saturation a grey leaves open
    // start at 0.
    Follow(door.RowColors()[0]);
    connect(&door, &FormDoor::rowChanged, this, [this](const std::array<TColor, 6>& colors) {
        // This window's own move: the other group follows at once.
        if (moving_ != Group::None) {
            Handle([&] { Follow(colors[0]); });
            return;
        }
        // A command elsewhere sets the sliders one at a time, and the row
        // changes with each: follow only where it ends, or a grey reached
        // through a colour on the way would take that colour's hue.
        const bool scheduled = pending_.has_value();
        // The latest colour replaces an earlier one, but only the first schedules a call: three
        // row changes in one command lead to a single Follow, with the third colour.
        pending_ = colors[0];
        // Hidden, it catches up when shown again.
        if (!scheduled && isVisible())
            QMetaObject::invokeMethod(
                this, [this] { FollowPending(); }, Qt::QueuedConnection);
    });
    setTabOrder(Hsl[0].slider, Hsl[0].box);
}

AdjustView::~AdjustView() = default;

void AdjustView::BuildAxis(Axis& axis, QWidget* parent, Group group, const QString& groupName,
                           const QString& name, double max, int decimals, double scale,
                           const QString& unit, double spinStep)
{
    // "OKLCH chroma", as a screen reader names it; "Undo adjust OKLCH hue".
    const QString fullName = groupName + QLatin1Char(' ') + name.toLower();
    axis.step = QStringLiteral("adjust ") + fullName;
    // The slider reads out as many places as its steps have: "210°", "0.258".
    axis.slider = new AxisSlider(scale, int(std::lround(std::log10(scale))), unit, parent);
    axis.slider->setRange(0, int(std::lround(max * scale)));
    axis.slider->setSingleStep(1);
    // Ten units per page on the degree and percent axes: 10 positions at scale 1, 100 at scale 10.
    // At scale 1000, where ten units would exceed the chroma axis, it is 100 positions, or 0.1.
    axis.slider->setPageStep(int(std::lround(10 * scale / (scale >= 1000 ? 100 : 1))));
    axis.slider->setFocusPolicy(Qt::StrongFocus);
    axis.slider->setAccessibleName(fullName);
    axis.slider->setObjectName(groupName + name + QStringLiteral("Slider"));
    axis.slider->setToolTip(groupName + QLatin1Char(' ') + name);

    axis.box = new AxisBox(parent);
    axis.box->setRange(0, max);
    axis.box->setDecimals(decimals);
    axis.box->setSingleStep(spinStep);
    axis.box->setSuffix(unit);
    // A typed number counts once it is entered, not at every digit.
    axis.box->setKeyboardTracking(false);
    axis.box->setAccessibleName(fullName);
    axis.box->setObjectName(groupName + name + QStringLiteral("Box"));

    axis.strip = new AxisStrip(parent);
    axis.strip->setObjectName(groupName + name + QStringLiteral("Strip"));
    axis.strip->setAccessibleName(fullName + QStringLiteral(" colours"));

    AxisSlider* slider = axis.slider;
    QDoubleSpinBox* box = axis.box;
    const QString step = axis.step;
    connect(slider, &QSlider::valueChanged, this, [this, group, slider, box, step](int value) {
        {
            // Without the blocker the box's valueChanged would report the same move a second time.
            const QSignalBlocker quiet(box);
            box->setValue(value / slider->Scale());
        }
        // Only a thumb held down has a step open through sliderPressed; keys and the wheel arrive
        // here with the flag false.
        Moved(group, slider, step, slider->isSliderDown());
    });
    connect(slider, &QSlider::sliderPressed, this,
            [this] { Handle([this] { door_.BeginStep(); }); });
    connect(slider, &QSlider::sliderReleased, this,
            [this, step] { Handle([&] { door_.EndStep(step); }); });
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, group, slider, box, step](double) {
        {
            // Here the blocker also protects the number: a typed hue of 210.4 puts the HSL slider
            // at 210, and its valueChanged would write 210 back into the box.
            const QSignalBlocker quiet(slider);
            slider->setValue(int(std::lround(box->value() * slider->Scale())));
        }
        Moved(group, box, step, false);
    });
    // Set through the accessibility bus: one step of its own.
    connect(slider, &AxisSlider::valueAsked, this, [this, group, slider, box, step](double value) {
        Handle([&] {
            door_.BeginStep();
            {
                const QSignalBlocker quietBox(box);
                const QSignalBlocker quietSlider(slider);
                // Box first, then the slider from what the box made of the value, so both agree on
                // the rounded number.
                box->setValue(value);
                slider->setValue(int(std::lround(box->value() * slider->Scale())));
            }
            // Passed as dragging because the step is opened and closed right here.
            Moved(group, slider, step, true);
            door_.EndStep(step);
        });
    });
}

void AdjustView::Moved(Group group, const QObject* control, const QString& step, bool dragging)
{
    Handle([&] {
        if (!door_.TakesCommands()) {
            // Refused like any command: the controls go back to the primary.
            moving_ = Group::None;
            // With moving_ cleared, Follow may reset both groups, including the one the user just
            // touched.
            Follow(door_.RowColors()[0]);
            return;
        }
        if (!dragging)
            door_.MovedInRun(control, step);
        // A change from elsewhere not yet followed is overtaken by this one.
        FollowPending();
        // Has to be set before MovePrimary: the rowChanged handler reads it to tell this move from
        // a foreign one and to leave the moved group's values alone.
        moving_ = group;
        door_.MovePrimary(ColourOf(group));
        moving_ = Group::None;
        // The moved group's own strips and plane, even when the rounded
        // colour stayed the same.
        UpdateStrips();
    });
}

// Read from the boxes, since an HSL slider would lose the tenths.
std::array<double, 3> AdjustView::Values(const std::array<Axis, 3>& axes) const
{
    return {axes[0].box->value(), axes[1].box->value(), axes[2].box->value()};
}

// Sets a group silently: with both signals blocked, nothing reaches Moved. The slider follows the
// box's rounded value, so 62.79 shows as 62.8 and puts a slider of scale 10 at 628.
void AdjustView::SetValues(const std::array<Axis, 3>& axes, const std::array<double, 3>& values)
{
    for (std::size_t k = 0; k < axes.size(); ++k) {
        const QSignalBlocker quietBox(axes[k].box);
        const QSignalBlocker quietSlider(axes[k].slider);
        axes[k].box->setValue(values[k]);
        axes[k].slider->setValue(int(std::lround(axes[k].box->value() * axes[k].slider->Scale())));
    }
}

TColor AdjustView::ColourOf(Group group) const
{
    if (group == Group::Hsl)
        return ColorOfHslTenths(TenthsOf(Values(Hsl)));
    const auto [lightness, chroma, hue] = Values(Oklch);
    // Three OKLCH values can name a colour outside sRGB; MapToScreen still yields one to use,
    // where the strips show hatching. The type is qualified because the member Oklch hides its
    // name here.
    return MapToScreen(huevora::Oklch{lightness / 100, chroma, hue});
}

// Leaves alone the group being moved, and any group whose values already give this colour. Many
// settings share one 8-bit colour, so working the values out afresh would shift numbers the user
// chose: at HSL lightness 0 every hue is black, and a hue of 210 should stay.
void AdjustView::Follow(TColor primary)
{
    if (moving_ != Group::Hsl && ColourOf(Group::Hsl) != primary) {
        const HslTenths hsl = HslTenthsOf(primary);
        std::array<double, 3> values{hsl.h / 10.0, hsl.s / 10.0, hsl.l / 10.0};
        // A grey has no hue or saturation of its own.
        if (hsl.s == 0) {
            const auto kept = Values(Hsl);
            values[0] = kept[0];
            values[1] = kept[1];
        }
        SetValues(Hsl, values);
    }
    if (moving_ != Group::Oklch && ColourOf(Group::Oklch) != primary) {
        const huevora::Oklch lch = OklchOf(primary);
        std::array<double, 3> values{lch.L * 100, lch.C, lch.h};
        // Keep a hue rounding up to 360 at 0, as the notation writes it.
        if (std::round(values[2] * 10) >= 3600)
            values[2] = 0;
        // Without chroma the computed hue means nothing; keeping the box's lets a later rise in
        // chroma go on from the hue that was set.
        if (lch.C == 0)
            values[2] = Values(Oklch)[2];
        SetValues(Oklch, values);
    }
    UpdateStrips();
}

// An exception escaping a noexcept function ends the program, so the display's own failure has to
// be swallowed here.
void AdjustView::ShowFailure(const std::exception& error) noexcept
{
    try {
        door_.ShowError(error);
    } catch (...) {
        // The error display itself failed: there is nowhere left to show it.
    }
}

void AdjustView::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // Picks up a colour that arrived while the window was hidden, when no call was scheduled.
    FollowPending();
}

void AdjustView::FollowPending()
{
    if (!pending_)
        return;
    const TColor primary = *pending_;
    // Emptied before following, because a filled pending_ tells the rowChanged handler that a call
    // is already on its way. A queued call that finds it empty simply returns.
    pending_.reset();
    Handle([&] { Follow(primary); });
}

void AdjustView::UpdateStrips()
{
    // Dividing by the count less one makes the last column the maximum itself: column 359 of a hue
    // strip is 360, column 0 is 0.
    const auto at = [](double max, int column) { return max * column / (kStripColumns - 1); };
    const auto hsl = Values(Hsl);
    for (std::size_t k = 0; k < Hsl.size(); ++k) {
        std::vector<std::optional<TColor>> columns(kStripColumns);
        // Each strip varies one axis and holds the other two at their present values, so it shows
        // where moving that one control would lead.
        auto values = hsl;
        for (int x = 0; x < kStripColumns; ++x) {
            values[k] = at(Hsl[k].box->maximum(), x);
            columns[std::size_t(x)] = ColorOfHslTenths(TenthsOf(values));
        }
        Hsl[k].strip->SetColumns(std::move(columns));
    }
    const auto lch = Values(Oklch);
    for (std::size_t k = 0; k < Oklch.size(); ++k) {
        std::vector<std::optional<TColor>> columns(kStripColumns);
        auto values = lch;
        for (int x = 0; x < kStripColumns; ++x) {
            values[k] = at(Oklch[k].box->maximum(), x);
            // Not mapped into sRGB as ColourOf does it: an empty column is what makes the strip
            // show its hatch.
            columns[std::size_t(x)] = InSrgb(values[0], values[1], values[2]);
        }
        Oklch[k].strip->SetColumns(std::move(columns));
    }
    Plane->SetHue(lch[2]);
    Plane->SetPoint(lch[0], lch[1]);
    // The bus carries a value as a bare number; the description carries it
    // as the window shows it, unit and all, for a screen reader to read.
    const auto describe = [](QWidget* control, const QString& text) {
        // Setting a description notifies assistive technology, so unchanged text is not sent again
        // on each move.
        if (control->accessibleDescription() != text)
            control->setAccessibleDescription(text);
    };
    for (const auto* axes : {&Hsl, &Oklch}) {
        for (const Axis& axis : *axes) {
            describe(axis.slider, axis.slider->ValueText());
            describe(axis.box, axis.box->text());
        }
    }
}

}  // namespace huevora
