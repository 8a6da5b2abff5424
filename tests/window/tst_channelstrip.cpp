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
    const auto ramp = ChannelRamp();
    for (int x = 0; x < row.width(); ++x) {
        const QRgb expected = 0xFF000000u | (QRgb(ramp[std::size_t(x)]) << shift);
        QCOMPARE(row.pixel(x, 0), expected);
    }
    // The middle column, worked out by hand: 128 in its channel alone.
    QCOMPARE(row.pixel(214, 0), 0xFF000000u | (QRgb(128) << shift));
}

QTEST_APPLESS_MAIN(ChannelStripTest)
#include "tst_channelstrip.moc"
