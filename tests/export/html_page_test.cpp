// The exported page, byte for byte.
#include "HtmlExport.h"

#include <QTest>

#include <algorithm>
#include <array>

namespace {

using Codes = std::array<QString, 6>;

// Has no slash at its end. BuildSwatchPage adds one, which is why the link in the expected pages
// ends in a slash.
const QString kSite = QStringLiteral("https://huevora.example");

// Written out in full on purpose: these are the bytes a browser gets.
const QByteArray kStartPage =
    "<html><head><title>Colors created by Huevora</title></head><body>"
    "<h1>Matching colors created by <a href=\"https://huevora.example/\">Huevora</a></h1>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "</body></html>";

// Six different codes, so blocks in the wrong order show up here, which the all-black start page
// cannot reveal.
const QByteArray kRedPage =
    "<html><head><title>Colors created by Huevora</title></head><body>"
    "<h1>Matching colors created by <a href=\"https://huevora.example/\">Huevora</a></h1>"
    "<div style=\"width: 100px; height: 100px; background: #FF0000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#FF0000</div>"
    "<div style=\"width: 100px; height: 100px; background: #B30000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#B30000</div>"
    "<div style=\"width: 100px; height: 100px; background: #FF5500; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#FF5500</div>"
    "<div style=\"width: 100px; height: 100px; background: #B33B00; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#B33B00</div>"
    "<div style=\"width: 100px; height: 100px; background: #000000; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#000000</div>"
    "<div style=\"width: 100px; height: 100px; background: #FFFFFF; border: 1px solid black; "
    "float: left; margin: 20px; text-align: center;\">#FFFFFF</div>"
    "</body></html>";

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds, and
// QFETCH reads that row's values. The codes are given as text, so only the building of the page is
// tested, not the choice of colours.
class HtmlPageTest : public QObject {
    Q_OBJECT

private slots:
    void exactBytes_data()
    {
        // Column names and types must match the QFETCH lines in exactBytes, and each row streams
        // its values in the order of the columns.
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("right after start")
            << QStringList{"#000000", "#000000", "#000000", "#000000", "#000000", "#000000"}
            << kStartPage;
        QTest::newRow("primary #FF0000")
            << QStringList{"#FF0000", "#B30000", "#FF5500", "#B33B00", "#000000", "#FFFFFF"}
            << kRedPage;
    }

    void exactBytes()
    {
        QFETCH(QStringList, codes);
        QFETCH(QByteArray, expected);
        // Must come before the copy: row has room for exactly six codes, and a failed QCOMPARE
        // leaves the slot before a longer list could be written past its end.
        QCOMPARE(codes.size(), 6);
        Codes row;
        std::copy(codes.cbegin(), codes.cend(), row.begin());

        const QByteArray page = huevora::BuildSwatchPage(row, kSite);

        QCOMPARE(page, expected);
    }

    // The shape of the file for rows no literal above spells out: a page
    // built from other codes and another site keeps it too.
    void shapeOfAnyPage_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("site");
        QTest::newRow("steel blue's row")
            << QStringList{"#336699", "#4D99E6", "#998832", "#E6B34D", "#666666", "#999999"}
            << "https://huevora.example";
        // Changes the site's scheme, host and path along with the codes, so a page with a fixed
        // row or address cannot fit both rows.
        QTest::newRow("six different codes, another site")
            << QStringList{"#C85051", "#7A3131", "#C7AC9F", "#7A6A62", "#383838", "#C7C7C7"}
            << "http://example.org/colours";
    }

    void shapeOfAnyPage()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, site);
        Codes row;
        std::copy(codes.cbegin(), codes.cend(), row.begin());

        const QByteArray page = huevora::BuildSwatchPage(row, site);

        // What a byte comparison hides in a failure message: the shape of the file.
        QVERIFY(page.startsWith("<html><head><title>Colors created by Huevora</title></head><body>"));
        QVERIFY(page.endsWith("</body></html>"));
        // The whole page is a single line, so no line ending can differ between platforms.
        QVERIFY(!page.contains('\n'));
        QVERIFY(!page.contains('\r'));
        // The three bytes are the UTF-8 byte order mark.
        QVERIFY(!page.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!page.contains("</center>"));
        // The cast is needed where char is signed: a byte 0xC3 would read as -61 and pass as less
        // than 0x80. Pure ASCII reads the same in UTF-8 and Latin-1, so the page needs no charset
        // declaration.
        QVERIFY(std::all_of(page.cbegin(), page.cend(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
        // Each code twice, as the block's colour and as its text, left to right.
        qsizetype at = 0;
        // The position only moves forward, each search starting at the match before it, which is
        // what proves the order. For the steel blue row it finds the background #336699, then its
        // text, then the background #4D99E6 and so on. A code out of turn gives -1, and the check
        // stops there and names it before -1 can serve as a start position.
        for (const QString& code : codes) {
            at = page.indexOf("background: " + code.toLatin1() + ";", at);
            QVERIFY2(at >= 0, qPrintable(code));
            at = page.indexOf(">" + code.toLatin1() + "</div>", at);
            QVERIFY2(at >= 0, qPrintable(code));
        }
        // The loop would accept further blocks before, between or after the six it finds; the
        // count rules them out. The space in the pattern limits it to opening tags.
        QCOMPARE(page.count("<div "), 6);
    }

    // The link carries whatever site address the program is built with.
    void linkFollowsSiteAddress()
    {
        // The colours play no part here; the array only has to be full.
        const Codes row{"#000000", "#000000", "#000000", "#000000", "#000000", "#000000"};
        const QByteArray page = huevora::BuildSwatchPage(row, QStringLiteral("http://example.org/colours"));
        // The pattern runs from the link to the first block, so it also proves the added slash and
        // that nothing stands between heading and blocks.
        QVERIFY(page.contains("<a href=\"http://example.org/colours/\">Huevora</a></h1><div "));
    }
};

// No application object exists while these tests run, so the page builder has to work without one.
QTEST_APPLESS_MAIN(HtmlPageTest)
#include "html_page_test.moc"
