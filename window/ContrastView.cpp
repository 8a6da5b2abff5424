/*
 * Shows the contrast between the row's six colours as a six by six table, with the row's colour as
 * text on the column's colour. The constructor makes every header and cell item once, fills them
 * from the form's current colours and then follows rowChanged. SetColors only rewrites those
 * items, so they must exist before its first call. FitTable runs last and fixes the size, which
 * later colour changes leave alone.
 */
#include "ContrastView.h"

#include "QtColor.h"
#include "UColorPicker.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace huevora {

namespace {

constexpr int kColors = 6;

QString Code(TColor color)
{
    return QString::fromStdString(ColorToHtml(color));
}

}  // namespace

QString ContrastCellText(double ratio)
{
    // The tool's own digits and mark, so the two cannot disagree.
    return QString::fromStdString(ContrastRatioText(ratio));
}

ContrastView::ContrastView(TForm1& form)
    : ToolWindow(form, QStringLiteral("ContrastView"), QStringLiteral("Huevora - Contrast"))
{
    Table = new QTableWidget(kColors, kColors, this);
    Table->setObjectName(QStringLiteral("ContrastTable"));
    Table->setAccessibleName(QStringLiteral("Contrast"));
    // Read-only; a keyboard or screen-reader user still moves from cell to
    // cell.
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    // FitTable makes the table large enough for all its cells, so a scroll bar would only take
    // space from them.
    Table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed sections can't be dragged, which would break the widths and heights that FitTable adds
    // up.
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int i = 0; i < kColors; ++i) {
        Table->setHorizontalHeaderItem(i, new QTableWidgetItem);
        Table->setVerticalHeaderItem(i, new QTableWidgetItem);
        for (int j = 0; j < kColors; ++j) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            Table->setItem(i, j, item);
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Table);
    // Ties the window to the table's fixed size, so the user can't stretch it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    SetColors(form.RowColors());
    connect(&form, &TForm1::rowChanged, this, &ContrastView::SetColors);
    FitTable();
}

void ContrastView::SetColors(const std::array<TColor, 6>& colors)
{
    // ratios[i][j] belongs to the cell in row i and column j.
    const RowContrast grid = ContrastGrid(colors);
    std::array<QString, kColors> codes;
    for (int k = 0; k < kColors; ++k) {
        codes[std::size_t(k)] = Code(colors[std::size_t(k)]);
        Table->horizontalHeaderItem(k)->setText(codes[std::size_t(k)]);
        Table->verticalHeaderItem(k)->setText(codes[std::size_t(k)]);
    }
    for (int i = 0; i < kColors; ++i) {
        for (int j = 0; j < kColors; ++j) {
            const QString text = ContrastCellText(grid.ratios[std::size_t(i)][std::size_t(j)]);
            QTableWidgetItem* item = Table->item(i, j);
            item->setText(text);
            item->setForeground(ToQColor(colors[std::size_t(i)]));
            item->setBackground(ToQColor(colors[std::size_t(j)]));
            // The text colour is named first and the background second, in the same order as the
            // row and column.
            item->setData(Qt::AccessibleTextRole, codes[std::size_t(i)] + QStringLiteral(" on ") +
                                                      codes[std::size_t(j)] + QStringLiteral(": ") +
                                                      text);
        }
    }
}

// The whole grid in view, no scrolling, and sized once for the widest text a
// cell or header can hold, so the window does not twitch as colours change.
void ContrastView::FitTable()
{
    const QFontMetrics metrics = Table->fontMetrics();
    // 21 is the highest contrast ratio there is, black on white, and W stands in for the widest
    // letter.
    const int widest = std::max(metrics.horizontalAdvance(QStringLiteral("21.00 AAA")),
                                metrics.horizontalAdvance(QStringLiteral("#WWWWWW")));
    for (int j = 0; j < kColors; ++j)
        Table->setColumnWidth(j, widest + 2 * metrics.averageCharWidth() + 8);
    Table->resizeRowsToContents();
    const int headerWidth =
        metrics.horizontalAdvance(QStringLiteral("#WWWWWW")) + 2 * metrics.averageCharWidth();
    Table->verticalHeader()->setFixedWidth(headerWidth);
    const int frame = 2 * Table->frameWidth();
    // With a widest text of 80, an average character of 7 and a frame of 2 in all, each column is
    // 80 + 14 + 8 = 102. If the header text is also 80 wide, the header is 94 and the total 2 + 94
    // + 612 = 708.
    int width = frame + headerWidth;
    for (int j = 0; j < kColors; ++j)
        width += Table->columnWidth(j);
    const int headerHeight = Table->horizontalHeader()->sizeHint().height();
    // Pinned to the height counted in the total below, so the last row isn't cut off.
    Table->horizontalHeader()->setFixedHeight(headerHeight);
    int height = frame + headerHeight;
    for (int i = 0; i < kColors; ++i)
        height += Table->rowHeight(i);
    Table->setFixedSize(width, height);
}

}  // namespace huevora
