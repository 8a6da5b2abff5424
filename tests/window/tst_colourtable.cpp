// The colour grids' own cell drawing against Qt's stock item delegate: the
// same grid, filled the same way, must come out pixel for pixel as the stock
// delegate draws it, cell states and texts that leave the fast path
// included.
#include "ColourTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QtTest>

using namespace huevora;

namespace {

// A grid like the contrast window's: `texts` cycled over its cells, each cell
// in its own foreground and background colour.
void Fill(QTableWidget& table, const QStringList& texts)
{
    // k runs on across the rows, so texts wrap over the whole grid. With six columns and seven
    // texts each row starts one text later (cell (1, 0) has k = 6, the seventh text), while six
    // texts put the same text all the way down a column.
    int k = 0;
    for (int i = 0; i < table.rowCount(); ++i) {
        // Header items and cells are used without a null check, so the table must arrive with all
        // of them created.
        table.verticalHeaderItem(i)->setText(
            QStringLiteral("#%1").arg(i * 0x2A1B3C, 6, 16, QLatin1Char('0')));
        for (int j = 0; j < table.columnCount(); ++j, ++k) {
            QTableWidgetItem* item = table.item(i, j);
            item->setText(texts[k % texts.size()]);
            // The unsigned product wraps modulo 2^32, which gives scattered colours that are the
            // same on every run. For k = 0 the foreground is 0xFF3779B9.
            item->setForeground(QColor::fromRgb(QRgb(0x9E3779B9u * unsigned(k + 1)) | 0xFF000000u));
            item->setBackground(QColor::fromRgb(QRgb(0x85EBCA6Bu * unsigned(k + 7)) | 0xFF000000u));
        }
    }
    for (int j = 0; j < table.columnCount(); ++j)
        table.horizontalHeaderItem(j)->setText(
            QStringLiteral("#%1").arg(j * 0x13579B, 6, 16, QLatin1Char('0')));
}

QImage Drawn(QTableWidget& table, QAbstractItemDelegate* delegate)
{
    // The view doesn't own its delegates, so the old one survives the swap and can be put back.
    // The next plain grab then draws with it again.
    QAbstractItemDelegate* own = table.itemDelegate();
    table.setItemDelegate(delegate);
    const QImage image = table.grab().toImage();
    table.setItemDelegate(own);
    return image;
}

}  // namespace

class ColourTableTest : public QObject {
    Q_OBJECT
private slots:
    void cellsAreDrawnAsTheStockDelegateDrawsThem_data();
    void cellsAreDrawnAsTheStockDelegateDrawsThem();
};

void ColourTableTest::cellsAreDrawnAsTheStockDelegateDrawsThem_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("selectedRow");  // -1: none
    QTest::addColumn<QString>("fontFamily");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("proxied");

    // An empty family and a size of 0 leave the table's font as it is.
    const QStringList ratios{"21.00 AAA",     "4.54 AA",   "1.00",
                             "3.07 AA Large", "12.63 AAA", "7.00 AAA"};
    const QStringList codes{"#000000", "#FFFFFF", "#336699", "#425F98",
                            "#W0W0W0", "#1A2B3C", "#ABCDEF"};
    QTest::newRow("ratios") << ratios << -1 << QString() << 0 << false;
    QTest::newRow("codes") << codes << -1 << QString() << 0 << false;
    QTest::newRow("codes, a proxy of the style") << codes << -1 << QString() << 0 << true;
    QTest::newRow("a selected, focused cell") << ratios << 2 << QString() << 0 << false;
    QTest::newRow("larger type") << codes << -1 << QString() << 13 << false;
    QTest::newRow("a serif face") << ratios << -1 << QStringLiteral("serif") << 11 << false;
    // Five texts over six columns shift by one each row, so in six rows each text lands in every
    // column.
    QTest::newRow("empty cells and texts too long to fit")
        << QStringList{QString(), "a text far too long for its cell", "#123456",
                       QString::fromUtf8("\u00e9t\u00e9 1.00"), "two\nlines"}
        << -1 << QString() << 0 << false;
}

void ColourTableTest::cellsAreDrawnAsTheStockDelegateDrawsThem()
{
    QFETCH(QStringList, texts);
    QFETCH(int, selectedRow);
    QFETCH(QString, fontFamily);
    QFETCH(int, pointSize);
    QFETCH(bool, proxied);

    QWidget window;
    std::unique_ptr<QStyle> proxy;
    if (proxied) {
        // The proxy takes ownership of the Fusion style, but setStyle leaves the proxy with the
        // caller, hence the unique_ptr.
        proxy = std::make_unique<QProxyStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
        window.setStyle(proxy.get());
    }
    QTableWidget* table =
        NewColourTable(&window, 6, 6, QStringLiteral("Grid"), QStringLiteral("Grid"));
    // Only the parts given are changed: "larger type" keeps the family and sets 13 points, "a
    // serif face" sets both.
    if (!fontFamily.isEmpty() || pointSize > 0) {
        QFont font = table->font();
        if (!fontFamily.isEmpty())
            font.setFamily(fontFamily);
        if (pointSize > 0)
            font.setPointSize(pointSize);
        table->setFont(font);
    }
    Fill(*table, texts);
    FitColourTable(*table, {QStringLiteral("21.00 AAA"), QStringLiteral("#WWWWWW")},
                   {QStringLiteral("#WWWWWW")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Set before either image is taken, so both show the same selection and focus.
    if (selectedRow >= 0) {
        table->setFocus();
        table->setCurrentCell(selectedRow, 1);
    }
    // Were the stock delegate installed here, both images would come from the same code and the
    // comparison would prove nothing.
    QVERIFY(qobject_cast<ColourCellDelegate*>(table->itemDelegate()) != nullptr);

    QStyledItemDelegate stock;
    const QImage expected = Drawn(*table, &stock);
    const QImage drawn = table->grab().toImage();
    // The loops below take their bounds from one image and read both, so the sizes must agree
    // first.
    QCOMPARE(drawn.size(), expected.size());
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // There is no tolerance: the first pixel that differs ends the test, with its place
            // and both values in hex.
            if (drawn.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, the stock delegate's %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(drawn.pixel(x, y), 8, 16)
                                     .arg(expected.pixel(x, y), 8, 16)));
        }
    }
}

QTEST_MAIN(ColourTableTest)
#include "tst_colourtable.moc"
