/*
 * Fills a six by six grid with the contrast ratio of each pairing of the row's colours and hands
 * the selected pairing to the fix panel below it. The door's row arrives through SetColors, once
 * from the constructor and then on rowChanged; it stores the colours, rewrites headers and cells,
 * and ends in FollowSelection. A change of the current cell ends there too and reads the stored
 * colours, so grid and panel speak of the same row.
 */
#include "ContrastView.h"

#include "ColourTable.h"
#include "FixPanel.h"
#include "FormDoor.h"
#include "QtColor.h"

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

ContrastView::ContrastView(FormDoor& door, PaletteKeeper& palette)
    : ToolWindow(door, QStringLiteral("ContrastView"), QStringLiteral("Huevora - Contrast"))
{
    Table = NewColourTable(this, kColors, kColors, QStringLiteral("ContrastTable"),
                           QStringLiteral("Contrast"));
    // Tab leaves the grid for the fix panel's lines; the arrows move in it.
    Table->setTabKeyNavigation(false);
    Fix = new FixPanel(door, palette, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Table);
    layout->addWidget(Fix);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(Table, &QTableWidget::currentCellChanged, this, &ContrastView::FollowSelection);

    // The first fill needs both the table and the panel, since it ends in a call on Fix.
    SetColors(door.RowColors());
    connect(&door, &FormDoor::rowChanged, this, &ContrastView::SetColors);
    // Sized for the widest text a cell or header can hold.
    FitColourTable(*Table, {QStringLiteral("21.00 AAA"), QStringLiteral("#WWWWWW")},
                   {QStringLiteral("#WWWWWW")});
}

void ContrastView::FollowSelection()
{
    // Both are -1 while the grid has no current cell, which would index outside colors_.
    const int row = Table->currentRow(), column = Table->currentColumn();
    if (row < 0 || column < 0) {
        Fix->SetPair(std::nullopt);
        return;
    }
    // The row gives the text and the column the background: cell (0, 2) asks for colour 0 written
    // on colour 2.
    Fix->SetPair(std::array<TColor, 2>{colors_[std::size_t(row)], colors_[std::size_t(column)]});
}

void ContrastView::SetColors(const std::array<TColor, 6>& colors)
{
    // Stored before the FollowSelection at the end, which takes its pair from here.
    colors_ = colors;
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
            SetColourCell(*Table, i, j, text, ToQColor(colors[std::size_t(i)]),
                          ToQColor(colors[std::size_t(j)]),
                          codes[std::size_t(i)] + QStringLiteral(" on ") + codes[std::size_t(j)] +
                              QStringLiteral(": ") + text);
        }
    }
    // The selected cell keeps its row and column; its pair is new.
    FollowSelection();
}

}  // namespace huevora
