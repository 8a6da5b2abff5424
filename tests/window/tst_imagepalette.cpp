// "Import colors from image..." on a real X display, with real keys and the
// real palette file in a private XDG_DATA_HOME: images written here with
// known blocks of colour give those colours, largest first, named as
// "Add primary color to palette" names them, added as one step; a colour
// profile is brought to sRGB; transparent pixels do not count; the work
// runs off the window's thread and Cancel stops it with nothing added; a
// file that is not an image, one too large to decode and a pipe each give
// one message and add nothing; an image dropped on the palette window opens
// the same box.
#include "FileContents.h"
#include "FormTestSupport.h"
#include "X11Tools.h"

#include "ImageColours.h"
#include "ImagePaletteDialog.h"
#include "PaletteKeeper.h"
#include "PaletteView.h"

#include <QAction>
#include <QApplication>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <atomic>
#include <memory>
#include <semaphore>

#include <sys/stat.h>

using namespace huevora;

namespace {

// The bytes GIMP writes (numbers right-aligned in width 3, a tab before a
// name), by hand.
QByteArray Saved(const QByteArray& lines)
{
    return QByteArray("GIMP Palette\nName: Huevora\n#\n") + lines;
}

struct Block {
    QRgb colour;  // with its alpha, not premultiplied
    int pixels;   // how many, in rows of the image's width
};

// An image `width` pixels wide made of `blocks` one after another, row by
// row, each its number of pixels (whole rows or not).
QImage Blocks(int width, const QList<Block>& blocks)
{
    int total = 0;
    for (const Block& block : blocks)
        total += block.pixels;
    QImage image(width, (total + width - 1) / width, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    int at = 0;
    for (const Block& block : blocks)
        for (int k = 0; k < block.pixels; ++k, ++at)
            image.setPixel(at % width, at / width, block.colour);
    return image;
}

// The preview's entries as they read.
QStringList PreviewTexts(const ImagePaletteDialog& dialog)
{
    QStringList texts;
    for (int row = 0; row < dialog.Preview->count(); ++row)
        texts << dialog.Preview->item(row)->text();
    return texts;
}

// Answers the window's error boxes only (the image box is modal too and is
// left alone), from inside their own event loop.
class ErrorBoxes {
public:
    ErrorBoxes()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->windowTitle() != QLatin1String("Huevora"))
                return;
            Shown << box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        timer_.start();
    }
    QStringList Shown;

private:
    QTimer timer_;
};

}  // namespace

class ImagePaletteTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void blocksComeInOrderOfAreaNamedAndAsOneStep();
    void realKeysThroughTheMenuAndTheBox();
    void aProfileIsBroughtToSrgb_data();
    void aProfileIsBroughtToSrgb();
    void transparentPixelsDoNotCount();
    void everyFormatIsToldByItsContents_data();
    void everyFormatIsToldByItsContents();
    void aPngOfSrgbsGammaKeepsItsCodes();
    void aLargeImageIsWorkedOffTheWindowsThreadAndCancelled();
    void closingTheWindowWhileItWorksLeavesTheWorkBehind();
    void aBadFileGivesOneMessageAndAddsNothing_data();
    void aBadFileGivesOneMessageAndAddsNothing();
    void anImageDroppedOnThePaletteWindowOpensTheBox();
    void theCommandIsRefusedDuringAPick();

private:
    QString PalettePath() const { return dir_->path() + QStringLiteral("/huevora/palette.gpl"); }
    QString Save(const QImage& image, const QString& name);
    // The box for `path`, opened through the menu command with the file
    // chooser answered by `path`.
    ImagePaletteDialog* OpenThroughMenu(const QString& path);
    // Everything the window asked the store to write is on disk, and what
    // it reported has arrived.
    void Flush();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
};

void ImagePaletteTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->path()));
    QVERIFY(QDir().mkpath(dir_->path() + QStringLiteral("/huevora")));
    QVERIFY(WriteFile(PalettePath(), Saved("  1   2   3\tfirst\n")));
    form_ = ActiveForm();
    QVERIFY(form_);
}

void ImagePaletteTest::cleanup()
{
    form_.reset();
    // No thread of a test goes on into the next.
    QTRY_COMPARE(RunningImageJobs(), std::size_t(0));
    BeforeImagePalette = nullptr;
    dir_.reset();
}

QString ImagePaletteTest::Save(const QImage& image, const QString& name)
{
    const QString path = dir_->path() + QLatin1Char('/') + name;
    if (!image.save(path))
        return {};
    return path;
}

ImagePaletteDialog* ImagePaletteTest::OpenThroughMenu(const QString& path)
{
    QStringList filters;
    form_->ExecSaveDialog = [&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        return dialog.acceptMode() == QFileDialog::AcceptOpen ? path : QString();
    };
    form_->ActionImportImage->trigger();
    if (filters.isEmpty() ||
        filters.first() != QLatin1String("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"))
        return nullptr;
    return form_->findChild<ImagePaletteDialog*>();
}

void ImagePaletteTest::Flush()
{
    form_->Palette().Store().Flush();
    QCoreApplication::processEvents();
}

void ImagePaletteTest::blocksComeInOrderOfAreaNamedAndAsOneStep()
{
    // 6000 pixels: red 3000, blue 1800, white 1000, green 200, laid out so
    // that no block is a rectangle of its own.
    const QString path = Save(Blocks(100, {{qRgb(0, 0, 255), 1800},
                                           {qRgb(0, 128, 0), 200},
                                           {qRgb(255, 0, 0), 3000},
                                           {qRgb(255, 255, 255), 1000}}),
                              QStringLiteral("blocks.png"));
    QVERIFY(!path.isEmpty());
    ImagePaletteDialog* dialog = OpenThroughMenu(path);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->Count->value(), 8);
    QCOMPARE(dialog->Count->minimum(), 2);
    QCOMPARE(dialog->Count->maximum(), 32);
    // The commands are off while the box is open, as under any other.
    QTRY_VERIFY(!form_->ActionImportImage->isEnabled());
    QTRY_VERIFY(!dialog->IsWorking());
    // Fewer colours than asked: each block once, largest first, named by
    // the CSS colour each is.
    const QStringList named{"#FF0000 red", "#0000FF blue", "#FFFFFF white", "#008000 green"};
    QCOMPARE(PreviewTexts(*dialog), named);
    QVERIFY(dialog->Preview->item(0)->toolTip().startsWith(QStringLiteral("50.0%")));
    QVERIFY(dialog->AddButton->isEnabled());
    // A smaller count asks again.
    dialog->Count->setValue(2);
    QVERIFY(dialog->IsWorking());
    QVERIFY(!dialog->AddButton->isEnabled());
    QTRY_VERIFY(!dialog->IsWorking());
    QCOMPARE(dialog->Preview->count(), 2);
    // A count changed again before the first answer: only the last counts.
    dialog->Count->setValue(3);
    dialog->Count->setValue(4);
    QTRY_VERIFY(!dialog->IsWorking());
    QCOMPARE(PreviewTexts(*dialog), named);

    QPointer<ImagePaletteDialog> box(dialog);
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    QTRY_VERIFY(!box);
    QTRY_COMPARE(ReadFile(PalettePath()),
                 Saved("  1   2   3\tfirst\n255   0   0\tred\n  0   0 255\tblue\n"
                       "255 255 255\twhite\n  0 128   0\tgreen\n"));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo import colors from image"));
    // One Ctrl+Z takes them all back.
    QTRY_VERIFY(form_->ActionUndo->isEnabled());
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QVERIFY(TypeKeysAndWait({"ctrl+z"}));
    QTRY_COMPARE(ReadFile(PalettePath()), Saved("  1   2   3\tfirst\n"));
    QVERIFY(!form_->ActionUndo->isEnabled());
}

// The Palette menu reached with the keyboard (Alt, then across to it and
// down to the item), the count typed into the box and Enter twice: once to
// take the number, once for "Add to palette".
void ImagePaletteTest::realKeysThroughTheMenuAndTheBox()
{
    const QString path =
        Save(Blocks(40, {{qRgb(255, 255, 0), 400}, {qRgb(0, 0, 0), 700}, {qRgb(0, 128, 128), 100}}),
             QStringLiteral("three.png"));
    QVERIFY(!path.isEmpty());
    bool asked = false;
    form_->ExecSaveDialog = [&](QFileDialog&) {
        asked = true;
        return path;
    };
    TypeKeys({"alt", "Right", "Right", "Right", "Down", "Down", "Down", "Down", "Return"});
    QTRY_VERIFY(asked);
    ImagePaletteDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = form_->findChild<ImagePaletteDialog*>()) != nullptr);
    QVERIFY(ActivateToolWindow(dialog));
    QTRY_VERIFY(!dialog->IsWorking());
    QCOMPARE(PreviewTexts(*dialog),
             (QStringList{"#000000 black", "#FFFF00 yellow", "#008080 teal"}));
    dialog->Count->setFocus();
    QTRY_VERIFY(dialog->Count->hasFocus());
    QVERIFY(TypeKeysAndWait({"ctrl+a", "3", "Return"}));
    QTRY_COMPARE(dialog->Count->value(), 3);
    QTRY_VERIFY(!dialog->IsWorking());
    QCOMPARE(dialog->Preview->count(), 3);
    QPointer<ImagePaletteDialog> box(dialog);
    QVERIFY(TypeKeysAndWait({"Return"}));
    QTRY_VERIFY(!box);
    QTRY_COMPARE(ReadFile(PalettePath()),
                 Saved("  1   2   3\tfirst\n  0   0   0\tblack\n255 255   0\tyellow\n"
                       "  0 128 128\tteal\n"));
}

void ImagePaletteTest::aProfileIsBroughtToSrgb_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<QList<int>>("stored");
    // The stored channels in that space and their sRGB values by colorjs.io
    // (tests/window/image_profile_reference.mjs).
    QTest::addColumn<QList<double>>("srgb");
    QTest::newRow("Display P3") << int(QColorSpace::DisplayP3) << QList<int>{60, 100, 170}
                                << QList<double>{45.413, 101.280, 175.345};
    QTest::newRow("Adobe RGB") << int(QColorSpace::AdobeRgb) << QList<int>{120, 140, 100}
                               << QList<double>{111.320, 141.273, 97.801};
}

void ImagePaletteTest::aProfileIsBroughtToSrgb()
{
    QFETCH(int, space);
    QFETCH(QList<int>, stored);
    QFETCH(QList<double>, srgb);
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgb(stored[0], stored[1], stored[2]));
    image.setColorSpace(QColorSpace(QColorSpace::NamedColorSpace(space)));
    const QString path = Save(image, QStringLiteral("profiled.png"));
    QVERIFY(!path.isEmpty());
    // The file carries the profile, as a designer's file would.
    QCOMPARE(QImageReader(path).read().colorSpace(),
             QColorSpace(QColorSpace::NamedColorSpace(space)));

    ImagePaletteDialog* dialog = OpenThroughMenu(path);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->IsWorking());
    QCOMPARE(dialog->Preview->count(), 1);
    const QString code = dialog->Preview->item(0)->text().left(7);
    const QColor found(code);
    QVERIFY2(found.isValid(), qPrintable(code));
    // Qt's conversion works through tables a few bits finer than 8: one
    // step either way of the exact value rounded; the figures are no
    // nearer than 0.07 to a half.
    const int channels[] = {found.red(), found.green(), found.blue()};
    for (int k = 0; k < 3; ++k)
        QVERIFY2(std::abs(channels[k] - srgb[k]) < 1,
                 qPrintable(QStringLiteral("%1: channel %2 is %3, not %4")
                                .arg(code)
                                .arg(k)
                                .arg(channels[k])
                                .arg(srgb[k])));
    dialog->reject();
}

void ImagePaletteTest::transparentPixelsDoNotCount()
{
    // Orange opaque on 60 pixels; far more pixels of blue with no alpha and
    // of green with alpha 127, just under half; purple at 128 counts.
    const QString path = Save(Blocks(20, {{qRgba(0, 0, 255, 0), 200},
                                          {qRgba(255, 165, 0, 255), 60},
                                          {qRgba(0, 128, 0, 127), 100},
                                          {qRgba(128, 0, 128, 128), 40}}),
                              QStringLiteral("see-through.png"));
    QVERIFY(!path.isEmpty());
    ImagePaletteDialog* dialog = OpenThroughMenu(path);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->IsWorking());
    QCOMPARE(PreviewTexts(*dialog), (QStringList{"#FFA500 orange", "#800080 purple"}));
    QVERIFY(dialog->Preview->item(0)->toolTip().startsWith(QStringLiteral("60.0%")));

    // None that counts: no colour, nothing to add.
    const QString clear =
        Save(Blocks(10, {{qRgba(255, 0, 0, 0), 100}}), QStringLiteral("clear.png"));
    QPointer<ImagePaletteDialog> box(dialog);
    dialog->reject();
    QTRY_VERIFY(!box);
    dialog = OpenThroughMenu(clear);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->IsWorking());
    QCOMPARE(dialog->Preview->count(), 0);
    QVERIFY(!dialog->AddButton->isEnabled());
    dialog->reject();
}

// 16 x 24: #336699 on the top 16 rows, #FFCC00 on the last 8, written by
// ImageMagick (convert -size 16x16 xc:'#336699' -size 16x8 xc:'#FFCC00'
// -append -strip two.gif), since Qt writes no GIF.
const QByteArray kTwoBlocksGif(
    "\x47\x49\x46\x38\x39\x61\x10\x00\x18\x00\xf0\x00\x00\xff\xcc\x00\x33\x66\x99\x21\xf9\x04\x00"
    "\x00"
    "\x00\x00\x00\x2c\x00\x00\x00\x00\x10\x00\x18\x00\x00\x02\x1a\x8c\x8f\xa9\xcb\xed\x0f\xa3\x9c"
    "\xb4"
    "\xda\x8b\xb3\x3e\xa0\xfb\x0f\x86\xe2\x48\x96\xe6\x89\xa6\xea\x58\x00\x00\x3b",
    67);

void ImagePaletteTest::everyFormatIsToldByItsContents_data()
{
    QTest::addColumn<QByteArray>("format");
    // How far a channel may be from the block's: JPEG's compression, even
    // at its best, moves a flat colour by a step or two.
    QTest::addColumn<int>("within");
    QTest::newRow("BMP") << QByteArray("BMP") << 0;
    QTest::newRow("GIF") << QByteArray("GIF") << 0;
    QTest::newRow("WebP, lossless") << QByteArray("WEBP") << 0;
    QTest::newRow("JPEG") << QByteArray("JPEG") << 3;
    QTest::newRow("PNG") << QByteArray("PNG") << 0;
}

void ImagePaletteTest::everyFormatIsToldByItsContents()
{
    QFETCH(QByteArray, format);
    QFETCH(int, within);
    // Every file is named .png: the contents tell.
    const QString path = dir_->path() + QStringLiteral("/picture.png");
    if (format == "GIF") {
        QVERIFY(WriteFile(path, kTwoBlocksGif));
    } else {
        // The blocks on JPEG's 16-pixel grid, so that each is flat.
        QImage image(16, 24, QImage::Format_RGB32);
        image.fill(qRgb(0x33, 0x66, 0x99));
        for (int y = 16; y < 24; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(x, y, qRgb(0xFF, 0xCC, 0x00));
        // 100: WebP's lossless coding, JPEG's best.
        QVERIFY(image.save(path, format.constData(), 100));
    }
    ImagePaletteDialog* dialog = OpenThroughMenu(path);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->IsWorking());
    QVERIFY(dialog->Preview->count() >= 2);
    const QList<QRgb> blocks{qRgb(0x33, 0x66, 0x99), qRgb(0xFF, 0xCC, 0x00)};
    for (int k = 0; k < 2; ++k) {
        const QString text = dialog->Preview->item(k)->text();
        const QColor found(text.left(7));
        const QRgb block = blocks[k];
        QVERIFY2(std::abs(found.red() - qRed(block)) <= within &&
                     std::abs(found.green() - qGreen(block)) <= within &&
                     std::abs(found.blue() - qBlue(block)) <= within,
                 qPrintable(text));
    }
    if (within == 0)
        QCOMPARE(dialog->Preview->count(), 2);
    dialog->reject();
}

// A PNG that says only that its gamma is 1/2.2 and its primaries sRGB's, as
// ImageMagick writes every PNG (gAMA 45455, cHRM 31270 32900 64000 33000
// 30000 60000 15000 6000, by hand): sRGB, its codes as they stand. 8 x 8:
// #808040 on six rows, #204060 on two.
void ImagePaletteTest::aPngOfSrgbsGammaKeepsItsCodes()
{
    const QByteArray png(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x08\x00\x00"
        "\x00\x08"
        "\x08\x02\x00\x00\x00\x4b\x6d\x29\xdc\x00\x00\x00\x04\x67\x41\x4d\x41\x00\x00\xb1\x8f\x0b"
        "\xfc\x61"
        "\x05\x00\x00\x00\x20\x63\x48\x52\x4d\x00\x00\x7a\x26\x00\x00\x80\x84\x00\x00\xfa\x00\x00"
        "\x00\x80"
        "\xe8\x00\x00\x75\x30\x00\x00\xea\x60\x00\x00\x3a\x98\x00\x00\x17\x70\x9c\xba\x51\x3c\x00"
        "\x00\x00"
        "\x18\x49\x44\x41\x54\x78\xda\x63\x68\x68\x70\xc0\x8a\x18\x06\x54\x42\xc1\x21\x01\x2b\xc2"
        "\x29\x01"
        "\x00\x82\x8a\x48\x01\x9f\x9f\x8c\x29\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        141);
    const QString path = dir_->path() + QStringLiteral("/gamma.png");
    QVERIFY(WriteFile(path, png));
    // Qt itself reads a colour space into it.
    QVERIFY(QImageReader(path).read().colorSpace().isValid());
    ImagePaletteDialog* dialog = OpenThroughMenu(path);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->IsWorking());
    QCOMPARE(dialog->Preview->count(), 2);
    QCOMPARE(dialog->Preview->item(0)->text().left(7), QStringLiteral("#808040"));
    QCOMPARE(dialog->Preview->item(1)->text().left(7), QStringLiteral("#204060"));
    dialog->reject();
}

void ImagePaletteTest::aLargeImageIsWorkedOffTheWindowsThreadAndCancelled()
{
    // A noisy photograph-like image; the thread is held once it has read
    // it, so that the window is seen working.
    QImage image(1200, 900, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = qRgb(x * 255 / image.width(), int(state >> 24), y * 255 / image.height());
        }
    }
    const QString path = Save(image, QStringLiteral("large.png"));
    QVERIFY(!path.isEmpty());
    std::atomic<bool> held{false};
    std::binary_semaphore release(0);
    BeforeImagePalette = [&](const std::atomic<bool>&) {
        held = true;
        release.acquire();
    };
    const auto letGo = qScopeGuard([&] { release.release(); });

    ImagePaletteDialog* dialog = OpenThroughMenu(path);
    QVERIFY(dialog);
    QVERIFY(dialog->Progress->isVisible());
    QVERIFY(!dialog->AddButton->isEnabled());
    // The file is read on another thread while this one goes on: a timer of
    // the window's thread fires meanwhile, and the box answers.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    QTRY_VERIFY(held);
    QTRY_VERIFY(ticks >= 2);
    QVERIFY(dialog->IsWorking());
    QVERIFY(dialog->Progress->isVisible());
    // Read: the bar counts the palette's progress now.
    QTRY_COMPARE(dialog->Progress->maximum(), 1000);
    QCOMPARE(dialog->Progress->value(), 0);
    QCOMPARE(dialog->Status->text(), QStringLiteral("Finding the colors..."));
    QVERIFY(dialog->isVisible());

    QPointer<ImagePaletteDialog> box(dialog);
    QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    // At once, with the thread still held.
    QVERIFY(!box || !box->isVisible());
    QVERIFY(held);
    QCOMPARE(RunningImageJobs(), std::size_t(1));
    release.release();
    QTRY_COMPARE(RunningImageJobs(), std::size_t(0));
    Flush();
    QCOMPARE(ReadFile(PalettePath()), Saved("  1   2   3\tfirst\n"));
    QVERIFY(!form_->ActionUndo->isEnabled());
}

void ImagePaletteTest::closingTheWindowWhileItWorksLeavesTheWorkBehind()
{
    const QString path = Save(Blocks(10, {{qRgb(10, 20, 30), 100}}), QStringLiteral("small.png"));
    std::atomic<bool> held{false};
    std::binary_semaphore release(0);
    BeforeImagePalette = [&](const std::atomic<bool>&) {
        held = true;
        release.acquire();
    };
    const auto letGo = qScopeGuard([&] { release.release(); });
    QVERIFY(OpenThroughMenu(path));
    QTRY_VERIFY(held);
    // The window goes while the thread is held: nothing waits for it, and
    // what it brings later finds no one.
    form_->close();
    form_.reset();
    release.release();
    QTRY_COMPARE(RunningImageJobs(), std::size_t(0));
    QCoreApplication::processEvents();
    QCOMPARE(ReadFile(PalettePath()), Saved("  1   2   3\tfirst\n"));
    form_ = ActiveForm();
}

void ImagePaletteTest::aBadFileGivesOneMessageAndAddsNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("text") << QByteArray("GIMP Palette\nName: not an image\n")
                          << QStringLiteral("it is not an image Huevora can read");
    // A PNG signature and a whole IHDR chunk (CRC included) for an image of
    // 60000 x 60000 pixels, 8-bit RGBA: 14.4 GB of pixels, and nothing more.
    QTest::newRow("60000 x 60000")
        << QByteArray(
               "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\xea\x60\x00\x00\xea\x60"
               "\x08\x06\x00\x00\x00\x80\xd2\x75\x42",
               33)
        << QStringLiteral(
               "the image of 60000 x 60000 pixels is too large to decode within 512 "
               "MiB");
    // The same with a little compressed data and its end: libpng reads the
    // header through.
    QTest::newRow("60000 x 60000, with data")
        << QByteArray(
               "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\xea\x60\x00\x00\xea\x60"
               "\x08\x06\x00\x00\x00\x80\xd2\x75\x42\x00\x00\x00\x0bIDAT\x78\x9c\x63\x60"
               "\x40\x05\x00\x00\x10\x00\x01\x39\xbd\x8f\x65\x00\x00\x00\x00IEND\xae\x42"
               "\x60\x82",
               68)
        << QStringLiteral(
               "the image of 60000 x 60000 pixels is too large to decode within 512 "
               "MiB");
    // 9000 x 8000 at 16 bits a channel: 288 MiB at 8 bits, 576 MiB as
    // decoded.
    QTest::newRow("9000 x 8000, 16 bits")
        << QByteArray(
               "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x23\x28"
               "\x00\x00\x1f\x40\x10\x06\x00\x00\x00\xb6\x21\xec\xe8\x00\x00\x00\x0b\x49\x44\x41"
               "\x54\x78\x9c\x63\x60\x40\x05\x00\x00\x10\x00\x01\x39\xbd\x8f\x65\x00\x00\x00\x00"
               "\x49\x45\x4e\x44\xae\x42\x60\x82",
               68)
        << QStringLiteral("the image of 9000 x 8000 pixels is too large to decode within 512 MiB");
    QTest::newRow("truncated") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10)
                               << QStringLiteral("Cannot import colors from the image");
    // Files that are none of bytes written here (see below).
    QTest::newRow("pipe") << QByteArray("pipe") << QStringLiteral("it is not a regular file");
    QTest::newRow("device") << QByteArray("device") << QStringLiteral("it is not a regular file");
    QTest::newRow("513 MiB") << QByteArray("sparse")
                             << QStringLiteral("the file is larger than 512 MiB");
    QTest::newRow("missing") << QByteArray("missing")
                             << QStringLiteral("No such file or directory");
}

void ImagePaletteTest::aBadFileGivesOneMessageAndAddsNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QString path = dir_->path() + QStringLiteral("/picture.png");
    if (bytes == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (bytes == "device") {
        path = QStringLiteral("/dev/zero");
    } else if (bytes == "sparse") {
        // A PNG's signature, then holes: no disk is used.
        QVERIFY(WriteFile(path, QByteArray("\x89PNG\r\n\x1a\n", 8)));
        QVERIFY(QFile::resize(path, qint64(513) * 1024 * 1024));
    } else if (bytes != "missing") {
        QVERIFY(WriteFile(path, bytes));
    }
    ErrorBoxes boxes;
    QPointer<ImagePaletteDialog> dialog = OpenThroughMenu(path);
    QVERIFY(dialog);
    QTRY_COMPARE(boxes.Shown.size(), 1);
    const QString shown = boxes.Shown[0];
    QVERIFY2(shown.contains(message) && shown.contains(QDir::toNativeSeparators(path)),
             qPrintable(shown));
    QVERIFY2(shown.size() < 300, qPrintable(shown));
    QTRY_VERIFY(!dialog);
    Flush();
    QCOMPARE(boxes.Shown.size(), 1);
    QCOMPARE(ReadFile(PalettePath()), Saved("  1   2   3\tfirst\n"));
    QVERIFY(!form_->ActionUndo->isEnabled());
}

void ImagePaletteTest::anImageDroppedOnThePaletteWindowOpensTheBox()
{
    const QString image = Save(Blocks(10, {{qRgb(0, 0, 255), 70}, {qRgb(255, 0, 0), 30}}),
                               QStringLiteral("drop.png"));
    QVERIFY(!image.isEmpty());
    // The same under a name that says nothing: told by its contents once
    // dropped.
    const QString plain = dir_->path() + QStringLiteral("/dropped");
    QVERIFY(QFile::copy(image, plain));
    const QString palette = dir_->path() + QStringLiteral("/other.gpl");
    QVERIFY(WriteFile(palette, Saved("  9   9   9\tnine\n")));

    form_->ActionShowPalette->trigger();
    PaletteView* view = form_->PaletteView1;
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // Where a drop lands: the widget under the pointer that takes drops.
    const auto drop = [&](QWidget* target, const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    };
    // A palette file is refused as before.
    QVERIFY(!drop(view->SavedList->viewport(), palette));
    QCoreApplication::processEvents();
    QVERIFY(!form_->findChild<ImagePaletteDialog*>());

    for (QWidget* target : {static_cast<QWidget*>(view->SavedList->viewport()),
                            static_cast<QWidget*>(view->RecentList->viewport())}) {
        QVERIFY(drop(target, image));
        ImagePaletteDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = form_->findChild<ImagePaletteDialog*>()) != nullptr);
        QTRY_VERIFY(!dialog->IsWorking());
        QCOMPARE(PreviewTexts(*dialog), (QStringList{"#0000FF blue", "#FF0000 red"}));
        QPointer<ImagePaletteDialog> box(dialog);
        dialog->reject();
        QTRY_VERIFY(!box);
    }
    QVERIFY(drop(view, plain));
    ImagePaletteDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = form_->findChild<ImagePaletteDialog*>()) != nullptr);
    QTRY_VERIFY(!dialog->IsWorking());
    QPointer<ImagePaletteDialog> box(dialog);
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    QTRY_VERIFY(!box);
    QTRY_COMPARE(ReadFile(PalettePath()),
                 Saved("  1   2   3\tfirst\n  0   0 255\tblue\n255   0   0\tred\n"));
}

void ImagePaletteTest::theCommandIsRefusedDuringAPick()
{
    const QString path = Save(Blocks(10, {{qRgb(10, 20, 30), 100}}), QStringLiteral("small.png"));
    form_->ActionPickColor->trigger();
    QVERIFY(form_->IsPicking());
    QVERIFY(!form_->ActionImportImage->isEnabled());
    bool asked = false;
    form_->ExecSaveDialog = [&](QFileDialog&) {
        asked = true;
        return path;
    };
    form_->ActionImportImage->trigger();
    QVERIFY(!asked);
    form_->PickEscape();
    QVERIFY(form_->ActionImportImage->isEnabled());
}

QTEST_MAIN(ImagePaletteTest)
#include "tst_imagepalette.moc"
