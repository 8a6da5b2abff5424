// Shared by the window's tests: a shown main window, what it shows read back
// as codes, its sliders read and set, colour patches on the desktop, a
// stand-in for the browser, and readable colour records in failure messages.
#pragma once

#include "KnownRows.h"
#include "UColorPicker.h"

#include "huevora/colour.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QRect>
#include <QRgb>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

// Ends the test function when a check inside a helper has failed.
#define CHECKED(call)                   \
    do {                                \
        call;                           \
        if (QTest::currentTestFailed()) \
            return;                     \
    } while (false)

// Records the addresses the window asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void open(const QUrl& url) { Urls << url; }
};

// A new main window, shown and exposed.
std::unique_ptr<TForm1> ShownForm();
// ... and active, so that keys typed on the display reach it.
std::unique_ptr<TForm1> ActiveForm();
// Activates a window beside the main one and waits until it has the
// keyboard itself. QTest::qWaitForWindowActive will not do: Qt counts a
// window as active while its transient parent (the main window) is, so it
// returns at once, before the window's own activation (made when it is
// mapped) has reached the X server, and keys typed then go to the main
// window. Both are waited for: Qt's focus window and the X server's.
bool ActivateToolWindow(QWidget* window);

// Waits until every export the window was asked for has been written and
// its end told (an error box answered), then delivers what that posted.
// False when one was still running after a generous bound.
bool ExportsEnded(TForm1& form);

// "#RRGGBB" of a packed 0x00BBGGRR value, worked out here rather than by the
// program, so that a check against it is a check of the program.
QString CodeOf(huevora::TColor color);
// The packed value of whole channels 0..255.
huevora::TColor Packed(int red, int green, int blue);

// The six code labels' texts, left to right.
QStringList LabelCodes(const TForm1& form);
// The six swatches' fills as codes, left to right.
QStringList SwatchCodes(const TForm1& form);
// The sliders' colour as a code.
QString SliderCode(const TForm1& form);
// The sliders' positions: red, green, blue.
QList<int> Sliders(const TForm1& form);
// Moves the sliders as the program's own setters do, red first; each move
// that changes a position runs the update cycle.
void SetSliders(TForm1& form, int red, int green, int blue);

// A known row's codes, to compare with LabelCodes.
QStringList Codes(const huevora::test::KnownRow& row);

// A frameless, unmanaged top-level window filled with one colour, shown, so
// it lands exactly where it is put on the desktop.
std::unique_ptr<QWidget> ColourPatch(const QRect& geometry, const QColor& colour);
// A screen pixel as "#RRGGBB", or "no screen access".
QString DescribePixel(std::optional<QRgb> pixel);

// The colour records as QCOMPARE prints them.
namespace huevora {
char* toString(const TRGBColor& rgb);
char* toString(const THSVColor& hsv);
}  // namespace huevora
