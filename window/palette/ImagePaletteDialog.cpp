#include "ImagePaletteDialog.h"

#include "FormDoor.h"
#include "PaletteKeeper.h"
#include "PaletteView.h"
#include "QtColor.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace huevora {

namespace {

// How often the progress bar looks at the thread's count while it works.
constexpr int kProgressTickMs = 50;

}  // namespace

ImagePaletteDialog::ImagePaletteDialog(FormDoor& door, PaletteKeeper& keeper, const QString& path)
    : QDialog(&door.Window()), door_(door), keeper_(keeper), path_(path)
{
    setObjectName(QStringLiteral("ImagePaletteDialog"));
    setWindowTitle(QStringLiteral("Huevora - Import colors from image"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);

    auto* file = new QLabel(QFileInfo(path).fileName(), this);
    file->setToolTip(QDir::toNativeSeparators(path));

    Count = new QSpinBox(this);
    Count->setObjectName(QStringLiteral("Count"));
    Count->setRange(kFewestImageColours, kMostImageColours);
    Count->setValue(kDefaultImageColours);
    Count->setAccessibleName(QStringLiteral("Colors"));
    // A typed number counts once it is whole, not at each digit.
    Count->setKeyboardTracking(false);

    Preview = new QListWidget(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setAccessibleName(QStringLiteral("Preview"));
    Preview->setSelectionMode(QAbstractItemView::NoSelection);
    Preview->setUniformItemSizes(true);

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setAccessibleName(QStringLiteral("Status"));

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setAccessibleName(QStringLiteral("Progress"));
    Progress->setRange(0, 1000);
    Progress->setTextVisible(false);

    auto* buttons = new QDialogButtonBox(this);
    AddButton = buttons->addButton(QStringLiteral("Add to palette"), QDialogButtonBox::AcceptRole);
    AddButton->setObjectName(QStringLiteral("AddToPalette"));
    AddButton->setAccessibleName(QStringLiteral("Add to palette"));
    // Enter adds what the box shows (nothing while it works).
    AddButton->setDefault(true);
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    CancelButton->setObjectName(QStringLiteral("Cancel"));
    CancelButton->setAccessibleName(QStringLiteral("Cancel"));
    connect(AddButton, &QPushButton::clicked, this, &ImagePaletteDialog::Add);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Image"), file);
    form->addRow(QStringLiteral("Colors"), Count);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Preview, 1);
    layout->addWidget(Status);
    layout->addWidget(Progress);
    layout->addWidget(buttons);
    resize(360, 420);

    tick_ = new QTimer(this);
    tick_->setInterval(kProgressTickMs);
    connect(tick_, &QTimer::timeout, this, &ImagePaletteDialog::ShowProgress);
    connect(Count, &QSpinBox::valueChanged, this, [this] {
        if (job_ && !job_->clustering.load() && image_.isNull()) {
            // Still reading the file: the palette begins with this count.
            job_->colours = Count->value();
            return;
        }
        Start();
    });
    // The box goes with the main window.
    connect(&door, &FormDoor::closing, this, &QDialog::reject);
    Start();
}

ImagePaletteDialog::~ImagePaletteDialog()
{
    Cancel();
}

void ImagePaletteDialog::Start()
{
    Cancel();
    auto job = std::make_shared<ImageJob>();
    job->path = path_;
    job->image = image_;
    job->colours = Count->value();
    job_ = job;
    AddButton->setEnabled(false);
    Status->setText(image_.isNull() ? QStringLiteral("Reading the image...")
                                    : QStringLiteral("Finding the colors..."));
    Progress->setVisible(true);
    ShowProgress();
    tick_->start();
    StartImageJob(job, this, [this, job] { Finish(job); });
}

void ImagePaletteDialog::Cancel()
{
    if (job_)
        job_->cancelled = true;
    job_.reset();
    tick_->stop();
}

void ImagePaletteDialog::ShowProgress()
{
    if (!job_)
        return;
    if (job_->clustering.load()) {
        Progress->setRange(0, 1000);
        Progress->setValue(job_->permille.load());
        Status->setText(QStringLiteral("Finding the colors..."));
    } else {
        // Reading and decoding tell nothing of how far they are.
        Progress->setRange(0, 0);
    }
}

void ImagePaletteDialog::Finish(const std::shared_ptr<ImageJob>& job)
{
    // A job dropped for a newer count, or cancelled, says nothing.
    if (job != job_)
        return;
    job_.reset();
    tick_->stop();
    if (!job->problem.isEmpty()) {
        // Closed first: the message box is not to open over a box that is
        // of no more use.
        FormDoor& door = door_;
        const std::runtime_error error(job->problem.toStdString());
        reject();
        door.ShowError(error);
        return;
    }
    if (job->palette.cancelled)
        return;
    image_ = job->image;
    if (job->coloursUsed != Count->value()) {
        Start();
        return;
    }
    Progress->setVisible(false);
    colours_.clear();
    Preview->clear();
    for (const TImageColour& found : job->palette.colours) {
        colours_.push_back(found.colour);
        const PaletteStore::Entry entry = NamedEntry(found.colour);
        auto* item = new QListWidgetItem(PaletteEntryText(entry), Preview);
        item->setData(Qt::DecorationRole, ToQColor(found.colour));
        const QString share = QStringLiteral("%1% of the image").arg(found.share * 100, 0, 'f', 1);
        item->setToolTip(share);
        item->setData(Qt::AccessibleDescriptionRole, share);
    }
    Status->setText(colours_.empty()
                        ? QStringLiteral("No colors: no pixel of the image is opaque enough")
                    : colours_.size() == 1 ? QStringLiteral("1 color")
                                           : QStringLiteral("%1 colors").arg(colours_.size()));
    AddButton->setEnabled(!colours_.empty());
    emit previewShown();
}

void ImagePaletteDialog::Add()
{
    if (job_ || colours_.empty())
        return;
    try {
        keeper_.AddColours(colours_, QStringLiteral("import colors from image"));
    } catch (const std::exception& error) {
        door_.ShowError(error);
        return;
    }
    accept();
}

void ImagePaletteDialog::done(int result)
{
    // The thread is not waited for: it stops at its next look at the flag,
    // and what it brings is dropped.
    Cancel();
    QDialog::done(result);
}

ImagePaletteDialog* OpenImagePalette(FormDoor& door, PaletteKeeper& keeper, const QString& path)
{
    // Read now, so that the step lands on the list as it is.
    keeper.Store();
    auto* dialog = new ImagePaletteDialog(door, keeper, path);
    dialog->open();
    return dialog;
}

}  // namespace huevora
