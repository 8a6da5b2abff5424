// The pick mode's pixel reader against a real X display (Xvfb): windows of
// known colours are put on the desktop and read back through the screen.
#include "FormTestSupport.h"
#include "ScreenPixel.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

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
        QTRY_COMPARE(DescribePixel(reader.PixelAt(tealRect.center())), QStringLiteral("#129ACD"));
        QTRY_COMPARE(DescribePixel(reader.PixelAt(roseRect.center())), QStringLiteral("#E04071"));

        // The exact corner pixels: a position off by one would step outside.
        QCOMPARE(DescribePixel(reader.PixelAt(tealRect.topLeft())), QStringLiteral("#129ACD"));
        QCOMPARE(DescribePixel(reader.PixelAt(tealRect.bottomRight())), QStringLiteral("#129ACD"));
        QCOMPARE(DescribePixel(reader.PixelAt(roseRect.topLeft())), QStringLiteral("#E04071"));
        QCOMPARE(DescribePixel(reader.PixelAt(roseRect.bottomRight())), QStringLiteral("#E04071"));
        QVERIFY(DescribePixel(reader.PixelAt(tealRect.bottomRight() + QPoint(1, 1))) !=
                QStringLiteral("#129ACD"));
        QVERIFY(DescribePixel(reader.PixelAt(roseRect.topLeft() - QPoint(1, 1))) !=
                QStringLiteral("#E04071"));
    }

    // Where no screen is there is nothing to read.
    void offEveryScreen()
    {
        huevora::TScreenPixelReader reader;
        QCOMPARE(DescribePixel(reader.PixelAt(QPoint(-5000, -5000))),
                 QStringLiteral("no screen access"));
    }
};

QTEST_MAIN(ScreenPixelTest)
#include "tst_screenpixel.moc"
