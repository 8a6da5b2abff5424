// The strips drawn under the sliders: the ramp, in one channel each.
#include "ChannelStrip.h"

#include "huevora/colour.h"

#include <QtTest>

using namespace huevora;

class ChannelStripTest : public QObject {
    Q_OBJECT
private slots:
    void stripRowsCarryOnlyTheirChannel_data();
    void stripRowsCarryOnlyTheirChannel();
};

void ChannelStripTest::stripRowsCarryOnlyTheirChannel_data()
{
    QTest::addColumn<TChannel>("channel");
    QTest::addColumn<int>("shift");
    QTest::newRow("red") << TChannel::Red << 16;
    QTest::newRow("green") << TChannel::Green << 8;
    QTest::newRow("blue") << TChannel::Blue << 0;
}

void ChannelStripTest::stripRowsCarryOnlyTheirChannel()
{
    QFETCH(TChannel, channel);
    QFETCH(int, shift);
    const QImage row = ChannelRampRow(channel);
    QCOMPARE(row.size(), QSize(kChannelStripWidth, 1));
    // Opaque, nothing in the other two channels, and never darker to the
    // right.
    const QRgb mask = 0xFF000000u | (0xFFu << shift);
    QRgb previous = 0;
    for (int x = 0; x < row.width(); ++x) {
        const QRgb pixel = row.pixel(x, 0);
        QCOMPARE(pixel | mask, mask);
        QCOMPARE(pixel >> 24, 0xFFu);
        const QRgb value = (pixel >> shift) & 0xFF;
        QVERIFY2(value >= previous, qPrintable(QStringLiteral("darker at column %1").arg(x)));
        previous = value;
    }
    // Columns worked out by hand: black at the left, 128 in the middle, the
    // full channel at the right.
    QCOMPARE(row.pixel(0, 0), 0xFF000000u);
    QCOMPARE(row.pixel(214, 0), 0xFF000000u | (QRgb(128) << shift));
    QCOMPARE(row.pixel(428, 0), 0xFF000000u | (QRgb(255) << shift));
}

QTEST_APPLESS_MAIN(ChannelStripTest)
#include "tst_channelstrip.moc"
