// "Adjust primary color": the primary steered as designers think of it, by
// hue, saturation and lightness in HSL and by lightness, chroma and hue in
// OKLCH, with a plane of lightness against chroma at the current hue.
//
// Each control is a slider, a spin box with its unit and a strip of the
// colours along its axis with the other two held. Moving one makes the
// primary that group's colour (HSL exactly; OKLCH brought into sRGB by the
// CSS gamut mapping) as the RGB sliders' moves do: one undo step per drag,
// one per run of keys or wheel moves on one control. The controls follow
// the primary when it changes elsewhere; what a colour does not define (the
// hue and saturation of a grey, the OKLCH hue of a grey) stays where it was,
// and the group being moved keeps the values the user gave it rather than
// the rounded colour's own.
#pragma once

#include "ToolWindow.h"

#include "huevora/colour.h"

#include <QDoubleSpinBox>
#include <QImage>
#include <QSlider>
#include <QString>
#include <QWidget>

#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace huevora {

class FormDoor;

// The colours along one axis, left to right; a column the axis takes
// outside sRGB is std::nullopt and drawn hatched black on white, which no
// colour of the strip can be mistaken for.
class AxisStrip : public QWidget {
    Q_OBJECT
public:
    explicit AxisStrip(QWidget* parent);

    void SetColumns(std::vector<std::optional<TColor>> columns);
    const std::vector<std::optional<TColor>>& Columns() const { return columns_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::optional<TColor>> columns_;
};

// A slider whose accessible value is the axis's own number with its unit
// ("0.258", "29.2°"), settable through the accessible Value interface, where
// a plain slider would offer its whole-number position.
class AxisSlider : public QSlider {
    Q_OBJECT
public:
    // `scale` slider positions make one unit of the axis; the value is
    // read out with `decimals` places.
    AxisSlider(double scale, int decimals, QString unit, QWidget* parent);
    double Scale() const { return scale_; }
    double Value() const { return value() / scale_; }
    QString ValueText() const;

signals:
    // The accessible Value interface asks for `value`.
    void valueAsked(double value);

private:
    friend class AxisSliderAccessible;
    double scale_;
    int decimals_;
    QString unit_;
};

// A spin box that a screen reader hears with its unit ("50.0 %"), where
// Qt's own reads the number alone.
class AxisBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;
};

// Lightness up, chroma across, at the group's hue: the colours of sRGB,
// the gamut's edge, and the current lightness and chroma marked. A click
// or a drag sets both; the arrow keys move the mark one step of either.
class OklchPlane : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxChroma = 0.37;

    explicit OklchPlane(QWidget* parent);

    // Lightness in percent, chroma as OKLCH has it, hue in degrees.
    void SetPoint(double lightness, double chroma);
    void SetHue(double hue);
    double Lightness() const { return lightness_; }
    double Chroma() const { return chroma_; }
    // Where (lightness, chroma) is drawn in the widget.
    QPointF PointOf(double lightness, double chroma) const;

signals:
    // The user pressed (a drag begins), moved the mark with the pointer or a
    // key, or released: the mark's new lightness and chroma.
    void pressed();
    void moved(double lightness, double chroma, bool byKey);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void MoveTo(const QPointF& at);
    void Describe();
    void Rebuild();

    double lightness_ = 0;
    double chroma_ = 0;
    double hue_ = -1;
    bool dragging_ = false;
    QImage image_;
    // The gamut's edge: per row of the image, the last chroma column inside
    // sRGB (-1 for none).
    std::vector<int> edge_;
};

class AdjustView : public ToolWindow {
    Q_OBJECT
public:
    explicit AdjustView(FormDoor& door);
    ~AdjustView() override;

    struct Axis {
        AxisSlider* slider = nullptr;
        AxisBox* box = nullptr;
        AxisStrip* strip = nullptr;
        QString step;  // "adjust OKLCH hue"
    };
    // Hue, saturation, lightness.
    std::array<Axis, 3> Hsl;
    // Lightness, chroma, hue.
    std::array<Axis, 3> Oklch;
    OklchPlane* Plane = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Group { None, Hsl, Oklch };

    void BuildAxis(Axis& axis, QWidget* parent, Group group, const QString& groupName,
                   const QString& name, double max, int decimals, double scale, const QString& unit,
                   double spinStep);
    // The user moved `control` of `group` (its box and slider already agree).
    void Moved(Group group, const QObject* control, const QString& step, bool dragging);
    TColor ColourOf(Group group) const;
    // The primary changed: each group that does not already show it takes
    // its values, keeping what the colour leaves undefined.
    void Follow(TColor primary);
    void FollowPending();
    void SetValues(const std::array<Axis, 3>& axes, const std::array<double, 3>& values);
    std::array<double, 3> Values(const std::array<Axis, 3>& axes) const;
    void UpdateStrips();
    // Every slot runs its body through here: a failure is shown through the
    // one error display and never travels on into Qt's event loop.
    template <typename Body>
    void Handle(Body&& body) noexcept
    {
        try {
            body();
        } catch (const std::exception& error) {
            moving_ = Group::None;
            ShowFailure(error);
        }
    }
    void ShowFailure(const std::exception& error) noexcept;

    FormDoor& door_;
    // The group whose move is making the primary now: it keeps its values.
    Group moving_ = Group::None;
    // The primary a change elsewhere left, until it is followed.
    std::optional<TColor> pending_;
};

}  // namespace huevora
