// The contrast window's fix panel on a real X display: a cell selected with
// keys typed through the X server (xdotool), the panel's six lines read as
// a screen reader reads them, a fix made the primary colour and undone,
// one copied to the real clipboard (read back by xclip), one added to the
// palette, and answers for a pair left behind never shown.
#include "FormTestSupport.h"
#include "SchemeTool.h"
#include "X11Tools.h"

#include "ContrastView.h"
#include "FixPanel.h"
#include "PaletteKeeper.h"
#include "PaletteStore.h"
#include "UColorPicker.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace huevora;

namespace {

// The six lines as huevora-scheme --fix words them for the pair `text` on
// `background` (another process, held to a plain scan of the cube in its
// own tests), in the panel's order and words.
QStringList LinesOfTool(const QString& text, const QString& background)
{
    const QString captions[] = {QStringLiteral("AA large"), QStringLiteral("AA"),
                                QStringLiteral("AAA")};
    const QString ratios[] = {QStringLiteral("3"), QStringLiteral("4.5"), QStringLiteral("7")};
    QStringList lines;
    for (int t = 0; t < 3; ++t) {
        for (const bool moveText : {true, false}) {
            const QString moving = moveText ? text : background;
            const QString against = moveText ? background : text;
            const QString caption = captions[t] + (moveText ? QStringLiteral(" text: ")
                                                            : QStringLiteral(" background: "));
            const QStringList words =
                QString::fromLatin1(
                    SchemeToolOutput({QStringLiteral("--fix=") + ratios[t],
                                      QStringLiteral("--against=") + against, moving}))
                    .trimmed()
                    .split(QLatin1Char(' '));
            if (words.value(1) == QStringLiteral("none"))
                lines << caption + QStringLiteral("none");
            else if (words.value(1) == moving)
                lines << caption + QStringLiteral("passes already, ") + words.value(2);
            else
                lines << caption + words.value(1) + QStringLiteral(", ") + words.value(2) +
                             QStringLiteral(", difference ") +
                             QString::number(words.value(3).toDouble(), 'f', 1);
        }
    }
    return lines;
}

QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("no interface");
}

QStringList PanelLines(const FixPanel& panel)
{
    QStringList lines;
    for (FixLine* line : panel.Lines)
        lines << AccessibleName(line);
    return lines;
}

}  // namespace

class ContrastFixTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keysSelectAFailingCellAndThePanelShowsItsFixes();
    void enterMakesAFixThePrimaryAndUndoTakesItBack();
    void theContextMenuCopiesAFixToTheClipboard();
    void anAccessibleActionAddsAFixToThePalette();
    void answersForAPairLeftBehindAreNeverShown();

private:
    // Shows the contrast window for the red row, active, with the cell of
    // red text on white (row 1, column 6) selected by keys.
    void SelectRedOnWhite();

    // The palette's files, in an XDG_DATA_HOME of the test's own.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
    ContrastView* view_ = nullptr;
};

void ContrastFixTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void ContrastFixTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->path()));
    form_ = ActiveForm();
    form_->SetPrimaryFromCode(QStringLiteral("#FF0000"));
    QCOMPARE(LabelCodes(*form_).first(), QStringLiteral("#FF0000"));
    QCOMPARE(LabelCodes(*form_).last(), QStringLiteral("#FFFFFF"));
    form_->ActionShowContrast->trigger();
    view_ = form_->ContrastView1;
    QVERIFY(view_);
    // Nothing is selected at first, and the panel says what to do.
    QCOMPARE(view_->Fix->Caption->text(),
             QStringLiteral("Select a cell to see the nearest colours that pass."));
    QCOMPARE(view_->Fix->Lines[2]->Text(), QStringLiteral("AA text: select a cell"));
    QVERIFY(ActivateToolWindow(view_));
}

void ContrastFixTest::cleanup()
{
    view_ = nullptr;
    form_.reset();
    dir_.reset();
}

void ContrastFixTest::SelectRedOnWhite()
{
    QTRY_COMPARE(QApplication::focusWidget(), view_->Table);
    // The grid takes the keyboard with a cell of its own; Home and End go
    // to the row's ends, the arrows a cell at a time.
    QVERIFY(TypeKeysAndWait({"Right", "Right", "Home", "Right", "End"}));
    QTRY_COMPARE(view_->Table->currentRow(), 0);
    QTRY_COMPARE(view_->Table->currentColumn(), 5);
}

void ContrastFixTest::keysSelectAFailingCellAndThePanelShowsItsFixes()
{
    SelectRedOnWhite();
    FixPanel* panel = view_->Fix;
    QCOMPARE(panel->Caption->text(), QStringLiteral("Fixes for #FF0000 text on #FFFFFF:"));
    // Red on white is 4.00: AA large passes; AA for the text is #EE0700,
    // 4.50, 3.49 away (worked out independently, by
    // tests/colour/nearest_passing_reference.py).
    QTRY_COMPARE(AccessibleName(panel->Lines[2]),
                 QStringLiteral("AA text: #EE0700, 4.50, difference 3.5"));
    QCOMPARE(AccessibleName(panel->Lines[0]),
             QStringLiteral("AA large text: passes already, 4.00"));
    QCOMPARE(AccessibleName(panel->Lines[1]),
             QStringLiteral("AA large background: passes already, 4.00"));
    QTRY_COMPARE(PanelLines(*panel),
                 LinesOfTool(QStringLiteral("#FF0000"), QStringLiteral("#FFFFFF")));
    // A line that offers a colour lists its three actions, and Enter's.
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(panel->Lines[2]);
    QVERIFY(line && line->actionInterface());
    const QStringList actions = line->actionInterface()->actionNames();
    for (const QString& name : {QStringLiteral("Copy color code"), QStringLiteral("Add to palette"),
                                QStringLiteral("Make primary color")})
        QVERIFY2(actions.contains(name), qPrintable(actions.join(QLatin1Char(','))));
    // A line that passes offers nothing.
    QAccessibleInterface* passes = QAccessible::queryAccessibleInterface(panel->Lines[0]);
    QVERIFY(passes && passes->actionInterface());
    QVERIFY(!passes->actionInterface()->actionNames().contains(QStringLiteral("Copy color code")));

    // The cell keeps its place when the row changes, and the panel follows.
    form_->SetPrimaryFromCode(QStringLiteral("#336699"));
    QCOMPARE(view_->Table->currentRow(), 0);
    QCOMPARE(view_->Table->currentColumn(), 5);
    const QStringList row = LabelCodes(*form_);
    QCOMPARE(panel->Caption->text(),
             QStringLiteral("Fixes for %1 text on %2:").arg(row.first(), row.last()));
    QTRY_COMPARE(PanelLines(*panel), LinesOfTool(row.first(), row.last()));
}

void ContrastFixTest::enterMakesAFixThePrimaryAndUndoTakesItBack()
{
    SelectRedOnWhite();
    FixPanel* panel = view_->Fix;
    QTRY_COMPARE(panel->Lines[2]->Text(), QStringLiteral("AA text: #EE0700, 4.50, difference 3.5"));
    // Tab leaves the grid for the lines, one line a press.
    QVERIFY(TypeKeysAndWait({"Tab"}));
    QTRY_COMPARE(QApplication::focusWidget(), panel->Lines[0]);
    QVERIFY(TypeKeysAndWait({"Tab", "Tab"}));
    QTRY_COMPARE(QApplication::focusWidget(), panel->Lines[2]);
    QVERIFY(TypeKeysAndWait({"Return"}));
    QTRY_COMPARE(SliderCode(*form_), QStringLiteral("#EE0700"));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo fix contrast"));
    // The panel now fixes the new pair: #EE0700 on its row's last colour.
    const QStringList row = LabelCodes(*form_);
    QTRY_COMPARE(panel->Caption->text(),
                 QStringLiteral("Fixes for %1 text on %2:").arg(row.first(), row.last()));
    form_->ActionUndo->trigger();
    QCOMPARE(SliderCode(*form_), QStringLiteral("#FF0000"));
    QTRY_COMPARE(panel->Lines[2]->Text(), QStringLiteral("AA text: #EE0700, 4.50, difference 3.5"));
}

void ContrastFixTest::theContextMenuCopiesAFixToTheClipboard()
{
    QVERIFY(SetClipboardFromOutside("previous contents"));
    SelectRedOnWhite();
    FixPanel* panel = view_->Fix;
    QTRY_COMPARE(panel->Lines[2]->Text(), QStringLiteral("AA text: #EE0700, 4.50, difference 3.5"));
    QVERIFY(TypeKeysAndWait({"Tab", "Tab", "Tab"}));
    QTRY_COMPARE(QApplication::focusWidget(), panel->Lines[2]);
    // The menu key opens the line's menu; its first item copies.
    TypeKeys({"Menu"});
    QTRY_VERIFY(QApplication::activePopupWidget());
    TypeKeys({"Down", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardFromOutside(), QByteArray("#EE0700"), 10000);
    // The colour itself goes beside the text, as every colour copy's does.
    const QByteArray xColor = RunTool(
        QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "application/x-color", "-o"});
    QCOMPARE(xColor.size(), 8);
    QCOMPARE(quint8(xColor[1]), quint8(0xEE));
    QCOMPARE(quint8(xColor[3]), quint8(0x07));
    QCOMPARE(quint8(xColor[5]), quint8(0x00));
    // A copy changes no colour.
    QCOMPARE(SliderCode(*form_), QStringLiteral("#FF0000"));
}

void ContrastFixTest::anAccessibleActionAddsAFixToThePalette()
{
    SelectRedOnWhite();
    FixPanel* panel = view_->Fix;
    QTRY_COMPARE(panel->Lines[2]->Text(), QStringLiteral("AA text: #EE0700, 4.50, difference 3.5"));
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(panel->Lines[2]);
    QVERIFY(line && line->actionInterface());
    line->actionInterface()->doAction(QStringLiteral("Add to palette"));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo add to palette"));
    PaletteStore& store = form_->Palette().Store();
    const QList<PaletteStore::Entry> saved = store.Entries(PaletteStore::List::Saved);
    QVERIFY(!saved.isEmpty());
    QCOMPARE(saved.last().colour, Packed(0xEE, 0x07, 0x00));
    // The primary stays as it was.
    QCOMPARE(SliderCode(*form_), QStringLiteral("#FF0000"));
    form_->ActionUndo->trigger();
    QCOMPARE(store.Entries(PaletteStore::List::Saved).size(), saved.size() - 1);
}

// What a screen reader is told a line now reads, as Qt tells it.
QStringList gNamesTold;

void RecordNames(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::NameChanged && qobject_cast<FixLine*>(event->object()))
        gNamesTold << static_cast<FixLine*>(event->object())->Text();
}

void ContrastFixTest::answersForAPairLeftBehindAreNeverShown()
{
    FixPanel* panel = view_->Fix;
    // Pair after pair in a moment, each asking for searches; then the last.
    for (int column = 0; column < 6; ++column)
        view_->Table->setCurrentCell(2, column);
    gNamesTold.clear();
    QAccessible::installUpdateHandler(RecordNames);
    view_->Table->setCurrentCell(1, 4);
    const QStringList row = LabelCodes(*form_);
    const QStringList want = LinesOfTool(row[1], row[4]);
    QTRY_COMPARE_WITH_TIMEOUT(PanelLines(*panel), want, 20000);
    QAccessible::installUpdateHandler(nullptr);
    // From the last selection on, each line read "working..." or its own
    // answer, never one of a pair before.
    for (const QString& name : gNamesTold)
        QVERIFY2(name.endsWith(QStringLiteral(": working...")) || want.contains(name),
                 qPrintable(name));
    // The window goes while searches run: they stop and nothing is left.
    view_->Table->setCurrentCell(3, 0);
}

QTEST_MAIN(ContrastFixTest)
#include "tst_contrastfix.moc"
