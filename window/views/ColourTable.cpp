#include "ColourTable.h"

#include "GroupFrame.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStringList>
#include <QTableWidget>
#include <QTextLayout>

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
    const auto stock = [&] { QStyledItemDelegate::paint(painter, option, index); };
    // The roles read one by one: the stock option's filling copies and
    // changes a palette for every cell, which cost as much as the drawing.
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    constexpr QStyle::State kDrawnByStyle =
        QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    // Wrapping changes nothing for a line that fits, which is checked below.
    if ((option.state & kDrawnByStyle) != 0 ||
        (option.features &
         ~QStyleOptionViewItem::ViewItemFeatures(QStyleOptionViewItem::WrapText)) != 0 ||
        option.direction != Qt::LeftToRight || !DrawsAsFusion(style))
        return stock();
    const QVariant display = index.data(Qt::DisplayRole);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    if (display.userType() != QMetaType::QString || !alignment.isValid() ||
        Qt::Alignment(alignment.toInt()) != Qt::AlignCenter ||
        index.data(Qt::DecorationRole).isValid() || index.data(Qt::CheckStateRole).isValid())
        return stock();
    const QString text = display.toString();
    if (!IsPlainLine(text))
        return stock();
    const QVariant fontValue = index.data(Qt::FontRole);
    const QFont font =
        fontValue.isValid() ? qvariant_cast<QFont>(fontValue).resolve(option.font) : option.font;

    // The text's box: the cell less the style's margin on either side. Its
    // one line, shaped once.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
    QTextLayout layout(text, font);
    // Centred across the box by the line itself, as the stock path does it.
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(centred);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(box.width());
    layout.endLayout();
    // In 1/64 of a pixel, as the text engine measures.
    const auto fixed = [](qreal value) { return qRound(value * 64); };
    const int advance = line.isValid() ? fixed(line.naturalTextWidth()) : 0;
    if (!text.isEmpty() &&
        (layout.lineCount() != 1 || line.textLength() != text.size() || advance > box.width() * 64))
        return stock();

    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid()) {
        const QBrush brush = qvariant_cast<QBrush>(background);
        if (brush.style() != Qt::NoBrush) {
            const QPointF origin = painter->brushOrigin();
            painter->setBrushOrigin(option.rect.topLeft());
            painter->fillRect(option.rect, brush);
            painter->setBrushOrigin(origin);
        }
    }
    if (text.isEmpty())
        return;
    QColor colour;
    if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid()) {
        colour = qvariant_cast<QBrush>(foreground).color();
    } else {
        QPalette::ColorGroup group =
            (option.state & QStyle::State_Enabled) != 0 ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && (option.state & QStyle::State_Active) == 0)
            group = QPalette::Inactive;
        colour = option.palette.color(group, QPalette::Text);
    }
    // The stock path centres the line's height, rounded up, in the box with
    // the integer halving of an aligned rectangle.
    const int lineHeight = (fixed(line.ascent()) + fixed(line.descent()) + 63) / 64;
    const int top = box.y() + (box.height() - lineHeight) / 2;
    const QPen pen = painter->pen();
    painter->setPen(colour);
    line.draw(painter, QPointF(box.x(), top));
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
