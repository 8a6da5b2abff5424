// The S-shaped ramp drawn under each slider.
#include "ChannelRamp.h"
#include "ChannelStrip.h"

#include <QtTest>

#include <vector>

using namespace huevora;

// Checks the tone ramp at three levels: the finished ramp array, the monotone cubic curve type on
// small knot sets, and the one-row images that carry the ramp in a single colour channel. The
// array is held to fixed columns and to never falling. The image test then takes that same array
// as its reference, so a wrong ramp shows up in the array tests rather than there.
class ChannelRampTest : public QObject {
    Q_OBJECT
private slots:
    void passesThroughTheGivenColumns_data();
    void passesThroughTheGivenColumns();
    void neverFalls();
    void staysFlatBetweenEqualValues();
    void rejectsKnotsOutOfOrder();
    void stripRowsCarryOnlyTheirChannel_data();
    void stripRowsCarryOnlyTheirChannel();
};

void ChannelRampTest::passesThroughTheGivenColumns_data()
{
    // QFETCH finds these columns by name and type at run time, so a change here must be repeated
    // in the test function.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("value");
    QTest::newRow("left edge") << 0 << 0;
    QTest::newRow("x=54") << 54 << 22;
    QTest::newRow("x=107") << 107 << 52;
    QTest::newRow("x=160") << 160 << 88;
    QTest::newRow("middle") << 214 << 128;
    QTest::newRow("x=268") << 268 << 167;
    QTest::newRow("x=321") << 321 << 203;
    QTest::newRow("x=374") << 374 << 233;
    QTest::newRow("right edge") << 428 << 255;
}

void ChannelRampTest::passesThroughTheGivenColumns()
{
    QFETCH(int, column);
    QFETCH(int, value);
    const auto ramp = ChannelRamp();
    QCOMPARE(int(ramp[std::size_t(column)]), value);
}

void ChannelRampTest::neverFalls()
{
    const auto ramp = ChannelRamp();
    for (std::size_t x = 1; x < ramp.size(); ++x) {
        if (ramp[x] < ramp[x - 1])
            QFAIL(qPrintable(QStringLiteral("falls at column %1: %2 -> %3")
                                 .arg(x).arg(ramp[x - 1]).arg(ramp[x])));
    }
    // Slow at both ends: the first and last quarter of the width cover less
    // of the range than a straight line would.
    QVERIFY(ramp[107] < 64);
    // A straight line would reach 255 * 107 / 428 = 63.75 and 255 * 321 / 428 = 191.25; the table
    // above expects 52 and 203.
    QVERIFY(ramp[321] > 191);
}

// The reason for Fritsch-Carlson rather than a plain cubic spline: no
// overshoot next to a plateau.
void ChannelRampTest::staysFlatBetweenEqualValues()
{
    // Slopes between knots are 0, 10, 0 and 0.1. The tangents at 10, 20 and 30 must be zero, or
    // the curve would leave its plateau.
    const std::vector<MonotoneCubic::Knot> knots{{0, 0}, {10, 0}, {20, 100}, {30, 100}, {40, 101}};
    const MonotoneCubic curve(knots);
    double previous = curve(0);
    // 0.25 is exact in binary, so the loop lands on every knot.
    for (double x = 0; x <= 40; x += 0.25) {
        const double y = curve(x);
        QVERIFY2(y >= previous, qPrintable(QStringLiteral("falls at x=%1").arg(x)));
        if (x <= 10)
            QCOMPARE(y, 0.0);
        if (x >= 20 && x <= 30)
            QCOMPARE(y, 100.0);
        QVERIFY(y <= 101);
        previous = y;
    }
    QCOMPARE(curve(-5), 0.0);
    // Past the last knot the end value holds; continuing at slope 0.1 would give 102.
    QCOMPARE(curve(50), 101.0);
}

void ChannelRampTest::rejectsKnotsOutOfOrder()
{
    // The repeated x = 10 leaves an interval of zero width, whose slope would divide by zero.
    const std::vector<MonotoneCubic::Knot> backwards{{0, 0}, {10, 5}, {10, 6}};
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, MonotoneCubic{backwards});
    const std::vector<MonotoneCubic::Knot> single{{0, 0}};
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, MonotoneCubic{single});
}

void ChannelRampTest::stripRowsCarryOnlyTheirChannel_data()
{
    QTest::addColumn<TChannel>("channel");
    QTest::addColumn<int>("shift");
    QTest::newRow("red") << TChannel::Red << 16;
    QTest::newRow("green") << TChannel::Green << 8;
    QTest::newRow("blue") << TChannel::Blue << 0;
}

void ChannelRampTest::stripRowsCarryOnlyTheirChannel()
{
    QFETCH(TChannel, channel);
    QFETCH(int, shift);
    const QImage row = ChannelRampRow(channel);
    QCOMPARE(row.size(), QSize(kChannelStripWidth, 1));
    const auto ramp = ChannelRamp();
    for (int x = 0; x < row.width(); ++x) {
        // For green, value 128 gives 0xFF008000: opaque, with red and blue zero.
        const QRgb expected = 0xFF000000u | (QRgb(ramp[std::size_t(x)]) << shift);
        QCOMPARE(row.pixel(x, 0), expected);
    }
}

// QImage works without an application object, so none is created.
QTEST_APPLESS_MAIN(ChannelRampTest)
#include "tst_channelramp.moc"
