// "Adjust primary color" on a real X display: real keys (xdotool) on every
// kind of control, a real pointer dragging a slider and clicking the
// plane, undo and redo of each, greys keeping their hue, the controls
// following a change made elsewhere, and what a screen reader reads and
// sets. The colours expected are worked out outside the program: HSL in
// exact fractions (tests/colour/hsl_reference.py's arithmetic), OKLCH by
// colorjs.io's toGamut({method: "css"}) (tests/window/adjust_reference.mjs),
// and points inside sRGB by this file's own Oklab arithmetic.
#include "FormTestSupport.h"
#include "X11Tools.h"

#include "AdjustView.h"
#include "ColourHistory.h"
#include "ContrastView.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace huevora;

namespace {

AdjustView* OpenAdjust(TForm1& form)
{
    if (!form.ActionAdjust->isChecked())
        form.ActionAdjust->trigger();
    AdjustView* view = form.AdjustView1;
    if (!view || !QTest::qWaitForWindowExposed(view))
        return nullptr;
    if (!ActivateToolWindow(view))
        return nullptr;
    return view;
}

// A control by its object name: "OKLCHChromaSlider", "HSLHueBox".
template <typename Control>
Control* Find(AdjustView& view, const char* name)
{
    return view.findChild<Control*>(QLatin1String(name));
}

// The three spin boxes of a group, as the user reads them.
QList<double> Shown(const std::array<AdjustView::Axis, 3>& axes)
{
    return {axes[0].box->value(), axes[1].box->value(), axes[2].box->value()};
}

// A value's thumb centre on the screen.
QPoint ThumbAt(QSlider* slider, int value)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = value;
    option.sliderValue = value;
    const QRect thumb = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                        QStyle::SC_SliderHandle, slider);
    return slider->mapToGlobal(thumb.center());
}

void Pointer(const QStringList& action, const QPoint& at)
{
    RunTool(QStringLiteral("xdotool"),
            QStringList{"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())} +
                action);
}

// sRGB of an OKLCH colour inside sRGB, from Björn Ottosson's matrices in
// long double, each channel rounded halves to even; a channel within a
// hair of a half is reported, so that the test does not judge it.
struct Worked {
    QString code;
    bool nearHalf = false;
};

Worked OklchInside(long double lightness, long double chroma, long double hue)
{
    const long double pi = 3.141592653589793238462643383279503L;
    const long double L = lightness / 100, a = chroma * std::cos(hue * pi / 180),
                      b = chroma * std::sin(hue * pi / 180);
    const long double l = std::pow(L + 0.3963377774L * a + 0.2158037573L * b, 3);
    const long double m = std::pow(L - 0.1055613458L * a - 0.0638541728L * b, 3);
    const long double s = std::pow(L - 0.0894841775L * a - 1.2914855480L * b, 3);
    const long double linear[3] = {4.0767416621L * l - 3.3077115913L * m + 0.2309699292L * s,
                                   -1.2684380046L * l + 2.6097574011L * m - 0.3413193965L * s,
                                   -0.0041960863L * l - 0.7034186147L * m + 1.7076147010L * s};
    Worked worked;
    int channels[3];
    for (int k = 0; k < 3; ++k) {
        const long double c = linear[k];
        const long double encoded =
            c <= 0.0031308L ? 12.92L * c : 1.055L * std::pow(c, 1 / 2.4L) - 0.055L;
        const long double v = 255 * encoded;
        worked.nearHalf |= std::fabs(v - std::floor(v) - 0.5L) < 1e-6L;
        channels[k] = int(std::nearbyint(v));  // the default mode rounds halves to even
    }
    worked.code = CodeOf(Packed(channels[0], channels[1], channels[2]));
    return worked;
}

QString UndoText(const TForm1& form)
{
    return form.ActionUndo->text();
}

}  // namespace

class AdjustViewTest : public QObject {
    Q_OBJECT
private slots:
    void theItemFollowsPasteAndNothingIsBuiltBeforeIt();
    void ctrlJAndEscCloseItAndUntickTheItem();
    void keysOnEachControl_data();
    void keysOnEachControl();
    void aWheelRunIsOneStep();
    void aDragIsOneStepAndKeepsHueAndSaturation();
    void aLightnessDragThroughBlackKeepsChromaAndHue();
    void greysKeepTheirHueAndAChangeElsewhereIsFollowed();
    void thePlaneTakesClicksAndArrowKeys();
    void stripsShowTheAxisAndWhereItLeavesSrgb();
    void screenReadersReadAndSetEachControl();
};

void AdjustViewTest::theItemFollowsPasteAndNothingIsBuiltBeforeIt()
{
    const auto form = ShownForm();
    const QList<QAction*> items = form->MenuColors->actions();
    const auto paste = items.indexOf(form->ActionPasteCode);
    QVERIFY(paste >= 0);
    QCOMPARE(items.value(paste + 1), form->ActionAdjust);
    QCOMPARE(form->ActionAdjust->text(), QStringLiteral("Adjust primary color"));
    QCOMPARE(form->ActionAdjust->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    QVERIFY(form->ActionAdjust->isCheckable());
    QVERIFY(!form->ActionAdjust->isChecked());
    form->TrackBarRed->setValue(200);
    QVERIFY(!form->AdjustView1);
    QVERIFY(!form->findChild<AdjustView*>());
    QVERIFY(!form->findChild<OklchPlane*>());
}

void AdjustViewTest::ctrlJAndEscCloseItAndUntickTheItem()
{
    const auto form = ActiveForm();
    QVERIFY(TypeKeysAndWait({"ctrl+j"}));
    QTRY_VERIFY(form->AdjustView1 && form->AdjustView1->isVisible());
    AdjustView* view = form->AdjustView1;
    QCOMPARE(view->windowTitle(), QStringLiteral("Huevora - Adjust"));
    QVERIFY(view->isWindow() && !view->isModal());
    QVERIFY(form->ActionAdjust->isChecked());

    // In the Adjust window: the main window's keys work, and its own closes it.
    QVERIFY(ActivateToolWindow(view));
    QVERIFY(TypeKeysAndWait({"ctrl+k"}));
    QTRY_VERIFY(form->ContrastView1 && form->ContrastView1->isVisible());
    QVERIFY(ActivateToolWindow(view));
    QVERIFY(TypeKeysAndWait({"ctrl+j"}));
    QTRY_VERIFY(!view->isVisible());
    QVERIFY(!form->ActionAdjust->isChecked());

    // Shown again it is the same window; Esc closes it.
    QCOMPARE(OpenAdjust(*form), view);
    QVERIFY(form->ActionAdjust->isChecked());
    QVERIFY(TypeKeysAndWait({"Escape"}));
    QTRY_VERIFY(!view->isVisible());
    QVERIFY(!form->ActionAdjust->isChecked());

    // Shown again, it has caught up with what changed while it was closed.
    form->SetPrimaryFromCode(QStringLiteral("#FF0000"));
    QCOMPARE(OpenAdjust(*form), view);
    QCOMPARE(Shown(view->Hsl), (QList<double>{0, 100, 50}));
    QCOMPARE(Shown(view->Oklch), (QList<double>{62.8, 0.258, 29.2}));
}

void AdjustViewTest::keysOnEachControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("step");
    // From #336699: hsl(210, 50%, 40%), shown in OKLCH as 49.9 %, 0.099, 250.4°.
    // HSL by exact fractions.
    QTest::newRow("HSL hue slider")
        << "HSLHueSlider" << QStringList{"Right", "Right", "Right"} << "#336199"
        << "HSL hue";
    QTest::newRow("HSL saturation box")
        << "HSLSaturationBox" << QStringList{"Up", "Up", "Up", "Up", "Up"} << "#32669A"
        << "HSL saturation";
    QTest::newRow("HSL lightness slider")
        << "HSLLightnessSlider" << QStringList{"Left", "Left", "Left"} << "#2F5E8E"
        << "HSL lightness";
    QTest::newRow("HSL hue box") << "HSLHueBox"
                                 << QStringList{"Down", "Down", "Down", "Down", "Down"} << "#336799"
                                 << "HSL hue";
    // OKLCH by colorjs.io's gamut mapping.
    QTest::newRow("OKLCH lightness slider")
        << "OKLCHLightnessSlider" << QStringList{"Right", "Right", "Right"} << "#34679A"
        << "OKLCH lightness";
    QTest::newRow("OKLCH lightness box")
        << "OKLCHLightnessBox" << QStringList{"Page_Up"} << "#36699C"
        << "OKLCH lightness";
    QTest::newRow("OKLCH chroma box")
        << "OKLCHChromaBox" << QStringList{"Up", "Up", "Up", "Up", "Up"} << "#2F669C"
        << "OKLCH chroma";
    // 0.37 at this lightness and hue lies far outside sRGB.
    QTest::newRow("OKLCH chroma slider to the end")
        << "OKLCHChromaSlider" << QStringList{"End"} << "#0062C3"
        << "OKLCH chroma";
    QTest::newRow("OKLCH hue slider") << "OKLCHHueSlider" << QStringList{"Page_Up"} << "#41629B"
                                      << "OKLCH hue";
    QTest::newRow("OKLCH hue box, down") << "OKLCHHueBox" << QStringList{"Page_Down"} << "#316699"
                                         << "OKLCH hue";
}

void AdjustViewTest::keysOnEachControl()
{
    QFETCH(QString, control);
    QFETCH(QStringList, keys);
    QFETCH(QString, primary);
    QFETCH(QString, step);
    const auto form = ActiveForm();
    form->SetPrimaryFromCode(QStringLiteral("#336699"));
    AdjustView* view = OpenAdjust(*form);
    QVERIFY(view);
    QTRY_COMPARE(Shown(view->Hsl), (QList<double>{210, 50, 40}));
    QCOMPARE(Shown(view->Oklch), (QList<double>{49.9, 0.099, 250.4}));
    auto* widget = view->findChild<QWidget*>(control);
    QVERIFY(widget);
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    const int steps = form->History().Stack()->count();

    QVERIFY(TypeKeysAndWait(keys));
    QCOMPARE(SliderCode(*form), primary);
    QCOMPARE(LabelCodes(*form).first(), primary);
    // The run is one step, named by the control, closed when the focus leaves.
    view->Plane->setFocus();
    QTRY_COMPARE(form->History().Stack()->count(), steps + 1);
    QCOMPARE(UndoText(*form), QStringLiteral("Undo adjust ") + step);

    view->activateWindow();
    QVERIFY(TypeKeysAndWait({"ctrl+z"}));
    QTRY_COMPARE(SliderCode(*form), QStringLiteral("#336699"));
    // Back where they were: the controls follow the undo.
    QTRY_COMPARE(Shown(view->Hsl), (QList<double>{210, 50, 40}));
    QCOMPARE(Shown(view->Oklch), (QList<double>{49.9, 0.099, 250.4}));
    QVERIFY(TypeKeysAndWait({"ctrl+y"}));
    QTRY_COMPARE(SliderCode(*form), primary);
}

void AdjustViewTest::aWheelRunIsOneStep()
{
    const auto form = ActiveForm();
    form->SetPrimaryFromCode(QStringLiteral("#336699"));
    AdjustView* view = OpenAdjust(*form);
    QVERIFY(view);
    QSlider* saturation = view->Hsl[1].slider;
    const int steps = form->History().Stack()->count();
    // Three notches up, three steps of 1 each: hsl(210, 59%, 40%).
    Pointer({"click", "--repeat", "3", "--delay", "40", "4"},
            saturation->mapToGlobal(saturation->rect().center()));
    QTRY_COMPARE(SliderCode(*form), QStringLiteral("#2A66A2"));
    QCOMPARE(Shown(view->Hsl), (QList<double>{210, 59, 40}));
    // The run closes when the user undoes, and goes back as one step.
    form->ActionUndo->trigger();
    QCOMPARE(SliderCode(*form), QStringLiteral("#336699"));
    QCOMPARE(form->History().Stack()->count(), steps + 1);
    QCOMPARE(form->History().Stack()->redoText(), QStringLiteral("adjust HSL saturation"));
}

void AdjustViewTest::aDragIsOneStepAndKeepsHueAndSaturation()
{
    const auto form = ActiveForm();
    form->SetPrimaryFromCode(QStringLiteral("#336699"));
    AdjustView* view = OpenAdjust(*form);
    QVERIFY(view);
    QSlider* lightness = view->Hsl[2].slider;
    const int steps = form->History().Stack()->count();

    // A real drag through black and back up to 60 %.
    Pointer({"mousedown", "1"}, ThumbAt(lightness, 40));
    QTRY_VERIFY(lightness->isSliderDown());
    Pointer({}, ThumbAt(lightness, 0) - QPoint(30, 0));
    QTRY_COMPARE(SliderCode(*form), QStringLiteral("#000000"));
    // Black has no hue or saturation; the dragged group keeps its own.
    QCOMPARE(Shown(view->Hsl), (QList<double>{210, 50, 0}));
    Pointer({}, ThumbAt(lightness, 60));
    QTRY_COMPARE(SliderCode(*form), QStringLiteral("#6699CC"));
    Pointer({"mouseup", "1"}, ThumbAt(lightness, 60));
    QTRY_VERIFY(!lightness->isSliderDown());
    QCOMPARE(Shown(view->Hsl), (QList<double>{210, 50, 60}));

    QCOMPARE(form->History().Stack()->count(), steps + 1);
    QCOMPARE(UndoText(*form), QStringLiteral("Undo adjust HSL lightness"));
    form->ActionUndo->trigger();
    QCOMPARE(SliderCode(*form), QStringLiteral("#336699"));
    QTRY_COMPARE(Shown(view->Hsl), (QList<double>{210, 50, 40}));
    form->ActionRedo->trigger();
    QCOMPARE(SliderCode(*form), QStringLiteral("#6699CC"));
}

void AdjustViewTest::aLightnessDragThroughBlackKeepsChromaAndHue()
{
    const auto form = ActiveForm();
    form->SetPrimaryFromCode(QStringLiteral("#336699"));
    AdjustView* view = OpenAdjust(*form);
    QVERIFY(view);
    QSlider* lightness = view->Oklch[0].slider;
    const int steps = form->History().Stack()->count();

    Pointer({"mousedown", "1"}, ThumbAt(lightness, lightness->value()));
    QTRY_VERIFY(lightness->isSliderDown());
    Pointer({}, ThumbAt(lightness, 0) - QPoint(30, 0));
    QTRY_COMPARE(SliderCode(*form), QStringLiteral("#000000"));
    QCOMPARE(Shown(view->Oklch), (QList<double>{0, 0.099, 250.4}));
    Pointer({}, ThumbAt(lightness, 1000) + QPoint(30, 0));
    QTRY_COMPARE(SliderCode(*form), QStringLiteral("#FFFFFF"));
    QCOMPARE(Shown(view->Oklch), (QList<double>{100, 0.099, 250.4}));
    // The other group follows the colour; white leaves its hue alone.
    QCOMPARE(Shown(view->Hsl), (QList<double>{210, 50, 100}));
    Pointer({"mouseup", "1"}, ThumbAt(lightness, 1000) + QPoint(30, 0));
    QTRY_VERIFY(!lightness->isSliderDown());
    QCOMPARE(form->History().Stack()->count(), steps + 1);
    QCOMPARE(UndoText(*form), QStringLiteral("Undo adjust OKLCH lightness"));
    form->ActionUndo->trigger();
    QCOMPARE(SliderCode(*form), QStringLiteral("#336699"));
}

void AdjustViewTest::greysKeepTheirHueAndAChangeElsewhereIsFollowed()
{
    const auto form = ShownForm();
    form->SetPrimaryFromCode(QStringLiteral("#336699"));
    AdjustView* view = OpenAdjust(*form);
    QVERIFY(view);
    form->SetPrimaryFromCode(QStringLiteral("#808080"));
    QTRY_COMPARE(Shown(view->Hsl), (QList<double>{210, 50, 50.2}));
    // 128/255 grey: OKLCH lightness 59.987 %, no chroma, the hue kept.
    QCOMPARE(Shown(view->Oklch), (QList<double>{60, 0, 250.4}));
    form->SetPrimaryFromCode(QStringLiteral("#FF0000"));
    QTRY_COMPARE(Shown(view->Hsl), (QList<double>{0, 100, 50}));
    QCOMPARE(Shown(view->Oklch), (QList<double>{62.8, 0.258, 29.2}));
    QCOMPARE(view->Plane->Lightness(), 62.8);
    QCOMPARE(view->Plane->Chroma(), 0.258);
    // Undo is a change from elsewhere too.
    form->ActionUndo->trigger();
    QCOMPARE(SliderCode(*form), QStringLiteral("#808080"));
    QTRY_COMPARE(Shown(view->Hsl), (QList<double>{0, 100, 50.2}));
    QCOMPARE(Shown(view->Oklch), (QList<double>{60, 0, 29.2}));
    // And a move in the window after it starts from what the window shows.
    form->TrackBarRed->setValue(0);
    QTRY_COMPARE(Shown(view->Hsl)[0], 180.0);
}

void AdjustViewTest::thePlaneTakesClicksAndArrowKeys()
{
    const auto form = ActiveForm();
    form->SetPrimaryFromCode(QStringLiteral("#336699"));
    AdjustView* view = OpenAdjust(*form);
    QVERIFY(view);
    OklchPlane* plane = view->Plane;
    QCOMPARE(plane->accessibleName(), QStringLiteral("OKLCH plane"));
    QCOMPARE(plane->accessibleDescription(), QStringLiteral("Lightness 49.9 %, chroma 0.099"));
    const int steps = form->History().Stack()->count();

    // A click inside sRGB, at lightness 60 % and chroma 0.1.
    const QPoint at = plane->mapToGlobal(plane->PointOf(60, 0.1).toPoint());
    Pointer({"click", "1"}, at);
    QTRY_COMPARE(form->History().Stack()->count(), steps + 1);
    const double lightness = plane->Lightness();
    const double chroma = plane->Chroma();
    // Within a pixel of the point.
    QVERIFY2(std::fabs(lightness - 60) < 0.5 && std::fabs(chroma - 0.1) < 0.002,
             qPrintable(plane->accessibleDescription()));
    QCOMPARE(Shown(view->Oklch), (QList<double>{lightness, chroma, 250.4}));
    QCOMPARE(plane->accessibleDescription(), QStringLiteral("Lightness %1 %, chroma %2")
                                                 .arg(lightness, 0, 'f', 1)
                                                 .arg(chroma, 0, 'f', 3));
    Worked clicked = OklchInside(lightness, chroma, 250.4);
    if (!clicked.nearHalf)
        QCOMPARE(SliderCode(*form), clicked.code);
    clicked.code = SliderCode(*form);
    QCOMPARE(UndoText(*form), QStringLiteral("Undo adjust OKLCH plane"));

    // Arrow keys: a tenth of a percent up, a thousandth of chroma across.
    QVERIFY(plane->hasFocus());
    QVERIFY(TypeKeysAndWait({"Up", "Up", "Right", "Right", "Right"}));
    QCOMPARE(plane->Lightness(), std::round((lightness + 0.2) * 10) / 10);
    QCOMPARE(plane->Chroma(), std::round((chroma + 0.003) * 1000) / 1000);
    const Worked keyed = OklchInside(plane->Lightness(), plane->Chroma(), 250.4);
    if (!keyed.nearHalf)
        QCOMPARE(SliderCode(*form), keyed.code);
    QVERIFY(TypeKeysAndWait({"ctrl+z"}));
    QTRY_COMPARE(SliderCode(*form), clicked.code);
    QCOMPARE(form->History().Stack()->count(), steps + 2);
    QVERIFY(TypeKeysAndWait({"ctrl+z"}));
    QTRY_COMPARE(SliderCode(*form), QStringLiteral("#336699"));
}

void AdjustViewTest::stripsShowTheAxisAndWhereItLeavesSrgb()
{
    const auto form = ShownForm();
    form->SetPrimaryFromCode(QStringLiteral("#FF0000"));
    AdjustView* view = OpenAdjust(*form);
    QVERIFY(view);
    // The HSL hue strip at full saturation and half lightness: the pure
    // hues at its ends and a third of the way.
    const auto& hue = view->Hsl[0].strip->Columns();
    QVERIFY(hue.size() > 100);
    QCOMPARE(hue.front(), std::optional<TColor>(Packed(255, 0, 0)));
    QCOMPARE(hue.back(), std::optional<TColor>(Packed(255, 0, 0)));
    const std::size_t third = (hue.size() - 1) / 3;
    if (std::fabs(360.0 * double(third) / double(hue.size() - 1) - 120) < 1e-9)
        QCOMPARE(hue[third], std::optional<TColor>(Packed(0, 255, 0)));
    // The OKLCH chroma strip at red's lightness and hue: inside sRGB up to
    // red's own chroma (0.2577), outside from there on.
    const auto& chroma = view->Oklch[1].strip->Columns();
    const double perColumn = OklchPlane::kMaxChroma / double(chroma.size() - 1);
    for (std::size_t x = 0; x < chroma.size(); ++x) {
        const double c = double(x) * perColumn;
        if (c < 0.25)
            QVERIFY2(chroma[x].has_value(), qPrintable(QString::number(c)));
        if (c > 0.265)
            QVERIFY2(!chroma[x].has_value(), qPrintable(QString::number(c)));
    }
    // Grey at no chroma: lightness 62.8 % is #888888 by colorjs.io.
    QCOMPARE(chroma.front(), std::optional<TColor>(Packed(0x88, 0x88, 0x88)));
}

void AdjustViewTest::screenReadersReadAndSetEachControl()
{
    const auto form = ShownForm();
    form->SetPrimaryFromCode(QStringLiteral("#336699"));
    AdjustView* view = OpenAdjust(*form);
    QVERIFY(view);
    struct Read {
        QWidget* control;
        QString name;
        QString value;
    };
    const Read reads[] = {
        {view->Hsl[0].slider, "HSL hue", "210\u00B0"},
        {view->Hsl[1].box, "HSL saturation", "50.0 %"},
        {view->Oklch[0].slider, "OKLCH lightness", "49.9 %"},
        {view->Oklch[1].slider, "OKLCH chroma", "0.099"},
        {view->Oklch[1].box, "OKLCH chroma", "0.099"},
        {view->Oklch[2].box, "OKLCH hue", "250.4\u00B0"},
    };
    for (const Read& read : reads) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(read.control);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), read.name);
        QCOMPARE(iface->text(QAccessible::Value), read.value);
        // Over the bus the value travels as a bare number: the unit is in
        // the description.
        QCOMPARE(iface->text(QAccessible::Description), read.value);
        QVERIFY(iface->valueInterface());
    }
    // Set through the Value interface: the axis's own number, one step.
    const int steps = form->History().Stack()->count();
    QAccessibleInterface* chroma = QAccessible::queryAccessibleInterface(view->Oklch[1].slider);
    QCOMPARE(chroma->valueInterface()->currentValue().toDouble(), 0.099);
    chroma->valueInterface()->setCurrentValue(0.37);
    QCOMPARE(SliderCode(*form), QStringLiteral("#0062C3"));
    QCOMPARE(form->History().Stack()->count(), steps + 1);
    QCOMPARE(UndoText(*form), QStringLiteral("Undo adjust OKLCH chroma"));
    QCOMPARE(chroma->text(QAccessible::Value), QStringLiteral("0.370"));
    // Not a number: nothing changes.
    chroma->valueInterface()->setCurrentValue(std::nan(""));
    QCOMPARE(SliderCode(*form), QStringLiteral("#0062C3"));
    QCOMPARE(form->History().Stack()->count(), steps + 1);
    QAccessibleInterface* hue = QAccessible::queryAccessibleInterface(view->Hsl[0].box);
    hue->valueInterface()->setCurrentValue(213.0);
    QCOMPARE(Shown(view->Hsl)[0], 213.0);
}

QTEST_MAIN(AdjustViewTest)
#include "tst_adjustview.moc"
