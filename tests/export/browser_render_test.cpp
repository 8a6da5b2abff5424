// The exported page as a real browser draws it: Debian's chromium renders the
// page headless to a screenshot, and the screenshot must show the six colour
// blocks, each in its code's colour, left to right in the row's order.
#include "KnownRows.h"
#include "SafeFileWriter.h"

#include <huevora/colour.h>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <array>
#include <string>
#include <vector>

namespace {

const QString kChromium = QStringLiteral("/usr/bin/chromium");

struct Run {
    int start;
    int length;
    QRgb colour;
};

// Stretches of one colour in a row of the screenshot that are about a block
// wide (a block is 100 px inside its 1 px border; the black block merges with
// its border). Text, margins and the empty rest of the page fall outside.
std::vector<Run> BlockWideRuns(const QImage& image, int y)
{
    std::vector<Run> runs;
    int start = 0;
    for (int x = 1; x <= image.width(); ++x) {
        if (x < image.width() && image.pixel(x, y) == image.pixel(start, y))
            continue;
        const int length = x - start;
        if (length >= 90 && length <= 110)
            runs.push_back({start, length, image.pixel(start, y) & 0xFFFFFFu});
        start = x;
    }
    return runs;
}

}  // namespace

class BrowserRenderTest : public QObject {
    Q_OBJECT

private slots:
    void blocksInChromium()
    {
        if (!QFileInfo::exists(kChromium))
            QSKIP("chromium is not installed");

        const std::array<std::string, 6> codes = huevora::test::CodeStrings(huevora::test::kRedRow);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString page = work.filePath(QStringLiteral("colors.html"));
        const QString shot = work.filePath(QStringLiteral("shot.png"));
        huevora::WriteExportFile(page, QByteArray::fromStdString(huevora::BuildSwatchPage(
                                           codes, "https://huevora.example")));

        QProcess chromium;
        chromium.setProcessChannelMode(QProcess::MergedChannels);
        chromium.start(
            kChromium,
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
             QStringLiteral("--disable-gpu"), QStringLiteral("--disable-background-networking"),
             QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
             QStringLiteral("--no-first-run"),
             QStringLiteral("--user-data-dir=") + work.filePath(QStringLiteral("profile")),
             QStringLiteral("--window-size=1200,800"), QStringLiteral("--screenshot=") + shot,
             QUrl::fromLocalFile(page).toString()});
        // Slow to start on a busy machine; the test's own timeout is the real bound.
        QVERIFY2(chromium.waitForFinished(180000), "chromium did not finish");
        const QByteArray log = chromium.readAll().right(2000);
        QVERIFY2(chromium.exitStatus() == QProcess::NormalExit && chromium.exitCode() == 0,
                 log.constData());

        const QImage image(shot);
        QVERIFY2(!image.isNull(), log.constData());

        int blockRows = 0;
        for (int y = 0; y < image.height(); ++y) {
            const std::vector<Run> runs = BlockWideRuns(image, y);
            if (runs.size() != codes.size())
                continue;
            bool matches = true;
            for (std::size_t i = 0; i < runs.size() && matches; ++i) {
                const bool right =
                    runs[i].colour == (QColor(QString::fromStdString(codes[i])).rgb() & 0xFFFFFFu);
                // Side by side at the pitch of a block: 100 + 2 x 1 border + 2 x 20 margin.
                const bool inStep = i == 0 || (runs[i].start - runs[i - 1].start >= 140 &&
                                               runs[i].start - runs[i - 1].start <= 144);
                matches = right && inStep && runs[i].length <= 102;
            }
            if (matches)
                ++blockRows;
        }
        // A block is 100 rows high; only the line with its code text breaks the run.
        QVERIFY2(
            blockRows >= 60 && blockRows <= 102,
            qPrintable(QStringLiteral("rows showing the six blocks in order: %1").arg(blockRows)));
    }
};

QTEST_GUILESS_MAIN(BrowserRenderTest)
#include "browser_render_test.moc"
