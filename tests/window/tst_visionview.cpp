// "Show color vision": the window's cells against huevora-scheme --vision's
// output for the same colour and severity, before and after a change of
// either; its captions, its screen-reader names, and how it opens and
// closes.
#include "FormTestSupport.h"
#include "SchemeTool.h"

#include "VisionView.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace huevora;

namespace {

// The order is that of the table's rows: VerifyCellsAreTheTools pairs kOptions[i] with row i, so
// moving an entry alone would check a row against the wrong simulation.
const QStringList kOptions{"", "--vision=protanopia", "--vision=deuteranopia",
                           "--vision=tritanopia", "--vision=achromatopsia"};

// The six codes huevora-scheme prints for `code` with `option` (and the
// severity, where it applies).
QStringList ToolRow(const QString& code, const QString& option, int severity)
{
    QStringList arguments;
    if (!option.isEmpty()) {
        arguments << option;
        // At 100 the severity is left out, so full-strength rows are checked against the tool's
        // plain output. Achromatopsia never gets one, so its row must stay the same at every
        // severity.
        if (severity != 100 && option != QLatin1String("--vision=achromatopsia"))
            arguments << QStringLiteral("--severity=%1").arg(severity);
    }
    arguments << code;
    // Trimming keeps a line end out of the last code. Empty parts are kept by split, so a doubled
    // space adds an entry and fails the caller's size check.
    return QString::fromLatin1(SchemeToolOutput(arguments)).trimmed().split(QLatin1Char(' '));
}

// A failed QCOMPARE returns from this helper only; the calling test is marked as failed but goes
// on.
void VerifyCellsAreTheTools(const VisionView& view, const QString& code, int severity)
{
    const QTableWidget* table = view.Table;
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->columnCount(), 6);
    // The unsimulated codes are what the column headers must show, whichever row is being checked.
    const QStringList scheme = ToolRow(code, QString(), 100);
    for (int i = 0; i < 5; ++i) {
        const QStringList row = ToolRow(code, kOptions[i], severity);
        // Comes before row[j] is read: empty output splits into a single empty entry, and row[1]
        // would then be out of range.
        QCOMPARE(row.size(), 6);
        const QString caption = table->verticalHeaderItem(i)->text();
        for (int j = 0; j < 6; ++j) {
            const QTableWidgetItem* item = table->item(i, j);
            QCOMPARE(table->horizontalHeaderItem(j)->text(), scheme[j]);
            QCOMPARE(item->text(), row[j]);
            // QColor::name writes lower-case hex digits, so #425f98 has to become #425F98 to match
            // the tool.
            QCOMPARE(item->background().color().name(QColor::HexRgb).toUpper(), row[j]);
            // The caption is read from the row's header, so a severity change that renames the
            // header but leaves the cells' spoken text alone fails here.
            QCOMPARE(item->data(Qt::AccessibleTextRole).toString(),
                     caption + QStringLiteral(": ") + scheme[j] + QStringLiteral(" looks like ") +
                         row[j]);
        }
    }
}

QStringList Captions(const VisionView& view)
{
    QStringList captions;
    for (int i = 0; i < view.Table->rowCount(); ++i)
        captions << view.Table->verticalHeaderItem(i)->text();
    return captions;
}

}  // namespace

// Each test slot asks ShownForm for a window and opens the view itself where it needs one, so no
// slot relies on another having run.
class VisionViewTest : public QObject {
    Q_OBJECT
private slots:
    void nothingIsBuiltBeforeItIsShown();
    void cellsAreTheToolsBeforeAndAfterAChange();
    void theSeverityRenamesAndRefillsTheAnomalousRows();
    void aHandWorkedCell();
    // Qt Test pairs this with the next slot by name and runs that slot once for each data row;
    // rename both together.
    void aSeverityBetweenTheStepsGoesToTheNearest_data();
    void aSeverityBetweenTheStepsGoesToTheNearest();
    void closingItUnchecksTheCommand();
};

void VisionViewTest::nothingIsBuiltBeforeItIsShown()
{
    const auto form = ShownForm();
    QCOMPARE(form->ActionShowVision->text(), QStringLiteral("Show color vision"));
    QCOMPARE(form->ActionShowVision->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    QVERIFY(form->ActionShowVision->isCheckable());
    QVERIFY(!form->VisionView1);
    // Also catches a view that was built under the form but not stored in VisionView1.
    QVERIFY(!form->findChild<VisionView*>());
}

void VisionViewTest::cellsAreTheToolsBeforeAndAfterAChange()
{
    const auto form = ShownForm();
    form->SetPrimaryFromCode(QStringLiteral("#336699"));
    // The colour was set before the view existed, so its first fill has to come from the row as it
    // stands.
    form->ActionShowVision->trigger();
    VisionView* view = form->VisionView1;
    QVERIFY(view);
    QVERIFY(view->isVisible());
    QCOMPARE(view->windowTitle(), QStringLiteral("Huevora - Color vision"));
    QCOMPARE(Captions(*view),
             (QStringList{"Typical", "Protanopia", "Deuteranopia", "Tritanopia", "Achromatopsia"}));
    VerifyCellsAreTheTools(*view, QStringLiteral("#336699"), 100);
    // It follows the row, a promotion included.
    form->ActionPromote[3]->trigger();
    // The promoted colour isn't known in advance here, so the new code is read back from the form.
    VerifyCellsAreTheTools(*view, SliderCode(*form), 100);
}

void VisionViewTest::theSeverityRenamesAndRefillsTheAnomalousRows()
{
    const auto form = ShownForm();
    form->SetPrimaryFromCode(QStringLiteral("#C0FFEE"));
    form->ActionShowVision->trigger();
    VisionView* view = form->VisionView1;
    QCOMPARE(view->Severity->minimum(), 10);
    QCOMPARE(view->Severity->maximum(), 100);
    QCOMPARE(view->Severity->singleStep(), 10);
    QCOMPARE(view->Severity->value(), 100);
    view->Severity->setValue(60);
    // Only the three middle rows change their names and carry the percentage; the first and last
    // keep theirs.
    QCOMPARE(Captions(*view), (QStringList{"Typical", "Protanomaly 60%", "Deuteranomaly 60%",
                                           "Tritanomaly 60%", "Achromatopsia"}));
    VerifyCellsAreTheTools(*view, QStringLiteral("#C0FFEE"), 60);
    view->Severity->setValue(10);
    VerifyCellsAreTheTools(*view, QStringLiteral("#C0FFEE"), 10);
}

void VisionViewTest::aHandWorkedCell()
{
    // The worked example: #336699 to a deuteranope.
    const auto form = ShownForm();
    form->SetPrimaryFromCode(QStringLiteral("#336699"));
    form->ActionShowVision->trigger();
    // The expected code is a literal, not the tool's output, so a mistake shared by the window and
    // the tool would still show. Row 2 is deuteranopia, column 0 the primary.
    QCOMPARE(form->VisionView1->Table->item(2, 0)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Deuteranopia: #336699 looks like #425F98"));
    QCOMPARE(form->VisionView1->Table->item(0, 0)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Typical: #336699 looks like #336699"));
}

void VisionViewTest::aSeverityBetweenTheStepsGoesToTheNearest_data()
{
    QTest::addColumn<bool>("typed");  // else set through the accessible Value interface
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("step");
    // 55 lies halfway between 50 and 60 and must go up, while 54 goes down. 99 and 11 must land on
    // the two ends of the range, 100 and 10.
    QTest::newRow("typed 55") << true << 55 << 60;
    QTest::newRow("typed 54") << true << 54 << 50;
    QTest::newRow("typed 99") << true << 99 << 100;
    QTest::newRow("typed 11") << true << 11 << 10;
    QTest::newRow("accessible 55") << false << 55 << 60;
    QTest::newRow("accessible 14") << false << 14 << 10;
}

void VisionViewTest::aSeverityBetweenTheStepsGoesToTheNearest()
{
    QFETCH(bool, typed);
    QFETCH(int, given);
    QFETCH(int, step);
    const auto form = ShownForm();
    form->SetPrimaryFromCode(QStringLiteral("#C0FFEE"));
    form->ActionShowVision->trigger();
    VisionView* view = form->VisionView1;
    QSpinBox* box = view->Severity;
    if (typed) {
        // Only a widget in the active window can hold the focus, and activation may arrive later,
        // hence the waiting check below.
        view->activateWindow();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // Selects the old number so that the typed digits replace it instead of being added to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(given));
        // Leaving the box ends the edit, and the value is compared only after that; the next check
        // makes sure that Tab really moved the focus.
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
    } else {
        // No key is pressed and the box is never given the focus here, so the rounding can't
        // depend on leaving it.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible && accessible->valueInterface());
        accessible->valueInterface()->setCurrentValue(given);
    }
    QCOMPARE(box->value(), step);
    const QString percent = QStringLiteral(" %1%").arg(step);
    const QStringList anomalous{"Typical", "Protanomaly" + percent, "Deuteranomaly" + percent,
                                "Tritanomaly" + percent, "Achromatopsia"};
    const QStringList full{"Typical", "Protanopia", "Deuteranopia", "Tritanopia", "Achromatopsia"};
    // A value rounded to 100 counts as full severity: after typing 99 the row must read
    // "Protanopia", not "Protanomaly 100%".
    QCOMPARE(Captions(*view), step == 100 ? full : anomalous);
    VerifyCellsAreTheTools(*view, QStringLiteral("#C0FFEE"), step);
}

void VisionViewTest::closingItUnchecksTheCommand()
{
    const auto form = ShownForm();
    form->ActionShowVision->trigger();
    QVERIFY(form->ActionShowVision->isChecked());
    // Closed through the view itself, not the command, so the tick has to follow the window.
    form->VisionView1->close();
    QVERIFY(!form->ActionShowVision->isChecked());
    form->ActionShowVision->trigger();
    QVERIFY(form->VisionView1->isVisible());
    // Unticked, it hides; it closes with the main window.
    form->ActionShowVision->trigger();
    QVERIFY(!form->VisionView1->isVisible());
    // Shown again first, so that the last check proves the main window's closing hid it, not the
    // unticking before.
    form->ActionShowVision->trigger();
    form->close();
    QVERIFY(!form->VisionView1->isVisible());
}

QTEST_MAIN(VisionViewTest)
#include "tst_visionview.moc"
