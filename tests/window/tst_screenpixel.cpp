// The pick mode's pixel reader against a real X display (Xvfb): windows of
// known colours are put on the desktop and read back through the screen.
#include "ScreenPixel.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

QString Describe(std::optional<QRgb> pixel)
{
    if (!pixel)
        return QStringLiteral("no screen access");
    return QColor(*pixel).name(QColor::HexRgb).toUpper();
}

// A frameless, unmanaged top-level window filled with one colour, so it lands
// exactly where it is put.
std::unique_ptr<QWidget> ColourPatch(const QRect& geometry, const QColor& colour)
{
    auto patch = std::make_unique<QWidget>(
        nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
    patch->setAutoFillBackground(true);
    QPalette palette = patch->palette();
    palette.setColor(QPalette::Window, colour);
    patch->setPalette(palette);
    patch->setGeometry(geometry);
    patch->show();
    return patch;
}

}  // namespace

class ScreenPixelTest : public QObject {
    Q_OBJECT

private slots:
    void readsWhatIsOnScreen()
    {
        const QRect tealRect(120, 140, 150, 110);
        const QRect roseRect(600, 420, 90, 130);
        const auto teal = ColourPatch(tealRect, QColor(0x12, 0x9A, 0xCD));
        const auto rose = ColourPatch(roseRect, QColor(0xE0, 0x40, 0x71));
        QVERIFY(QTest::qWaitForWindowExposed(teal.get()));
        QVERIFY(QTest::qWaitForWindowExposed(rose.get()));

        huevora::TScreenPixelReader reader;
        // The X server paints the windows a moment after mapping them.
        QTRY_COMPARE(Describe(reader.PixelAt(tealRect.center())), QStringLiteral("#129ACD"));
        QTRY_COMPARE(Describe(reader.PixelAt(roseRect.center())), QStringLiteral("#E04071"));

        // The exact corner pixels: a position off by one would step outside.
        QCOMPARE(Describe(reader.PixelAt(tealRect.topLeft())), QStringLiteral("#129ACD"));
        QCOMPARE(Describe(reader.PixelAt(tealRect.bottomRight())), QStringLiteral("#129ACD"));
        QCOMPARE(Describe(reader.PixelAt(roseRect.topLeft())), QStringLiteral("#E04071"));
        QCOMPARE(Describe(reader.PixelAt(roseRect.bottomRight())), QStringLiteral("#E04071"));
        QVERIFY(Describe(reader.PixelAt(tealRect.bottomRight() + QPoint(1, 1))) != QStringLiteral("#129ACD"));
        QVERIFY(Describe(reader.PixelAt(roseRect.topLeft() - QPoint(1, 1))) != QStringLiteral("#E04071"));
    }

    // Where no screen is there is nothing to read.
    void offEveryScreen()
    {
        huevora::TScreenPixelReader reader;
        QCOMPARE(Describe(reader.PixelAt(QPoint(-5000, -5000))), QStringLiteral("no screen access"));
    }
};

QTEST_MAIN(ScreenPixelTest)
#include "screen_pixel_test.moc"
