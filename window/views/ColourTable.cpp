#include "ColourTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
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

// Whether `style` draws item-view cells as Fusion does: the fast path puts
// text where Fusion's item drawing puts it. A proxy is judged by its base.
bool DrawsCellsAsFusion(const QStyle* style)
{
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style != nullptr &&
           style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

// One line of text with nothing a layout would have to break, reorder or
// join across: every character printable and left to right.
bool IsPlainLine(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

}  // namespace

void ColourCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    constexpr QStyle::State kDrawnByStyle =
        QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    // Wrapping changes nothing for a line that fits, which is checked below.
    constexpr QStyleOptionViewItem::ViewItemFeatures kPlain =
        QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
    const bool plain = (cell.state & kDrawnByStyle) == 0 && (cell.features & ~kPlain) == 0 &&
                       cell.direction == Qt::LeftToRight &&
                       cell.displayAlignment == Qt::AlignCenter && IsPlainLine(cell.text) &&
                       DrawsCellsAsFusion(style);
    // The text's box: the cell less the style's margin on either side.
    const int margin =
        plain ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1 : 0;
    const QRect box = cell.rect.adjusted(margin, 0, -margin, 0);
    const QFontMetricsF metrics(cell.font);
    // In 1/64 of a pixel, as the text engine measures: the stock path centres
    // the line in the box with a truncating halving.
    const auto fixed = [](qreal value) { return qRound(value * 64); };
    const int advance = plain ? fixed(metrics.horizontalAdvance(cell.text)) : 0;
    if (!plain || advance > box.width() * 64) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (cell.backgroundBrush.style() != Qt::NoBrush) {
        const QPointF origin = painter->brushOrigin();
        painter->setBrushOrigin(cell.rect.topLeft());
        painter->fillRect(cell.rect, cell.backgroundBrush);
        painter->setBrushOrigin(origin);
    }
    if (cell.text.isEmpty())
        return;
    QPalette::ColorGroup group =
        (cell.state & QStyle::State_Enabled) != 0 ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && (cell.state & QStyle::State_Active) == 0)
        group = QPalette::Inactive;
    // The line's height rounded up, centred in the box with the integer
    // halving of an aligned rectangle; the baseline an ascent below.
    const int ascent = fixed(metrics.ascent());
    const int lineHeight = (ascent + fixed(metrics.descent()) + 63) / 64;
    const int top = box.y() + (box.height() - lineHeight) / 2;
    const int x = box.x() * 64 + (box.width() * 64 - advance) / 2;
    const int baseline = top * 64 + ascent;
    const QPen pen = painter->pen();
    const QFont font = painter->font();
    painter->setPen(cell.palette.color(group, QPalette::Text));
    painter->setFont(cell.font);
    painter->drawText(QPointF(x / 64.0, baseline / 64.0), cell.text);
    painter->setFont(font);
    painter->setPen(pen);
}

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
    table->setItemDelegate(new ColourCellDelegate(table));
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

void SetColourCell(QTableWidget& table, int row, int column, const QString& text,
                   const QColor& foreground, const QColor& background,
                   const QString& accessibleText)
{
    // The model sets the roles that differ and then signals the cell once.
    QAbstractItemModel* model = table.model();
    model->setItemData(model->index(row, column), {{Qt::DisplayRole, text},
                                                   {Qt::ForegroundRole, QBrush(foreground)},
                                                   {Qt::BackgroundRole, QBrush(background)},
                                                   {Qt::AccessibleTextRole, accessibleText}});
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
