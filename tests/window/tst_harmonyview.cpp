// "Show harmonies" on a real X display: the window opened with Ctrl+H,
// its rows for a hand-worked primary (the HSL wheel's turns of red are the
// pure hues; the Oklch rows and the blend are colorjs.io's), a cell made the
// primary colour with real keys and undone, a copy read from the real
// clipboard by another program, a row added to the palette file, the
// wheel choice, and a bad colour in the blend field.
#include "FileContents.h"
#include "FormTestSupport.h"
#include "ModalAnswer.h"
#include "SchemeTool.h"
#include "X11Tools.h"

#include "HarmonyView.h"
#include "PaletteKeeper.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace huevora;

namespace {

QStringList RowCodes(const HarmonyView& view, int row)
{
    QStringList codes;
    for (const TColor colour : view.RowColours(row))
        codes << CodeOf(colour);
    return codes;
}

// What a screen reader gets for `widget`: its name and its actions.
QString AccessibleName(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

QStringList AccessibleActions(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->actionInterface()->actionNames();
}

const QStringList kRowNames{"Complementary", "Split complementary",
                            "Analogous",     "Triadic",
                            "Square",        "Rectangle",
                            "Tints",         "Shades",
                            "Tones",         "Blend"};

}  // namespace

class HarmonyViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nothingIsBuiltBeforeItIsShown();
    void ctrlHOpensItWithEveryRow();
    void itFollowsThePrimary();
    void enterOnACellMakesItThePrimaryAndUndoTakesItBack();
    void copyPutsTheCodeOnTheClipboard();
    void addRowToPaletteIsOneStep();
    void theWheelChoiceIsKept();
    void aBlendRowComesWithAGoodColourOnly();
    void aDoubleClickMakesACellThePrimary();
    void screenReadersReadNamesAndActions();
    void escClosesItAndUnticksTheItem();

private:
    HarmonyView* OpenWithKeys();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;
};

void HarmonyViewTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void HarmonyViewTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->path()));
    // The pointer away from where any window opens: a case's click must not
    // leave it over the next case's windows, where its moves would play on.
    RunTool(QStringLiteral("xdotool"), {"mousemove", "1270", "1010"});
    form_ = ActiveForm();
    QVERIFY(form_->isActiveWindow());
    form_->SetPrimaryFromCode(QStringLiteral("#FF0000"));
}

void HarmonyViewTest::cleanup()
{
    form_.reset();
    dir_.reset();
}

HarmonyView* HarmonyViewTest::OpenWithKeys()
{
    if (!TypeKeysAndWait({"ctrl+h"}))
        return nullptr;
    HarmonyView* view = form_->HarmonyView1;
    if (!view || !QTest::qWaitForWindowExposed(view))
        return nullptr;
    if (!ActivateToolWindow(view))
        return nullptr;
    return view;
}

void HarmonyViewTest::nothingIsBuiltBeforeItIsShown()
{
    QAction* item = form_->ActionShowHarmonies;
    QCOMPARE(item->text(), QStringLiteral("Show harmonies"));
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    // Directly after "Show color vision".
    const QList<QAction*> items = form_->MenuColors->actions();
    const qsizetype vision = items.indexOf(form_->ActionShowVision);
    QVERIFY(vision >= 0);
    QCOMPARE(items.value(vision + 1), item);
    QVERIFY(!form_->HarmonyView1);
    QVERIFY(!form_->findChild<HarmonyView*>());
}

void HarmonyViewTest::ctrlHOpensItWithEveryRow()
{
    HarmonyView* view = OpenWithKeys();
    QVERIFY(view);
    QCOMPARE(view->windowTitle(), QStringLiteral("Huevora - Harmonies"));
    QVERIFY(form_->ActionShowHarmonies->isChecked());
    for (int row = 0; row < HarmonyView::kRows; ++row)
        QCOMPARE(view->RowLabels[std::size_t(row)]->text(), kRowNames[row]);
    QCOMPARE(view->Wheel->currentText(), QStringLiteral("OKLCH"));
    QVERIFY(view->WheelNote->text().contains(QStringLiteral("OKLCH")));
    QCOMPARE(view->BlendWith->text(), QString());
    QCOMPARE(view->Steps->value(), 5);
    // Red on the Oklch wheel and mixed in Oklab, as colorjs.io works it out.
    QCOMPARE(RowCodes(*view, 0), (QStringList{"#FF0000", "#009CB2"}));
    QCOMPARE(RowCodes(*view, 6),
             (QStringList{"#FF0000", "#FF5E4D", "#FF8D7B", "#FFB5A7", "#FFDAD3"}));
    QCOMPARE(RowCodes(*view, 7),
             (QStringList{"#FF0000", "#BE0000", "#800000", "#480000", "#160000"}));
    // No blend until the field holds a colour.
    QVERIFY(view->RowLabels[HarmonyView::kBlendRow]->isHidden());
    QVERIFY(view->RowColours(HarmonyView::kBlendRow).empty());
}

void HarmonyViewTest::itFollowsThePrimary()
{
    HarmonyView* view = OpenWithKeys();
    QVERIFY(view);
    const QStringList words{"complementary", "split", "analogous", "triadic", "square",
                            "rectangle",     "tints", "shades",    "tones"};
    // A promotion in the main window, then a slider: each row is what the
    // tool prints for the new primary.
    form_->ActionPromote[3]->trigger();
    SetSliders(*form_, 18, 200, 77);
    for (int row = 0; row < words.size(); ++row) {
        const QStringList tool =
            QString::fromLatin1(
                SchemeToolOutput({QStringLiteral("--harmony=") + words[row], SliderCode(*form_)}))
                .trimmed()
                .split(QLatin1Char(' '));
        QCOMPARE(RowCodes(*view, row), tool);
    }
}

void HarmonyViewTest::enterOnACellMakesItThePrimaryAndUndoTakesItBack()
{
    HarmonyView* view = OpenWithKeys();
    QVERIFY(view);
    // The complement's cell, reached with real keys: the first cell of the
    // first row, then Right.
    HarmonyCell* first = view->Cells[0][0];
    first->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QVERIFY(TypeKeysAndWait({"Right"}));
    QCOMPARE(QApplication::focusWidget(), view->Cells[0][1]);
    QVERIFY(TypeKeysAndWait({"Down", "Down", "Down", "Up"}));
    QCOMPARE(QApplication::focusWidget(), view->Cells[2][1]);
    QVERIFY(TypeKeysAndWait({"Right"}));
    QCOMPARE(QApplication::focusWidget(), view->Cells[2][2]);
    // Analogous 3 of red is the + 30 degrees colour.
    const QString chosen = CodeOf(view->Cells[2][2]->Colour());
    QCOMPARE(chosen, QStringLiteral("#D06800"));
    QVERIFY(TypeKeysAndWait({"Return"}));
    QCOMPARE(SliderCode(*form_), chosen);
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo harmony color"));
    // The window follows at once: its rows start with the new primary.
    QCOMPARE(RowCodes(*view, 0).first(), chosen);
    QVERIFY(TypeKeysAndWait({"ctrl+z"}));
    QCOMPARE(SliderCode(*form_), QStringLiteral("#FF0000"));
    QCOMPARE(RowCodes(*view, 0).first(), QStringLiteral("#FF0000"));
}

void HarmonyViewTest::copyPutsTheCodeOnTheClipboard()
{
    HarmonyView* view = OpenWithKeys();
    QVERIFY(view);
    QVERIFY(SetClipboardFromOutside("previous contents"));
    view->Wheel->setCurrentIndex(1);
    // Triadic 2 of red on the HSL wheel: pure green. A copy changes no
    // colour and is no step.
    HarmonyCell* cell = view->Cells[3][1];
    QCOMPARE(cell->CopyAction->text(), QStringLiteral("Copy color code"));
    cell->CopyAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardFromOutside(), QByteArray("#00FF00"), 10000);
    QCOMPARE(RunTool(QStringLiteral("xclip"),
                     {"-selection", "clipboard", "-t", "application/x-color", "-o"}),
             QByteArray::fromHex("0000ffff0000ffff"));
    QCOMPARE(SliderCode(*form_), QStringLiteral("#FF0000"));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo color code"));
}

void HarmonyViewTest::addRowToPaletteIsOneStep()
{
    HarmonyView* view = OpenWithKeys();
    QVERIFY(view);
    view->Wheel->setCurrentIndex(1);
    const QString path = dir_->path() + QStringLiteral("/huevora/palette.gpl");
    // Triadic on the HSL wheel: red, lime, blue, named as CSS names them.
    view->RowLabels[3]->AddRowAction->trigger();
    const QByteArray row =
        "GIMP Palette\nName: Huevora\n#\n"
        "255   0   0\tred\n  0 255   0\tlime\n  0   0 255\tblue\n";
    QTRY_COMPARE(ReadFile(path), row);
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo add row to palette"));
    // One cell on top, then both taken back, one step each.
    view->Cells[0][1]->AddAction->trigger();
    QTRY_COMPARE(ReadFile(path), row + "  0 255 255\taqua\n");
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo add to palette"));
    QVERIFY(TypeKeysAndWait({"ctrl+z"}));
    QTRY_COMPARE(ReadFile(path), row);
    QVERIFY(TypeKeysAndWait({"ctrl+z"}));
    QTRY_COMPARE(ReadFile(path), QByteArray("GIMP Palette\nName: Huevora\n#\n"));
    // The primary never moved.
    QCOMPARE(SliderCode(*form_), QStringLiteral("#FF0000"));
}

void HarmonyViewTest::theWheelChoiceIsKept()
{
    HarmonyView* view = OpenWithKeys();
    QVERIFY(view);
    view->Wheel->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), view->Wheel);
    QVERIFY(TypeKeysAndWait({"Down"}));
    QCOMPARE(view->Wheel->currentText(), QStringLiteral("HSL"));
    QVERIFY(view->WheelNote->text().contains(QStringLiteral("HSL")));
    // Red's HSL turns are the pure hues, 127.5 rounding to the even 128.
    QCOMPARE(RowCodes(*view, 0), (QStringList{"#FF0000", "#00FFFF"}));
    QCOMPARE(RowCodes(*view, 1), (QStringList{"#FF0000", "#00FF80", "#0080FF"}));
    QCOMPARE(RowCodes(*view, 4), (QStringList{"#FF0000", "#80FF00", "#00FFFF", "#8000FF"}));
    // The mixes do not turn on a wheel.
    QCOMPARE(RowCodes(*view, 6),
             (QStringList{"#FF0000", "#FF5E4D", "#FF8D7B", "#FFB5A7", "#FFDAD3"}));
    // Closed and opened again, the window keeps the wheel.
    // The window goes at the press: its release may reach no window of ours.
    TypeKeys({"Escape"});
    QTRY_VERIFY(!view->isVisible());
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(OpenWithKeys(), view);
    QCOMPARE(view->Wheel->currentText(), QStringLiteral("HSL"));
    QCOMPARE(RowCodes(*view, 3), (QStringList{"#FF0000", "#00FF00", "#0000FF"}));
}

void HarmonyViewTest::aBlendRowComesWithAGoodColourOnly()
{
    HarmonyView* view = OpenWithKeys();
    QVERIFY(view);
    view->BlendWith->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), view->BlendWith);
    // Typed as a user types it, surrounding blanks and all: a paste trims them.
    QVERIFY(TypeKeysAndWait({"space", "numbersign", "0", "0", "f", "f", "0", "0", "Return"}));
    QVERIFY(!view->RowLabels[HarmonyView::kBlendRow]->isHidden());
    // colorjs.io's blend of red and lime in Oklab, five steps.
    const QStringList five = RowCodes(*view, HarmonyView::kBlendRow);
    QCOMPARE(five.size(), 5);
    QCOMPARE(five.first(), QStringLiteral("#FF0000"));
    QCOMPARE(five.last(), QStringLiteral("#00FF00"));
    view->Steps->setValue(4);
    QCOMPARE(RowCodes(*view, HarmonyView::kBlendRow),
             (QStringList{"#FF0000", "#E58700", "#B3C700", "#00FF00"}));

    // A bad colour is shown as a paste shows it and leaves the last row.
    QString shown;
    ModalAnswer answer([&shown](QWidget* modal) { AnswerErrorBox(modal, shown); });
    view->BlendWith->selectAll();
    // The box opens at Return's press and may be answered before its
    // release arrives: the box itself shows the keys came.
    TypeKeys({"numbersign", "g", "g", "0", "0", "0", "0", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(answer.Count(), 1, 10000);
    QCOMPARE(shown, QStringLiteral("'$gg' is not a valid integer value."));
    QCOMPARE(RowCodes(*view, HarmonyView::kBlendRow),
             (QStringList{"#FF0000", "#E58700", "#B3C700", "#00FF00"}));
    QCOMPARE(SliderCode(*form_), QStringLiteral("#FF0000"));

    // An emptied field takes the row away. The closed box may have left
    // the X focus nowhere (no window manager gives it back): give the
    // window the keyboard again, as a click on it would.
    QVERIFY(ActivateToolWindow(view));
    view->BlendWith->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), view->BlendWith);
    view->BlendWith->selectAll();
    QVERIFY(TypeKeysAndWait({"BackSpace", "Return"}));
    QVERIFY(view->RowLabels[HarmonyView::kBlendRow]->isHidden());
    QVERIFY(view->RowColours(HarmonyView::kBlendRow).empty());
    QCOMPARE(answer.Count(), 1);
}

void HarmonyViewTest::aDoubleClickMakesACellThePrimary()
{
    HarmonyView* view = OpenWithKeys();
    QVERIFY(view);
    view->Wheel->setCurrentIndex(1);
    // Rectangle 2 of red on the HSL wheel: + 60 degrees, yellow. A real
    // double-click of the X pointer on its swatch.
    HarmonyCell* cell = view->Cells[5][1];
    QCOMPARE(CodeOf(cell->Colour()), QStringLiteral("#FFFF00"));
    const QPoint centre = cell->mapToGlobal(cell->rect().center());
    RunTool(QStringLiteral("xdotool"),
            {"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y()),
             "click", "--repeat", "2", "--delay", "80", "1"});
    QTRY_COMPARE(SliderCode(*form_), QStringLiteral("#FFFF00"));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo harmony color"));
}

void HarmonyViewTest::screenReadersReadNamesAndActions()
{
    HarmonyView* view = OpenWithKeys();
    QVERIFY(view);
    view->Wheel->setCurrentIndex(1);
    QCOMPARE(AccessibleName(view->Cells[3][0]), QStringLiteral("Triadic 1: #FF0000, red"));
    QCOMPARE(AccessibleName(view->Cells[3][1]), QStringLiteral("Triadic 2: #00FF00, lime"));
    QCOMPARE(AccessibleName(view->Cells[1][1]),
             QStringLiteral("Split complementary 2: #00FF80, near springgreen"));
    QCOMPARE(AccessibleActions(view->Cells[3][1]).mid(0, 3),
             (QStringList{"Copy color code", "Add to palette", "Make primary color"}));
    QCOMPARE(AccessibleName(view->RowLabels[3]), QStringLiteral("Triadic"));
    QVERIFY(AccessibleActions(view->RowLabels[3]).contains(QStringLiteral("Add row to palette")));
    // The action is the cell's own command: the primary moves, one step.
    QAccessible::queryAccessibleInterface(view->Cells[3][2])
        ->actionInterface()
        ->doAction(QStringLiteral("Make primary color"));
    QCOMPARE(SliderCode(*form_), QStringLiteral("#0000FF"));
    QCOMPARE(form_->ActionUndo->text(), QStringLiteral("Undo harmony color"));
}

void HarmonyViewTest::escClosesItAndUnticksTheItem()
{
    HarmonyView* view = OpenWithKeys();
    QVERIFY(view);
    // The window goes at the press: its release may reach no window of ours.
    TypeKeys({"Escape"});
    QTRY_VERIFY(!view->isVisible());
    QVERIFY(!form_->ActionShowHarmonies->isChecked());
}

QTEST_MAIN(HarmonyViewTest)
#include "tst_harmonyview.moc"
