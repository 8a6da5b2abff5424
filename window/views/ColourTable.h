// The read-only grid the windows beside the main one show colours in (the
// contrast window, the colour-vision window): every cell and header made
// once, the whole grid in view without scrolling, sized once so it never
// twitches as its texts change.
#pragma once

#include <QStringList>

class QTableWidget;
class QWidget;

namespace huevora {

// `rows` x `columns` cells, centred, selectable one at a time, never
// edited (a keyboard or screen-reader user still moves from cell to cell),
// each with an empty header item to fill.
QTableWidget* NewColourTable(QWidget* parent, int rows, int columns, const QString& objectName,
                             const QString& accessibleName);

// Fixes the grid's size to show every cell: columns as wide as the widest
// of `cellTexts` and row headers as wide as the widest of `headerTexts`,
// each with room to spare.
void FitColourTable(QTableWidget& table, const QStringList& cellTexts,
                    const QStringList& headerTexts);

}  // namespace huevora
