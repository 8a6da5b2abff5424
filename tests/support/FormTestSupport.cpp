/*
 * Helpers that let form tests bring up the main window, drive its sliders and read back what it
 * shows. Labels, swatches and sliders are all reduced to "#RRGGBB" text through CodeOf, so a test
 * can compare any of them directly. The window helpers wait for the platform to catch up, but a
 * failed wait yields a warning or false and the test carries on.
 */
#include "FormTestSupport.h"

#include "ExportWriter.h"
#include "Swatch.h"
#include "X11Tools.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QSlider>
#include <QTest>

using huevora::TColor;

bool ExportsEnded(TForm1& form)
{
    // The bound only keeps a broken writer from stalling the run; a write
    // here takes milliseconds.
    const bool ended = QTest::qWaitFor([&] { return form.Exports().IsIdle(); }, 30000);
    // The wait returns as soon as the writer is idle, so events still queued at that moment are
    // delivered here, before the caller looks at the form.
    QCoreApplication::sendPostedEvents();
    return ended;
}

std::unique_ptr<TForm1> ShownForm()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("main window not exposed");
    return form;
}

std::unique_ptr<TForm1> ActiveForm()
{
    auto form = ShownForm();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("main window not active");
    return form;
}

bool ActivateToolWindow(QWidget* window)
{
    window->activateWindow();
    // Qt's own idea of the focus window and the X server's must agree. The tool runs only once Qt
    // reports the focus, and a window without a native handle yet counts as not focused.
    return QTest::qWaitFor(
        [window] {
            const QWindow* handle = window->windowHandle();
            return handle != nullptr && QGuiApplication::focusWindow() == handle &&
                   RunTool(QStringLiteral("xdotool"), {"getwindowfocus"}).trimmed() ==
                       QByteArray::number(handle->winId());
        },
        10000);
}

QString CodeOf(TColor color)
{
    // Two digits padded with a zero: 10 becomes "0a", then "0A".
    const auto hex = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    };
    return QLatin1Char('#') + hex(huevora::RedOf(color)) + hex(huevora::GreenOf(color)) +
           hex(huevora::BlueOf(color));
}

TColor Packed(int red, int green, int blue)
{
    return huevora::ColorOfChannels(red, green, blue);
}

QStringList LabelCodes(const TForm1& form)
{
    QStringList codes;
    for (const QLabel* label : form.Labels())
        codes << label->text();
    return codes;
}

QStringList SwatchCodes(const TForm1& form)
{
    QStringList codes;
    for (const huevora::Swatch* shape : form.Shapes())
        codes << CodeOf(shape->color());
    return codes;
}

QString SliderCode(const TForm1& form)
{
    return CodeOf(
        Packed(form.TrackBarRed->value(), form.TrackBarGreen->value(), form.TrackBarBlue->value()));
}

QList<int> Sliders(const TForm1& form)
{
    return {form.TrackBarRed->value(), form.TrackBarGreen->value(), form.TrackBarBlue->value()};
}

void SetSliders(TForm1& form, int red, int green, int blue)
{
    // The sliders move one at a time, so the form passes through mixed colours on the way. Setting
    // a slider to the value it already has emits no change signal.
    form.TrackBarRed->setValue(red);
    form.TrackBarGreen->setValue(green);
    form.TrackBarBlue->setValue(blue);
}

QStringList Codes(const huevora::test::KnownRow& row)
{
    QStringList codes;
    for (const char* code : row.codes)
        codes << QString::fromLatin1(code);
    return codes;
}

std::unique_ptr<QWidget> ColourPatch(const QRect& geometry, const QColor& colour)
{
    auto patch = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint |
                                                        Qt::X11BypassWindowManagerHint |
                                                        Qt::WindowStaysOnTopHint);
    patch->setAutoFillBackground(true);
    QPalette palette = patch->palette();
    palette.setColor(QPalette::Window, colour);
    patch->setPalette(palette);
    patch->setGeometry(geometry);
    patch->show();
    return patch;
}

QString DescribePixel(std::optional<QRgb> pixel)
{
    return pixel ? QColor(*pixel).name(QColor::HexRgb).toUpper()
                 : QStringLiteral("no screen access");
}

namespace huevora {

// QCOMPARE finds this overload through the type's namespace and frees the result with delete[],
// hence the qstrdup copy of the temporary text.
char* toString(const TRGBColor& rgb)
{
    return qstrdup(qPrintable(QStringLiteral("RGB(%1, %2, %3)").arg(rgb.R).arg(rgb.G).arg(rgb.B)));
}

char* toString(const THSVColor& hsv)
{
    return qstrdup(qPrintable(QStringLiteral("HSV(%1, %2, %3)").arg(hsv.H).arg(hsv.S).arg(hsv.V)));
}

}  // namespace huevora
