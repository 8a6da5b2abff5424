// The read-only grid the windows beside the main one show colours in (the
// contrast window, the colour-vision window): every cell and header made
// once, the whole grid in view without scrolling, sized once so it never
// twitches as its texts change.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

class QTableWidget;
class QWidget;

namespace huevora {

// Draws a grid's cells as the stock delegate does under the Fusion style,
// without its cost: the stock path lays out and shapes a cell's text three
// times a paint (its size, its elision, its drawing), which made these
// grids the larger part of every window's update. A plain cell (its text
// fits on one line, centred, not selected, not focused) has its background
// filled and its text shaped once and put at the very point the stock path
// puts it; any other cell, and every cell under another style, is drawn by
// the stock delegate.
class ColourCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// `rows` x `columns` cells, centred, selectable one at a time, never
// edited (a keyboard or screen-reader user still moves from cell to cell),
// each with an empty header item to fill.
QTableWidget* NewColourTable(QWidget* parent, int rows, int columns, const QString& objectName,
                             const QString& accessibleName);

// Gives cell (`row`, `column`) its text, its colours and what a screen
// reader says of it in one change: the grid repaints and reports the cell
// once, not once for each of the four.
void SetColourCell(QTableWidget& table, int row, int column, const QString& text,
                   const QColor& foreground, const QColor& background,
                   const QString& accessibleText);

// Fixes the grid's size to show every cell: columns as wide as the widest
// of `cellTexts` and row headers as wide as the widest of `headerTexts`,
// each with room to spare.
void FitColourTable(QTableWidget& table, const QStringList& cellTexts,
                    const QStringList& headerTexts);

}  // namespace huevora
