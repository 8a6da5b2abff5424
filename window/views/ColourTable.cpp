#include "ColourTable.h"

#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

#include <algorithm>

namespace huevora {

namespace {

int Widest(const QFontMetrics& metrics, const QStringList& texts)
{
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

}  // namespace

QTableWidget* NewColourTable(QWidget* parent, int rows, int columns, const QString& objectName,
                             const QString& accessibleName)
{
    auto* table = new QTableWidget(rows, columns, parent);
    table->setObjectName(objectName);
    table->setAccessibleName(accessibleName);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int j = 0; j < columns; ++j)
        table->setHorizontalHeaderItem(j, new QTableWidgetItem);
    for (int i = 0; i < rows; ++i) {
        table->setVerticalHeaderItem(i, new QTableWidgetItem);
        for (int j = 0; j < columns; ++j) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table->setItem(i, j, item);
        }
    }
    // The headers' texts change with every colour, and an item view answers
    // a header change by laying itself out again on the next turn of the
    // event loop: every header section measured and every cell painted a
    // second time. This grid's sizes are fixed once for the widest text
    // (FitColourTable), so that layout finds nothing to do; the headers
    // still repaint the sections whose texts changed.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(table),
                                    static_cast<QAbstractItemView*>(table->horizontalHeader()),
                                    static_cast<QAbstractItemView*>(table->verticalHeader())})
        QObject::disconnect(table->model(), SIGNAL(headerDataChanged(Qt::Orientation, int, int)),
                            view, SLOT(_q_headerDataChanged()));
    return table;
}

void FitColourTable(QTableWidget& table, const QStringList& cellTexts,
                    const QStringList& headerTexts)
{
    const QFontMetrics metrics = table.fontMetrics();
    const int column = Widest(metrics, cellTexts) + 2 * metrics.averageCharWidth() + 8;
    for (int j = 0; j < table.columnCount(); ++j)
        table.setColumnWidth(j, column);
    table.resizeRowsToContents();
    const int headerWidth = Widest(metrics, headerTexts) + 2 * metrics.averageCharWidth();
    table.verticalHeader()->setFixedWidth(headerWidth);
    const int frame = 2 * table.frameWidth();
    int width = frame + headerWidth;
    for (int j = 0; j < table.columnCount(); ++j)
        width += table.columnWidth(j);
    const int headerHeight = table.horizontalHeader()->sizeHint().height();
    table.horizontalHeader()->setFixedHeight(headerHeight);
    int height = frame + headerHeight;
    for (int i = 0; i < table.rowCount(); ++i)
        height += table.rowHeight(i);
    table.setFixedSize(width, height);
}

}  // namespace huevora
