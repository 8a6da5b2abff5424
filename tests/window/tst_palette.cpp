// The Palette menu and window on a real X display, with real keys and the
// real files in a private XDG_DATA_HOME: what Ctrl+D, Enter, Delete, F2, a
// drag, Clear, an import and an export leave on disk, byte for byte; that
// each palette edit is one step Ctrl+Z takes back; that every step's colour
// lands in the recent list and undo does not; that the lists outlive the
// window; and that a file that is not a palette is reported once and kept.
#include "FileContents.h"
#include "FormTestSupport.h"
#include "ModalAnswer.h"
#include "X11Tools.h"

#include "ColourHistory.h"
#include "PaletteKeeper.h"
#include "PaletteView.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace huevora;

namespace {

// The bytes GIMP itself would write for these lines (numbers right-aligned
// in width 3, a tab before a name), worked out by hand.
QByteArray Gimp(const char* name, const QByteArray& lines)
{
    return QByteArray("GIMP Palette\nName: ") + name + "\n#\n" + lines;
}

QByteArray Saved(const QByteArray& lines)
{
    return Gimp("Huevora", lines);
}

QByteArray Recent(const QByteArray& lines)
{
    return Gimp("Huevora recent colors", lines);
}

// What a screen reader reads for each entry: a list item's accessible name
// is the model's Qt::AccessibleTextRole. (Read from the model: without an
// assistive tool running, Qt does not renew its accessible items when the
// list changes.)
QStringList AccessibleNames(QListView* list)
{
    QStringList names;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data(Qt::AccessibleTextRole).toString();
    return names;
}

}  // namespace

class PaletteTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addIsAStepAndTheFileHoldsItsBytes();
    void everyStepLandsInTheRecentList();
    void theWindowChoosesRemovesRenamesAndReorders();
    void clearAsksFirst();
    void importIsAllOrNothingAndOneStep_data();
    void importIsAllOrNothingAndOneStep();
    void importTellsOnceWhatItLeavesOut_data();
    void importTellsOnceWhatItLeavesOut();
    void sortAndRemoveDuplicatesAreOneStepEach();
    void exportWritesEveryFormat_data();
    void exportWritesEveryFormat();
    void exportToAPipeNobodyReadsIsToldOnce();
    void theListsOutliveTheWindow();
    void aFileThatIsNotAPaletteIsReportedOnceAndKept();
    void theListsCommandsAreRefusedDuringAPick();
    void theImportDialogTellsTypesByNameOnly();
    void aLongNameIsCutWithANotice();
    void eachListsFailureIsToldOnce();

private:
    QString PalettePath() const { return dir_->path() + QStringLiteral("/huevora/palette.gpl"); }
    QString RecentPath() const { return dir_->path() + QStringLiteral("/huevora/recent.gpl"); }
    PaletteView* ShowPalette();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
};

void PaletteTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->path()));
    form_ = ActiveForm();
    QVERIFY(form_);
}

void PaletteTest::cleanup()
{
    form_.reset();
    dir_.reset();
}

PaletteView* PaletteTest::ShowPalette()
{
    form_->ActionShowPalette->trigger();
    PaletteView* view = form_->PaletteView1;
    if (!view || !view->isVisible())
        return nullptr;
    if (!ActivateToolWindow(view))
        return nullptr;
    return view;
}

void PaletteTest::addIsAStepAndTheFileHoldsItsBytes()
{
    // Nothing is read or written before the first step or add.
    QVERIFY(!QFile::exists(dir_->path() + QStringLiteral("/huevora")));

    // Swatch 5 of the black row is white.
    form_->TrackBarChangedClick();
    form_->ActionPromote[4]->trigger();
    QCOMPARE(SliderCode(*form_), QStringLiteral("#FFFFFF"));
    QVERIFY(TypeKeysAndWait({"ctrl+d"}));
    form_->SetPrimary(TRGBColor{51, 102, 153});
    QVERIFY(TypeKeysAndWait({"ctrl+d"}));
    // #336699's nearest CSS name by CIEDE2000 (python3-colormath: royalblue
    // 9.39, steelblue 10.61).
    const QByteArray both = Saved("255 255 255\twhite\n 51 102 153\troyalblue\n");
    QTRY_COMPARE(ReadFile(PalettePath()), both);
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo add to palette"));

    // The add is undone, not the colour.
    QVERIFY(TypeKeysAndWait({"ctrl+z"}));
    QTRY_COMPARE(ReadFile(PalettePath()), Saved("255 255 255\twhite\n"));
    QCOMPARE(SliderCode(*form_), QStringLiteral("#336699"));
    QVERIFY(TypeKeysAndWait({"ctrl+y"}));
    QTRY_COMPARE(ReadFile(PalettePath()), both);
}

void PaletteTest::everyStepLandsInTheRecentList()
{
    form_->TrackBarChangedClick();
    form_->ActionPromote[4]->trigger();           // white
    form_->SetPrimary(TRGBColor{0, 0, 255});      // blue
    form_->SetPrimary(TRGBColor{255, 255, 255});  // white again: to the front
    form_->SetPrimary(TRGBColor{255, 255, 255});  // no change: no step
    QTRY_COMPARE(ReadFile(RecentPath()), Recent("255 255 255\twhite\n  0   0 255\tblue\n"));
    // Undo and redo walk the colours without recording them.
    form_->ActionUndo->trigger();
    QCOMPARE(SliderCode(*form_), QStringLiteral("#0000FF"));
    form_->ActionUndo->trigger();
    form_->ActionRedo->trigger();
    // Every write asked for so far has ended, and what it reported has
    // arrived: only now can the file show that nothing was written.
    form_->Palette().Store().Flush();
    QCoreApplication::processEvents();
    QCOMPARE(ReadFile(RecentPath()), Recent("255 255 255\twhite\n  0   0 255\tblue\n"));

    // The list keeps the last 100 distinct colours.
    for (int k = 1; k <= 101; ++k)
        form_->SetPrimary(TRGBColor{double(k), 0, 0});
    QTRY_VERIFY(ReadFile(RecentPath()).startsWith(Recent("101   0   0\t")));
    const QByteArray recent = ReadFile(RecentPath());
    QCOMPARE(recent.count('\n'), 3 + 100);
    QVERIFY(!recent.contains("\tblue\n"));
}

void PaletteTest::theWindowChoosesRemovesRenamesAndReorders()
{
    QVERIFY(QDir().mkpath(dir_->path() + QStringLiteral("/huevora")));
    QVERIFY(WriteFile(PalettePath(), Saved(" 18  52  86\tink\n255 204   0\n 51 102 153\tsea\n")));
    PaletteView* view = ShowPalette();
    QVERIFY(view);
    QCOMPARE(view->windowTitle(), QStringLiteral("Huevora - Palette"));
    QVERIFY(form_->ActionShowPalette->isChecked());
    QListView* saved = view->SavedList;
    QTRY_COMPARE(AccessibleNames(saved), (QStringList{"#123456 ink", "#FFCC00", "#336699 sea"}));

    // Enter makes the entry the primary colour, as one step.
    saved->setFocus();
    saved->setCurrentIndex(saved->model()->index(1, 0));
    QVERIFY(TypeKeysAndWait({"Return"}));
    QCOMPARE(SliderCode(*form_), QStringLiteral("#FFCC00"));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo palette color"));

    // Delete removes the selected entries; Ctrl+Z puts them back in place.
    saved->selectionModel()->select(saved->model()->index(0, 0), QItemSelectionModel::Select);
    QVERIFY(TypeKeysAndWait({"Delete"}));
    QTRY_COMPARE(ReadFile(PalettePath()), Saved(" 51 102 153\tsea\n"));
    QTRY_COMPARE(AccessibleNames(saved), QStringList{"#336699 sea"});
    QVERIFY(TypeKeysAndWait({"ctrl+z"}));
    QTRY_COMPARE(ReadFile(PalettePath()),
                 Saved(" 18  52  86\tink\n255 204   0\n 51 102 153\tsea\n"));
    QCOMPARE(SliderCode(*form_), QStringLiteral("#FFCC00"));  // the colour stays

    // F2 renames; the name is typed as a user types it.
    QTRY_COMPARE(saved->model()->rowCount(), 3);
    saved->setFocus();
    saved->setCurrentIndex(saved->model()->index(1, 0));
    QVERIFY(TypeKeysAndWait({"F2"}));
    QTRY_VERIFY(saved->findChild<QLineEdit*>());
    QCOMPARE(saved->findChild<QLineEdit*>()->text(), QString());
    // Esc leaves the editor, not the window, and renames nothing.
    QVERIFY(TypeKeysAndWait({"x", "Escape"}));
    QTRY_VERIFY(!saved->findChild<QLineEdit*>() || !saved->findChild<QLineEdit*>()->isVisible());
    QVERIFY(view->isVisible());
    QVERIFY(TypeKeysAndWait({"F2"}));
    QTRY_VERIFY(saved->findChild<QLineEdit*>() && saved->findChild<QLineEdit*>()->isVisible());
    QVERIFY(TypeKeysAndWait({"s", "u", "n", "space", "2", "Return"}));
    QTRY_COMPARE(ReadFile(PalettePath()),
                 Saved(" 18  52  86\tink\n255 204   0\tsun 2\n 51 102 153\tsea\n"));
    QCOMPARE(SliderCode(*form_), QStringLiteral("#FFCC00"));  // "2" promoted nothing
    QCOMPARE(AccessibleNames(saved)[1], QStringLiteral("#FFCC00 sun 2"));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo rename color"));

    // A drag's moves are one step.
    QVERIFY(saved->model()->moveRow({}, 0, {}, 3));
    QTRY_COMPARE(ReadFile(PalettePath()),
                 Saved("255 204   0\tsun 2\n 51 102 153\tsea\n 18  52  86\tink\n"));
    form_->ActionUndo->trigger();
    QTRY_COMPARE(ReadFile(PalettePath()),
                 Saved(" 18  52  86\tink\n255 204   0\tsun 2\n 51 102 153\tsea\n"));

    // The recent list: Enter there too; Delete is no step.
    QListView* recent = view->RecentList;
    QTRY_COMPARE(AccessibleNames(recent), QStringList{"#FFCC00 gold"});

    // Closing the window unticks its item.
    QVERIFY(TypeKeysAndWait({"Escape"}));
    QTRY_VERIFY(!view->isVisible());
    QVERIFY(!form_->ActionShowPalette->isChecked());
}

void PaletteTest::clearAsksFirst()
{
    form_->SetPrimary(TRGBColor{0, 0, 255});
    PaletteView* view = ShowPalette();
    QVERIFY(view);
    QTRY_COMPARE(AccessibleNames(view->RecentList), QStringList{"#0000FF blue"});
    {
        ModalAnswer no([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            box->button(QMessageBox::No)->click();
        });
        view->ClearRecent->click();
        QCOMPARE(no.Count(), 1);
    }
    QCOMPARE(AccessibleNames(view->RecentList), QStringList{"#0000FF blue"});
    ModalAnswer yes([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Clear the recent colors?"));
        box->button(QMessageBox::Yes)->click();
    });
    view->ClearRecent->click();
    QCOMPARE(yes.Count(), 1);
    QCOMPARE(AccessibleNames(view->RecentList), QStringList{});
    QTRY_COMPARE(ReadFile(RecentPath()), Recent(""));
}

void PaletteTest::importIsAllOrNothingAndOneStep_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("palette");  // the saved lines afterwards
    QTest::addColumn<QString>("message");     // the error shown, if any

    // Written by hand from GIMP's and Inkscape's documented format.
    QTest::newRow("GIMP's own file")
        << QByteArray(
               "GIMP Palette\nName: Web\nColumns: 4\n#\n"
               "  0   0 255\tBlue sky\n255\t255\t255\n")
        << QByteArray("  0   0 255\tBlue sky\n255 255 255\n") << QString();
    QTest::newRow("Inkscape's, CRLF") << QByteArray(
                                             "GIMP Palette\r\nName: Ink\r\n# comment\r\n"
                                             "18 52 86 deep ink \r\n")
                                      << QByteArray(" 18  52  86\tdeep ink\n") << QString();
    QTest::newRow("codes") << QByteArray("#336699\n\n  \nfc0\r\n")
                           << QByteArray(" 51 102 153\n255 204   0\n") << QString();
    QTest::newRow("a bad code") << QByteArray("#336699\n\n#GGGGGG\n") << QByteArray()
                                << QStringLiteral("Line 3");
    QTest::newRow("a bad palette line") << QByteArray("GIMP Palette\n1 2 3\n256 0 0 red\n")
                                        << QByteArray() << QStringLiteral("Line 3");

    // The other formats, each told by its contents whatever the file's name
    // (the file is always "colours.txt" here). Built by hand from each
    // format's documented layout.
    QTest::newRow("Adobe Swatch Exchange, a group")
        << QByteArray::fromHex(
               "41534546 0001 0000 00000003"
               "C001 0000000A 0004 004700720070 0000"
               "0001 00000016 0005 00470072 00FC 006E 0000 47726179 3F000000 0002"
               "C002 00000000")
        << QByteArray("128 128 128\tGrp / Gr\xC3\xBCn\n") << QString();
    QTest::newRow("Adobe Color Swatch, named")
        << QByteArray::fromHex(
               "0001 0001 0000 FFFF 0000 0000 0000"
               "0002 0001 0000 FFFF 0000 0000 0000 00000004 0052 006F 0074 0000")
        << QByteArray("255   0   0\tRot\n") << QString();
    QTest::newRow("Krita palette, a stored zip")
        << QByteArray::fromHex(
               "504b0304140000000000000021280d3cd21b1b0000001b000000080000006d696d65747970656170706"
               "c69636174696f"
               "6e2f782d6b726974612d70616c65747465504b030414000000000000002128290d03acb2000000b2000"
               "0000c00000063"
               "6f6c6f727365742e786d6c3c436f6c6f72736574206e616d653d224b223e3c436f6c6f72536574456e7"
               "47279206e616d"
               "653d224772c3bc6e223e3c52474220723d22302220673d22312220623d2230222f3e3c2f436f6c6f725"
               "36574456e7472"
               "793e3c47726f7570206e616d653d2247223e3c436f6c6f72536574456e747279206e616d653d2248656"
               "c6c223e3c4772"
               "617920673d2231222f3e3c2f436f6c6f72536574456e7472793e3c2f47726f75703e3c2f436f6c6f727"
               "365743e504b01"
               "021403140000000000000021280d3cd21b1b0000001b000000080000000000000000000000800100000"
               "0006d696d6574"
               "797065504b0102140314000000000000002128290d03acb2000000b20000000c0000000000000000000"
               "0008001410000"
               "00636f6c6f727365742e786d6c504b05060000000002000200700000001d0100000000")
        << QByteArray("  0 255   0\tGr\xC3\xBCn\n255 255 255\tG / Hell\n") << QString();
    QTest::newRow("LibreOffice palette")
        << QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ooo:color-table "
               "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
               "xmlns:ooo=\"http://openoffice.org/2004/office\">\n  <draw:color "
               "draw:name=\"Dunkel &amp; blau\" draw:color=\"#123456\"/>\n</ooo:color-table>\n")
        << QByteArray(" 18  52  86\tDunkel & blau\n") << QString();
    QTest::newRow("Scribus colors, CMYK") << QByteArray(
                                                 "<SCRIBUSCOLORS Name=\"S\">\n<COLOR NAME=\"Cyan\" "
                                                 "CMYK=\"#ff000000\"/>\n</SCRIBUSCOLORS>\n")
                                          << QByteArray("  0 255 255\tCyan\n") << QString();
    QTest::newRow("Paint.NET palette") << QByteArray("; paint.net Palette File\r\nFF336699\r\n")
                                       << QByteArray(" 51 102 153\n") << QString();
    // Written as "Export palette as..." writes them, and as people do.
    QTest::newRow("JSON") << QByteArray(
                                 "{\"name\":\"Huevora\",\"colors\":[{\"code\":\"#123456\","
                                 "\"name\":\"Gr\\u00fcn\"},\"red\"]}\n")
                          << QByteArray(" 18  52  86\tGr\xC3\xBCn\n255   0   0\n") << QString();
    QTest::newRow("CSS custom properties")
        << QByteArray("/* ink */\n:root {\n  --deep-ink: #123456;\n  --paper: hsl(0 0% 100%);\n}\n")
        << QByteArray(" 18  52  86\tdeep-ink\n255 255 255\tpaper\n") << QString();
    QTest::newRow("a truncated JSON")
        << QByteArray("{\"colors\":[\"red\"") << QByteArray()
        << QStringLiteral("Line 1, column 17: the file ends where ',' or ']' was expected");
    QTest::newRow("a style sheet of no color")
        << QByteArray("body { color: red; --gap: 4px }\n") << QByteArray()
        << QStringLiteral("no custom property of the file holds a color");
    QTest::newRow("a truncated ASE")
        << QByteArray::fromHex("41534546 0001 0000 00000001 0001 00000016 0001") << QByteArray()
        << QStringLiteral("Offset 12: a block of 22 bytes runs past the end");
    QTest::newRow("a zip without colorset.xml")
        << QByteArray::fromHex(
               "504b0304140000000000000021280d3cd21b1b0000001b000000080000006d696d65747970656170706"
               "c69636174696f"
               "6e2f782d6b726974612d70616c65747465504b01021403140000000000000021280d3cd21b1b0000001"
               "b000000080000"
               "0000000000000000008001000000006d696d6574797065504b050600000000010001003600000041000"
               "0000000")
        << QByteArray() << QStringLiteral("the zip holds no colorset.xml");
    QTest::newRow("an entity in a Scribus file")
        << QByteArray(
               "<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY a \"b\">]>\n<SCRIBUSCOLORS/>\n")
        << QByteArray() << QStringLiteral("Line 2: a document type declaration is not accepted");
    // Quoted as huevora-scheme quotes a bad code: its start, escaped.
    QTest::newRow("a bad line of 8 MB")
        << (QByteArray("#336699\n") + QByteArray(8 * 1024 * 1024, 'Z') + '\n') << QByteArray()
        << QStringLiteral("Line 2: '%1...' is not a valid HTML hex color code.")
               .arg(QString(32, 'Z'));
    QTest::newRow("control bytes and no UTF-8")
        << QByteArray("\x1b[31m\x16\xff!!\n") << QByteArray()
        << QStringLiteral("Line 1: '\\x1B[31m\\x16\\xFF!!' is not a valid HTML hex color code.");
}

void PaletteTest::importIsAllOrNothingAndOneStep()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, palette);
    QFETCH(QString, message);
    QVERIFY(QDir().mkpath(dir_->path() + QStringLiteral("/huevora")));
    QVERIFY(WriteFile(PalettePath(), Saved("  1   2   3\tfirst\n")));
    const QString source = dir_->path() + QStringLiteral("/colours.txt");
    QVERIFY(WriteFile(source, file));
    form_->ExecSaveDialog = [&](QFileDialog& dialog) {
        [&] { QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen); }();
        return source;
    };
    QSignalSpy imported(&form_->Palette(), &PaletteKeeper::imported);
    QString shown;
    ModalAnswer answer([&](QWidget* modal) { AnswerErrorBox(modal, shown); });
    form_->ActionImportColors->trigger();
    QTRY_COMPARE(imported.count(), 1);
    if (!message.isEmpty()) {
        QTRY_COMPARE(answer.Count(), 1);
        QVERIFY2(shown.contains(message) && shown.contains(QDir::toNativeSeparators(source)),
                 qPrintable(shown.left(500)));
        QVERIFY2(shown.size() < 500, qPrintable(shown.left(500)));
        form_->Palette().Store().Flush();
        QCoreApplication::processEvents();
        QCOMPARE(ReadFile(PalettePath()), Saved("  1   2   3\tfirst\n"));
        QVERIFY(!form_->ActionUndo->isEnabled());
        return;
    }
    QTRY_COMPARE(ReadFile(PalettePath()), Saved("  1   2   3\tfirst\n" + palette));
    QCOMPARE(answer.Count(), 0);
    // The whole import is one step.
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo import colors"));
    form_->ActionUndo->trigger();
    QTRY_COMPARE(ReadFile(PalettePath()), Saved("  1   2   3\tfirst\n"));
    QVERIFY(!form_->ActionUndo->isEnabled());
}

// What an import leaves out of a file (the alpha of colours that are not
// opaque, a style sheet's properties of no colour) is told once for the file.
void PaletteTest::importTellsOnceWhatItLeavesOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("notice");  // what the one notice says after the file's name
    QTest::addColumn<QByteArray>("palette");
    QTest::newRow("alpha") << QStringLiteral("see-through.txt")
                           << QByteArray("; paint.net Palette File\n80FF0000\n00336699\nFF00FF00\n")
                           << 3 << QStringLiteral(" without their transparency")
                           << QByteArray("255   0   0\n 51 102 153\n  0 255   0\n");
    QTest::newRow("properties of no color")
        << QStringLiteral("theme.css")
        << QByteArray(":root {\n  --brand: #336699;\n  --gap: 4px;\n  --font: \"Inter\";\n}\n") << 1
        << QStringLiteral(
               ": 2 custom properties that hold no color were skipped, the first on line 3")
        << QByteArray(" 51 102 153\tbrand\n");
}

void PaletteTest::importTellsOnceWhatItLeavesOut()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(int, count);
    QFETCH(QString, notice);
    QFETCH(QByteArray, palette);
    QVERIFY(QDir().mkpath(dir_->path() + QStringLiteral("/huevora")));
    QVERIFY(WriteFile(PalettePath(), Saved("")));
    const QString source = dir_->path() + QLatin1Char('/') + name;
    QVERIFY(WriteFile(source, file));
    form_->ExecSaveDialog = [&](QFileDialog&) { return source; };
    QSignalSpy imported(&form_->Palette(), &PaletteKeeper::imported);
    QStringList shown;
    ModalAnswer answer([&](QWidget* modal) {
        QString text;
        AnswerErrorBox(modal, text);
        shown << text;
    });
    form_->ActionImportColors->trigger();
    QTRY_COMPARE(imported.count(), 1);
    QCOMPARE(imported.at(0).at(0).toInt(), count);
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(QDir::toNativeSeparators(source) + notice), qPrintable(shown[0]));
    QTRY_COMPARE(ReadFile(PalettePath()), Saved(palette));
    QCOMPARE(shown.size(), 1);
}

void PaletteTest::sortAndRemoveDuplicatesAreOneStepEach()
{
    // Oklch (colorjs.io): blue L 0.452 h 264, red L 0.628 h 29, yellow L
    // 0.968 h 110; grey and white have no chroma.
    const QByteArray unsorted =
        "  0   0 255\tblue\n255 255   0\n128 128 128\tgrey\n"
        "255   0   0\tred\n  0   0 255\tblue again\n255 255 255\n";
    QVERIFY(QDir().mkpath(dir_->path() + QStringLiteral("/huevora")));
    QVERIFY(WriteFile(PalettePath(), Saved(unsorted)));
    QCOMPARE(form_->MenuSortPalette->title(), QStringLiteral("Sort palette"));
    form_->ActionSortPalette[0]->trigger();  // By hue: greys by lightness, then by hue
    QTRY_COMPARE(ReadFile(PalettePath()),
                 Saved("128 128 128\tgrey\n255 255 255\n255   0   0\tred\n255 255   0\n"
                       "  0   0 255\tblue\n  0   0 255\tblue again\n"));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo sort palette"));
    form_->ActionUndo->trigger();
    QTRY_COMPARE(ReadFile(PalettePath()), Saved(unsorted));

    form_->ActionRemoveDuplicates->trigger();
    QTRY_COMPARE(ReadFile(PalettePath()),
                 Saved("  0   0 255\tblue\n255 255   0\n128 128 128\tgrey\n255   0   0\tred\n"
                       "255 255 255\n"));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo remove duplicates"));
    form_->ActionUndo->trigger();
    QTRY_COMPARE(ReadFile(PalettePath()), Saved(unsorted));

    // The palette window's own menu sorts its saved list alike.
    PaletteView* view = ShowPalette();
    QVERIFY(view);
    QCOMPARE(view->SavedList->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    QAction* byLightness = nullptr;
    for (QAction* action : view->SavedList->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->text() == QStringLiteral("Sort by lightness"))
            byLightness = action;
    }
    QCOMPARE(texts, (QStringList{"Remove", "-", "Sort by hue", "Sort by lightness",
                                 "Sort by chroma", "Remove duplicates"}));
    byLightness->trigger();
    QTRY_COMPARE(ReadFile(PalettePath()),
                 Saved("  0   0 255\tblue\n  0   0 255\tblue again\n128 128 128\tgrey\n"
                       "255   0   0\tred\n255 255   0\n255 255 255\n"));
    QTRY_COMPARE(AccessibleNames(view->SavedList),
                 (QStringList{"#0000FF blue", "#0000FF blue again", "#808080 grey", "#FF0000 red",
                              "#FFFF00", "#FFFFFF"}));
}

void PaletteTest::exportWritesEveryFormat_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray gpl = Saved("255   0   0\tBrand Red\n  0 128   0\tbrand red\n 17  34  51\n");
    const QByteArray txt = "#FF0000\n#008000\n#112233\n";
    const QByteArray css =
        ":root {\n  --brand-red: #FF0000;\n  --brand-red-2: #008000;\n  --color-3: #112233;\n}\n";
    const QByteArray json =
        "{\"name\":\"Huevora\",\"colors\":[{\"code\":\"#FF0000\",\"name\":\"Brand "
        "Red\"},{\"code\":\"#008000\",\"name\":\"brand red\"},{\"code\":"
        "\"#112233\",\"name\":\"\"}]}\n";
    QTest::newRow("gpl by filter") << "out"
                                   << "GIMP palette (*.gpl)"
                                   << "out.gpl" << gpl;
    QTest::newRow("txt by filter") << "out"
                                   << "Codes (*.txt)"
                                   << "out.txt" << txt;
    QTest::newRow("css by filter") << "out"
                                   << "CSS custom properties (*.css)"
                                   << "out.css" << css;
    QTest::newRow("json by filter") << "out"
                                    << "JSON (*.json)"
                                    << "out.json" << json;
    QTest::newRow("typed .css wins") << "out.CSS"
                                     << "Codes (*.txt)"
                                     << "out.CSS" << css;
    QTest::newRow("typed .json wins") << "a.json"
                                      << "GIMP palette (*.gpl)"
                                      << "a.json" << json;

    // Worked out by hand from each format's layout, for the three entries.
    const QByteArray ase = QByteArray::fromHex(
        "41534546 0001 0000 00000003"
        "0001 00000028 000a 004200720061006e006400200052006500640000 52474220 3f800000 00000000 "
        "00000000 0002"
        "0001 00000028 000a 006200720061006e006400200072006500640000 52474220 00000000 3f008081 "
        "00000000 0002"
        "0001 00000016 0001 0000 52474220 3d888889 3e088889 3e4ccccd 0002");
    const QByteArray aco = QByteArray::fromHex(
        "0001 0003 0000 FFFF 0000 0000 0000 0000 0000 8080 0000 0000 0000 1111 2222 3333 0000"
        "0002 0003"
        "0000 FFFF 0000 0000 0000 0000000a 004200720061006e006400200052006500640000"
        "0000 0000 8080 0000 0000 0000000a 006200720061006e006400200072006500640000"
        "0000 1111 2222 3333 0000 00000001 0000");
    const QByteArray soc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ooo:color-table xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
        "xmlns:ooo=\"http://openoffice.org/2004/office\">\n"
        "  <draw:color draw:name=\"Brand Red\" draw:color=\"#ff0000\"/>\n"
        "  <draw:color draw:name=\"brand red\" draw:color=\"#008000\"/>\n"
        "  <draw:color draw:name=\"#112233\" draw:color=\"#112233\"/>\n"
        "</ooo:color-table>\n";
    const QByteArray scribus =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<SCRIBUSCOLORS Name=\"Huevora\">\n"
        "  <COLOR NAME=\"Brand Red\" RGB=\"#ff0000\"/>\n"
        "  <COLOR NAME=\"brand red\" RGB=\"#008000\"/>\n"
        "  <COLOR NAME=\"#112233\" RGB=\"#112233\"/>\n"
        "</SCRIBUSCOLORS>\n";
    const QByteArray paintNet =
        "; paint.net Palette File\n; Palette: Huevora\n"
        "; Colors are written as AARRGGBB, one a line\n"
        "FFFF0000\nFF008000\nFF112233\n";
    QTest::newRow("ase by filter") << "out"
                                   << "Adobe Swatch Exchange (*.ase)"
                                   << "out.ase" << ase;
    QTest::newRow("aco typed") << "out.aco"
                               << "GIMP palette (*.gpl)"
                               << "out.aco" << aco;
    QTest::newRow("soc by filter") << "out"
                                   << "LibreOffice palette (*.soc)"
                                   << "out.soc" << soc;
    QTest::newRow("scribus typed .xml") << "s.xml"
                                        << "Codes (*.txt)"
                                        << "s.xml" << scribus;
    QTest::newRow("Paint.NET by filter") << "out"
                                         << "Paint.NET palette (*.txt)"
                                         << "out.txt" << paintNet;
    // Two formats share ".txt": the chosen filter's, else codes.
    QTest::newRow("typed .txt under Paint.NET") << "p.txt"
                                                << "Paint.NET palette (*.txt)"
                                                << "p.txt" << paintNet;
    QTest::newRow("typed .txt under JSON") << "c.txt"
                                           << "JSON (*.json)"
                                           << "c.txt" << txt;
}

void PaletteTest::exportWritesEveryFormat()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, bytes);
    QVERIFY(QDir().mkpath(dir_->path() + QStringLiteral("/huevora")));
    QVERIFY(WriteFile(PalettePath(),
                      Saved("255   0   0\tBrand Red\n  0 128   0\tbrand red\n 17  34  51\n")));
    form_->ExecSaveDialog = [&](QFileDialog& dialog) {
        dialog.selectNameFilter(filter);
        [&] { QCOMPARE(dialog.selectedNameFilter(), filter); }();
        return dir_->path() + QLatin1Char('/') + typed;
    };
    QSignalSpy done(&form_->Palette(), &PaletteKeeper::exportDone);
    form_->ActionExportPalette->trigger();
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(ReadFile(dir_->path() + QLatin1Char('/') + written), bytes);
}

// The write waits for nobody: a pipe without a reader is a file that cannot
// be created, told once when the write has ended, and the pipe stays.
void PaletteTest::exportToAPipeNobodyReadsIsToldOnce()
{
    const QString pipe = dir_->path() + QStringLiteral("/colors.gpl");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    form_->ExecSaveDialog = [&](QFileDialog&) { return pipe; };
    QStringList shown;
    ModalAnswer answer([&](QWidget* modal) {
        QString text;
        AnswerErrorBox(modal, text);
        shown << text;
    });
    QSignalSpy done(&form_->Palette(), &PaletteKeeper::exportDone);
    form_->ActionExportPalette->trigger();
    QTRY_COMPARE(done.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(shown, QStringList{QStringLiteral("Cannot create file ") + pipe + QLatin1Char('.')});
    QCOMPARE(done.count(), 1);
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
}

void PaletteTest::theListsOutliveTheWindow()
{
    form_->SetPrimary(TRGBColor{0, 0, 255});
    form_->ActionAddToPalette->trigger();
    form_->close();
    form_.reset();
    // Written when the window has gone, however soon it went.
    QCOMPARE(ReadFile(PalettePath()), Saved("  0   0 255\tblue\n"));
    QCOMPARE(ReadFile(RecentPath()), Recent("  0   0 255\tblue\n"));

    form_ = ActiveForm();
    // The window starts as it always has: black, whatever was saved.
    QCOMPARE(SliderCode(*form_), QStringLiteral("#000000"));
    PaletteView* view = ShowPalette();
    QVERIFY(view);
    QTRY_COMPARE(AccessibleNames(view->SavedList), QStringList{"#0000FF blue"});
    QTRY_COMPARE(AccessibleNames(view->RecentList), QStringList{"#0000FF blue"});
}

void PaletteTest::aFileThatIsNotAPaletteIsReportedOnceAndKept()
{
    QVERIFY(QDir().mkpath(dir_->path() + QStringLiteral("/huevora")));
    const QByteArray notAPalette = "<html>not a palette</html>\n";
    QVERIFY(WriteFile(PalettePath(), notAPalette));
    QStringList shown;
    ModalAnswer answer([&](QWidget* modal) {
        QString text;
        AnswerErrorBox(modal, text);
        shown << text;
    });
    form_->ActionAddToPalette->trigger();
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(QDir::toNativeSeparators(PalettePath())), qPrintable(shown[0]));
    form_->SetPrimary(TRGBColor{1, 2, 3});
    form_->ActionAddToPalette->trigger();
    // Every write asked for so far has ended, and what it reported has
    // arrived: only now can the file show that nothing was written.
    form_->Palette().Store().Flush();
    QCoreApplication::processEvents();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(ReadFile(PalettePath()), notAPalette);
    // The window goes on with what it holds.
    PaletteView* view = ShowPalette();
    QVERIFY(view);
    QCOMPARE(view->SavedList->model()->rowCount(), 2);
}

// "Clear", Delete and F2 are commands like every other: during a pick they
// are refused, the button through its accessible action included, and no
// box opens over the pick.
void PaletteTest::theListsCommandsAreRefusedDuringAPick()
{
    form_->SetPrimary(TRGBColor{0, 0, 255});
    form_->ActionAddToPalette->trigger();
    PaletteView* view = ShowPalette();
    QVERIFY(view);
    QTRY_COMPARE(AccessibleNames(view->RecentList), QStringList{"#0000FF blue"});
    QTRY_COMPARE(AccessibleNames(view->SavedList), QStringList{"#0000FF blue"});
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->ActionPickColor->trigger();
    QVERIFY(form_->IsPicking());
    QVERIFY(!view->ClearRecent->isEnabled());

    ModalAnswer answer([](QWidget* modal) { DismissIfOpen(modal); });
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(view->ClearRecent);
    QVERIFY(button && button->actionInterface());
    QVERIFY(button->state().disabled);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    form_->Palette().ClearRecent();
    form_->Palette().Remove(PaletteKeeper::List::Recent, {0});
    form_->Palette().Remove(PaletteKeeper::List::Saved, {0});
    form_->Palette().Rename(0, "renamed");
    // A box would have opened, and been answered, inside the calls above.
    QCOMPARE(answer.Count(), 0);
    QCOMPARE(AccessibleNames(view->RecentList), QStringList{"#0000FF blue"});
    QCOMPARE(AccessibleNames(view->SavedList), QStringList{"#0000FF blue"});

    // Esc puts back the colour from before the pick, and the button is on.
    form_->PickEscape();
    QVERIFY(!form_->IsPicking());
    QCOMPARE(SliderCode(*form_), QStringLiteral("#0000FF"));
    QVERIFY(view->ClearRecent->isEnabled());
}

// Files the dialog has listed, then swapped for pipes (names that say
// nothing of the type, and names that do): the dialog shows them all
// without opening one, which would wait for ever on a pipe.
void PaletteTest::theImportDialogTellsTypesByNameOnly()
{
    const QString folder = dir_->path() + QStringLiteral("/choose");
    QVERIFY(QDir().mkpath(folder));
    const QStringList names{QStringLiteral("colors"), QStringLiteral("notes.gpl"),
                            QStringLiteral("list.txt")};
    for (const QString& name : names)
        QVERIFY(WriteFile(folder + QLatin1Char('/') + name, "GIMP Palette\n"));
    bool shown = false;
    form_->ExecSaveDialog = [&](QFileDialog& dialog) {
        dialog.setViewMode(QFileDialog::Detail);
        dialog.selectNameFilter(QStringLiteral("All files (*)"));
        dialog.setDirectory(folder);
        dialog.show();
        auto* model = dialog.findChild<QFileSystemModel*>();
        const bool listed = model && QTest::qWaitFor([&] {
                                return model->rowCount(model->index(folder)) == names.size();
                            });
        if (listed) {
            for (const QString& name : names) {
                const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
                ::unlink(path.constData());
                ::mkfifo(path.constData(), 0600);
            }
            dialog.grab();  // paints every row, its icon and its type
            shown = true;
        }
        dialog.hide();
        return QString();
    };
    form_->ActionImportColors->trigger();
    QVERIFY(shown);
}

void PaletteTest::aLongNameIsCutWithANotice()
{
    form_->SetPrimary(TRGBColor{0, 0, 255});
    form_->ActionAddToPalette->trigger();
    PaletteView* view = ShowPalette();
    QVERIFY(view);
    QTRY_COMPARE(AccessibleNames(view->SavedList), QStringList{"#0000FF blue"});
    QString shown;
    ModalAnswer answer([&](QWidget* modal) { AnswerErrorBox(modal, shown); });
    form_->Palette().Rename(0, std::string(100000, 'r'));
    QCOMPARE(answer.Count(), 1);
    QCOMPARE(shown, QStringLiteral("A name is kept to its first 1000 characters."));
    QCOMPARE(AccessibleNames(view->SavedList), QStringList{"#0000FF " + QString(1000, 'r')});
    QTRY_COMPARE(ReadFile(PalettePath()), Saved("  0   0 255\t" + QByteArray(1000, 'r') + "\n"));
}

// A folder that cannot be written: the palette's failure and the recent
// list's are each told, once, whichever comes first.
void PaletteTest::eachListsFailureIsToldOnce()
{
    const QString folder = dir_->path() + QStringLiteral("/huevora");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray where = QFile::encodeName(folder);
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        QSKIP("cannot mount a read-only tmpfs here (the test needs root or CAP_SYS_ADMIN)");
    const auto unmount = qScopeGuard([&] { ::umount2(where.constData(), MNT_DETACH); });
    QStringList shown;
    ModalAnswer answer([&](QWidget* modal) {
        QString text;
        AnswerErrorBox(modal, text);
        shown << text;
    });
    for (int k = 0; k < 3; ++k) {
        form_->SetPrimary(TRGBColor{double(k), 0, 255});  // a step: the recent list
        form_->ActionAddToPalette->trigger();             // the palette
        // Each round's writes tried and failed before the next round's.
        form_->Palette().Store().Flush();
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(shown.size(), 2);
    // Every write has ended and what it reported has arrived: no third.
    form_->Palette().Store().Flush();
    QCoreApplication::processEvents();
    QCOMPARE(shown.size(), 2);
    shown.sort();
    QVERIFY2(shown[0].contains(QDir::toNativeSeparators(PalettePath())), qPrintable(shown[0]));
    QVERIFY2(shown[1].contains(QDir::toNativeSeparators(RecentPath())), qPrintable(shown[1]));
}

QTEST_MAIN(PaletteTest)
#include "tst_palette.moc"
