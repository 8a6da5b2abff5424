// "Import colors from image...": a small box over the main window that reads
// the image off the window's thread, shows the colours it would add (how
// many the user chooses, 2 to 32) and adds them to the saved palette as one
// step, each named as "Add primary color to palette" names a colour.
//   - the work runs on a thread of its own, with a progress bar; a new count
//     starts it again and drops the older one;
//   - Cancel (or Esc, or closing the box) stops it at once: the window never
//     waits for the thread, and what it brings afterwards is dropped;
//   - a file that cannot be read as an image closes the box with one
//     message naming the file, through the door's error display.
#pragma once

#include "ImageColours.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace huevora {

class FormDoor;
class PaletteKeeper;

class ImagePaletteDialog : public QDialog {
    Q_OBJECT
public:
    ImagePaletteDialog(FormDoor& door, PaletteKeeper& keeper, const QString& path);
    ~ImagePaletteDialog() override;

    QSpinBox* Count;
    QListWidget* Preview;
    QLabel* Status;
    QProgressBar* Progress;
    QPushButton* AddButton;
    QPushButton* CancelButton;

    // Whether a thread is working for the box now.
    bool IsWorking() const { return job_ != nullptr; }

signals:
    // The preview shows the colours of the count chosen now.
    void previewShown();

protected:
    void done(int result) override;

private:
    void Start();
    void Finish(const std::shared_ptr<ImageJob>& job);
    void Cancel();
    void ShowProgress();
    void Add();

    FormDoor& door_;
    PaletteKeeper& keeper_;
    QString path_;
    QImage image_;  // once read: the count's changes work from it
    std::vector<TColor> colours_;
    std::shared_ptr<ImageJob> job_;
    QTimer* tick_;
};

// Opens the box for `path` over the door's window (the menu command once a
// file is chosen, and an image dropped on the palette window).
ImagePaletteDialog* OpenImagePalette(FormDoor& door, PaletteKeeper& keeper, const QString& path);

}  // namespace huevora
