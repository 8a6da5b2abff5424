// The exported page, byte for byte.
#include "HtmlExport.h"

#include <QTest>

#include <algorithm>
#include <array>

namespace {

using Codes = std::array<QString, 6>;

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

class HtmlPageTest : public QObject {
    Q_OBJECT

private slots:
    void exactBytes_data()
    {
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
        QCOMPARE(codes.size(), 6);
        Codes row;
        std::copy(codes.cbegin(), codes.cend(), row.begin());

        const QByteArray page = huevora::BuildSwatchPage(row, kSite);

        QCOMPARE(page, expected);
        // What a byte comparison hides in a failure message: the shape of the file.
        QVERIFY(page.endsWith("</body></html>"));
        QVERIFY(!page.contains('\n'));
        QVERIFY(!page.contains('\r'));
        QVERIFY(!page.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!page.contains("</center>"));
        QVERIFY(std::all_of(page.cbegin(), page.cend(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    }

    // The link carries whatever site address the program is built with.
    void linkFollowsSiteAddress()
    {
        const Codes row{"#000000", "#000000", "#000000", "#000000", "#000000", "#000000"};
        const QByteArray page = huevora::BuildSwatchPage(row, QStringLiteral("http://example.org/colours"));
        QVERIFY(page.contains("<a href=\"http://example.org/colours/\">Huevora</a></h1><div "));
    }
};

QTEST_APPLESS_MAIN(HtmlPageTest)
#include "html_page_test.moc"
