// "Show palette": the saved colours and the recent ones, in a window of
// their own beside the main one.
//   - Enter or a double-click makes an entry the primary colour (one step);
//   - Delete removes the selected entries of the list with the focus;
//   - F2 renames a saved entry; dragging reorders the saved list;
//   - "Clear" empties the recent list, after asking;
//   - an image file dropped on it opens "Import colors from image..." for
//     that file.
// Each entry shows a swatch, its code and its name, and reads "#RRGGBB
// name" (or the code alone) to a screen reader.
#pragma once

#include "PaletteStore.h"
#include "ToolWindow.h"

class QDropEvent;
class QListView;
class QPushButton;

namespace huevora {

class PaletteKeeper;
class PaletteListModel;

class PaletteView : public ToolWindow {
    Q_OBJECT
public:
    PaletteView(FormDoor& door, PaletteKeeper& keeper);

    QListView* SavedList;
    QListView* RecentList;
    QPushButton* ClearRecent;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListView* NewList(PaletteStore::List which, const QString& name);
    void RemoveSelected(QListView* list, PaletteStore::List which);
    void AskClearRecent();
    // Whether a drop of `event`'s data is an image file for the palette.
    bool TakesImageDrop(const QDropEvent& event) const;

    FormDoor& door_;
    PaletteKeeper& keeper_;
};

// The text an entry shows and reads: "#RRGGBB name", or the code alone.
QString PaletteEntryText(const PaletteStore::Entry& entry);

}  // namespace huevora
