#include "PaletteView.h"

#include "FormDoor.h"
#include "ImagePaletteDialog.h"
#include "PaletteKeeper.h"
#include "QtColor.h"

#include <QAbstractListModel>
#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <utility>

namespace huevora {

QString PaletteEntryText(const PaletteStore::Entry& entry)
{
    const QString code = QString::fromStdString(ColorToHtml(entry.colour));
    return entry.name.empty() ? code : code + QLatin1Char(' ') + QString::fromStdString(entry.name);
}

// One list of the store, as a view shows it. The model keeps its own copy,
// so that a drag can move rows in it at once; the reordering then becomes
// one step of the store, whose answer leaves the copy as it is.
class PaletteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using Entry = PaletteStore::Entry;

    PaletteListModel(PaletteKeeper& keeper, PaletteStore::List which, QObject* parent)
        : QAbstractListModel(parent), keeper_(keeper), which_(which)
    {
        PaletteStore& store = keeper_.Store();
        connect(&store, &PaletteStore::changed, this, [this](PaletteStore::List list) {
            if (list == which_)
                Reload();
        });
        Reload();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(entries_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= entries_.size())
            return {};
        const Entry& entry = entries_[index.row()];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return PaletteEntryText(entry);
        case Qt::EditRole: return QString::fromStdString(entry.name);
        case Qt::DecorationRole: return ToQColor(entry.colour);
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (which_ == PaletteStore::List::Recent)
            return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
        // Drops go between entries, never onto one.
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable |
               Qt::ItemIsDragEnabled;
    }

    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

    // A rename goes to the store as a step; the list shows it when the store
    // says it has changed.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || index.row() >= entries_.size())
            return false;
        keeper_.Rename(index.row(), value.toString().trimmed().toStdString());
        return true;
    }

    // The view's drop moves one row at a time; the whole drop becomes one
    // step once the view is done.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override
    {
        if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0 ||
            sourceRow >= entries_.size() || destinationChild < 0 ||
            destinationChild > entries_.size() || destinationChild == sourceRow ||
            destinationChild == sourceRow + 1)
            return false;
        if (!beginMoveRows({}, sourceRow, sourceRow, {}, destinationChild))
            return false;
        if (!moveBefore_)
            moveBefore_ = entries_;
        entries_.move(sourceRow,
                      destinationChild > sourceRow ? destinationChild - 1 : destinationChild);
        endMoveRows();
        QTimer::singleShot(0, this, [this] {
            if (!moveBefore_)
                return;
            const QList<Entry> before = *std::exchange(moveBefore_, std::nullopt);
            keeper_.Reorder(before, entries_);
        });
        return true;
    }

    const QList<Entry>& Entries() const { return entries_; }

private:
    void Reload()
    {
        // A report of the store's (its own last write, another window's
        // change) can come before the drop's moves became their step: make
        // them one now, or the list read back would undo the user's drag.
        if (moveBefore_) {
            const QList<Entry> before = *std::exchange(moveBefore_, std::nullopt);
            keeper_.Reorder(before, entries_);
        }
        const QList<Entry>& now = keeper_.Store().Entries(which_);
        if (now == entries_)
            return;
        beginResetModel();
        entries_ = now;
        endResetModel();
    }

    PaletteKeeper& keeper_;
    PaletteStore::List which_;
    QList<Entry> entries_;
    // The list before a drag began moving rows, until it is one step.
    std::optional<QList<Entry>> moveBefore_;
};

PaletteView::PaletteView(FormDoor& door, PaletteKeeper& keeper)
    : ToolWindow(door, QStringLiteral("PaletteView"), QStringLiteral("Huevora - Palette")),
      door_(door),
      keeper_(keeper)
{
    SavedList = NewList(PaletteStore::List::Saved, QStringLiteral("Saved colors"));
    RecentList = NewList(PaletteStore::List::Recent, QStringLiteral("Recent colors"));
    SavedList->setEditTriggers(QAbstractItemView::EditKeyPressed);
    SavedList->setDragDropMode(QAbstractItemView::InternalMove);
    SavedList->setDefaultDropAction(Qt::MoveAction);
    SavedList->setDragEnabled(true);

    ClearRecent = new QPushButton(QStringLiteral("Clear"), this);
    ClearRecent->setObjectName(QStringLiteral("ClearRecent"));
    ClearRecent->setAccessibleName(QStringLiteral("Clear recent colors"));
    connect(ClearRecent, &QPushButton::clicked, this, &PaletteView::AskClearRecent);
    // A command as every other: off during a pick or a modal box, which
    // screen readers see as well.
    ClearRecent->setEnabled(door.TakesCommands());
    connect(&door, &FormDoor::commandsTakenChanged, ClearRecent, &QWidget::setEnabled);

    auto* layout = new QGridLayout(this);
    const auto caption = [this](const QString& text, QListView* list) {
        auto* label = new QLabel(text, this);
        label->setBuddy(list);
        return label;
    };
    layout->addWidget(caption(QStringLiteral("Saved colors"), SavedList), 0, 0);
    layout->addWidget(caption(QStringLiteral("Recent colors"), RecentList), 0, 1);
    layout->addWidget(SavedList, 1, 0);
    layout->addWidget(RecentList, 1, 1);
    layout->addWidget(ClearRecent, 2, 1, Qt::AlignRight);
    resize(520, 360);

    // Files dropped anywhere on the window, the lists included, whose own
    // drops are moves inside the saved list.
    setAcceptDrops(true);
    for (QListView* list : {SavedList, RecentList}) {
        list->viewport()->setAcceptDrops(true);
        list->viewport()->installEventFilter(this);
    }
    installEventFilter(this);
}

namespace {

// The one local file a drop carries, or an empty string.
QString DroppedFile(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    return urls.front().toLocalFile();
}

}  // namespace

bool PaletteView::TakesImageDrop(const QDropEvent& event) const
{
    if (!door_.TakesCommands() || event.source() != nullptr || !event.mimeData())
        return false;
    const QString file = DroppedFile(*event.mimeData());
    if (file.isEmpty())
        return false;
    // Told by the name alone here: the file is read only once it is
    // dropped, off the window's thread, and there by its contents. A name
    // that says nothing is taken; one that says it is no image (a palette,
    // a text) is refused as before.
    const QString suffix = QFileInfo(file).suffix();
    const auto palettes = PaletteExportChoices();
    if (std::any_of(palettes.begin(), palettes.end(), [&](const ExportChoice& choice) {
            return SuffixOf(palettes, QString::fromLatin1(choice.filter))
                       .compare(suffix, Qt::CaseInsensitive) == 0;
        }))
        return false;
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(file);
    return types.isEmpty() || std::any_of(types.begin(), types.end(), [](const QMimeType& type) {
               return type.name().startsWith(QLatin1String("image/"));
           });
}

bool PaletteView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (!TakesImageDrop(*drag))
            break;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!TakesImageDrop(*drop))
            break;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Opened once the drop is over: the dragging program waits for its
        // end.
        const QString file = DroppedFile(*drop->mimeData());
        QMetaObject::invokeMethod(
            this,
            [this, file] {
                try {
                    if (door_.TakesCommands())
                        OpenImagePalette(door_, keeper_, file);
                } catch (const std::exception& error) {
                    door_.ShowError(error);
                }
            },
            Qt::QueuedConnection);
        return true;
    }
    default: break;
    }
    return ToolWindow::eventFilter(watched, event);
}

QListView* PaletteView::NewList(PaletteStore::List which, const QString& name)
{
    auto* list = new QListView(this);
    list->setObjectName(which == PaletteStore::List::Saved ? QStringLiteral("SavedList")
                                                           : QStringLiteral("RecentList"));
    list->setAccessibleName(name);
    // A hundred thousand colours lay out at once when every row is alike.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(new PaletteListModel(keeper_, which, list));
    connect(list, &QListView::activated, this, [this, which](const QModelIndex& index) {
        const auto* model = static_cast<const PaletteListModel*>(index.model());
        if (index.row() < model->Entries().size())
            keeper_.Choose(which, model->Entries()[index.row()].colour);
    });
    auto* remove = new QAction(QStringLiteral("Remove"), list);
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this,
            [this, list, which] { RemoveSelected(list, which); });
    list->addAction(remove);
    if (which == PaletteStore::List::Saved) {
        // The saved list's own menu: its edits beside "Remove", each one step.
        list->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* line = new QAction(list);
        line->setSeparator(true);
        list->addAction(line);
        const std::pair<QString, PaletteSortKey> sorts[] = {
            {QStringLiteral("Sort by hue"), PaletteSortKey::Hue},
            {QStringLiteral("Sort by lightness"), PaletteSortKey::Lightness},
            {QStringLiteral("Sort by chroma"), PaletteSortKey::Chroma},
        };
        for (const auto& [text, key] : sorts) {
            auto* sort = new QAction(text, list);
            connect(sort, &QAction::triggered, this, [this, key] { keeper_.Sort(key); });
            list->addAction(sort);
        }
        auto* duplicates = new QAction(QStringLiteral("Remove duplicates"), list);
        connect(duplicates, &QAction::triggered, this, [this] { keeper_.RemoveDuplicates(); });
        list->addAction(duplicates);
    }
    return list;
}

void PaletteView::RemoveSelected(QListView* list, PaletteStore::List which)
{
    QList<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty() && list->currentIndex().isValid())
        rows.append(list->currentIndex().row());
    if (!rows.isEmpty())
        keeper_.Remove(which, rows);
}

void PaletteView::AskClearRecent()
{
    if (!door_.TakesCommands())
        return;
    const auto answer = QMessageBox::question(this, QStringLiteral("Huevora"),
                                              QStringLiteral("Clear the recent colors?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        keeper_.ClearRecent();
}

}  // namespace huevora

#include "PaletteView.moc"
