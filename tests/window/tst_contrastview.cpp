// "Show contrast": the contrast window's 36 cells against huevora-scheme
// --contrast (another process) and WCAG's arithmetic, as the colours change,
// and the window's life beside the main window.
#include "FormTestSupport.h"
#include "SchemeTool.h"
#include "SolidScreen.h"

#include "ContrastView.h"
#include "ScreenPixel.h"
#include "Swatch.h"
#include "UColorPicker.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace huevora;

namespace {

struct ToolTable {
    QStringList codes;         // the row, left to right
    QList<QStringList> cells;  // [i][j]: "4.54 AA", "1.00"
};

// huevora-scheme --contrast CODE: a line of the six codes, a header line,
// then per row its code and six ratios, each followed by its mark if any.
ToolTable ContrastOfTool(const QString& code)
{
    ToolTable table;
    const QList<QByteArray> lines =
        SchemeToolOutput({QStringLiteral("--contrast"), QStringLiteral("--color=never"), code})
            .split('\n');
    if (lines.size() < 8)
        return table;
    for (int i = 0; i < 6; ++i) {
        const QStringList words =
            QString::fromLatin1(lines[i + 2]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            return table;
        table.codes << words.first();
        QStringList row;
        for (const QString& word : words.mid(1)) {
            if (word.startsWith(QLatin1Char('A')))
                row.last() += QLatin1Char(' ') + word;
            else
                row << word;
        }
        table.cells << row;
    }
    return table;
}

QColor ColorOfCode(const QString& code)
{
    return QColor(code);
}

// Relative luminance and contrast ratio straight from the WCAG 2 definition,
// in long double: the cells are held to the arithmetic itself rather than to
// the library's routine, which the window and the tool share.
long double WcagLuminance(const QColor& colour)
{
    const auto linear = [](int channel) {
        const long double c = channel / 255.0L;
        return c <= 0.03928L ? c / 12.92L : std::pow((c + 0.055L) / 1.055L, 2.4L);
    };
    return 0.2126L * linear(colour.red()) + 0.7152L * linear(colour.green()) +
           0.0722L * linear(colour.blue());
}

long double WcagRatio(const QColor& a, const QColor& b)
{
    const long double la = WcagLuminance(a);
    const long double lb = WcagLuminance(b);
    return (std::max(la, lb) + 0.05L) / (std::min(la, lb) + 0.05L);
}

// A cell's text shows `ratio` to two decimals and, after a blank, the level
// the ratio reaches: "AAA" from 7, "AA" from 4.5, none below. A ratio within
// a hair of a threshold may fall on either side by the way it is computed,
// so its mark is not judged here (the tool's bytes judge it).
void VerifyCellShows(const QString& text, long double ratio)
{
    const QStringList words = text.split(QLatin1Char(' '));
    QVERIFY2(words.size() <= 2, qPrintable(text));
    bool number = false;
    const double shown = words[0].toDouble(&number);
    QVERIFY2(number && words[0] == QString::number(shown, 'f', 2), qPrintable(text));
    constexpr long double kHair = 1e-9L;
    QVERIFY2(
        std::fabs(shown - ratio) <= 0.005L + kHair,
        qPrintable(QStringLiteral("%1 for a ratio of %2").arg(text).arg(double(ratio), 0, 'f', 6)));
    if (std::fabs(ratio - 7) > kHair && std::fabs(ratio - 4.5L) > kHair) {
        const QString level = ratio > 7      ? QStringLiteral("AAA")
                              : ratio > 4.5L ? QStringLiteral("AA")
                                             : QString();
        QCOMPARE(words.value(1), level);
    }
}

QString CellName(QTableWidget* table, int row, int column)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(table);
    if (!iface || !iface->tableInterface())
        return QStringLiteral("no accessible table");
    QAccessibleInterface* cell = iface->tableInterface()->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("no cell");
}

// The contrast window shows the row of `code` in full: headers, texts,
// colours and what a screen reader hears, cell by cell.
void VerifyShowsRowOf(const TForm1& form, const QString& code)
{
    const ToolTable tool = ContrastOfTool(code);
    QCOMPARE(tool.codes.size(), 6);
    QCOMPARE(LabelCodes(form), tool.codes);
    QVERIFY(form.ContrastView1);
    QTableWidget* table = form.ContrastView1->Table;
    QCOMPARE(table->rowCount(), 6);
    QCOMPARE(table->columnCount(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(table->verticalHeaderItem(i)->text(), tool.codes[i]);
        QCOMPARE(table->horizontalHeaderItem(i)->text(), tool.codes[i]);
        QCOMPARE(tool.cells[i].size(), 6);
        for (int j = 0; j < 6; ++j) {
            const QTableWidgetItem* item = table->item(i, j);
            const QString text = tool.cells[i][j];
            QCOMPARE(item->text(), text);
            VerifyCellShows(item->text(),
                            WcagRatio(ColorOfCode(tool.codes[i]), ColorOfCode(tool.codes[j])));
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(item->foreground().color(), ColorOfCode(tool.codes[i]));
            QCOMPARE(item->background().color(), ColorOfCode(tool.codes[j]));
            QCOMPARE(CellName(table, i, j), tool.codes[i] + QStringLiteral(" on ") + tool.codes[j] +
                                                QStringLiteral(": ") + text);
        }
    }
}

}  // namespace

class ContrastViewTest : public QObject {
    Q_OBJECT
private slots:
    void cellText_data();
    void cellText();

    void nothingIsBuiltBeforeItIsShown();
    void cellsFollowTheColours_data();
    void cellsFollowTheColours();
    void closingItUnchecksTheCommand();
    void uncheckingHidesIt();
    void itFollowsThePickMode();
};

void ContrastViewTest::cellText_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("text");
    QTest::newRow("black on white") << "#000000"
                                    << "#FFFFFF"
                                    << "21.00 AAA";
    QTest::newRow("AA, not AAA") << "#767676"
                                 << "#FFFFFF"
                                 << "4.54 AA";
    // 4.49996: shown as 4.50, yet below AA, so no mark.
    QTest::newRow("just below AA") << "#A06866"
                                   << "#FFFFFF"
                                   << "4.50";
    QTest::newRow("a colour on itself") << "#336699"
                                        << "#336699"
                                        << "1.00";
}

void ContrastViewTest::cellText()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, text);
    QCOMPARE(
        ContrastCellText(ContrastRatio(HtmlToRgb(a.toStdString()), HtmlToRgb(b.toStdString()))),
        text);
}

void ContrastViewTest::nothingIsBuiltBeforeItIsShown()
{
    const auto form = ShownForm();
    form->TrackBarRed->setValue(200);
    QVERIFY(!form->ContrastView1);
    QVERIFY(!form->ActionShowContrast->isChecked());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(window->windowTitle() != QStringLiteral("Huevora - Contrast"));
}

void ContrastViewTest::cellsFollowTheColours_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    // Red's row holds black and white: AAA and AA marks, and pairs without.
    QTest::newRow("red, then steel") << "#FF0000"
                                     << "#336699";
    QTest::newRow("grey, then white") << "#808080"
                                      << "#FFFFFF";
}

void ContrastViewTest::cellsFollowTheColours()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    const auto form = ShownForm();
    form->SetPrimaryFromCode(first);
    form->ActionShowContrast->trigger();
    QVERIFY(form->ActionShowContrast->isChecked());
    QVERIFY(form->ContrastView1);
    QVERIFY(QTest::qWaitForWindowExposed(form->ContrastView1));
    QCOMPARE(form->ContrastView1->windowTitle(), QStringLiteral("Huevora - Contrast"));
    QVERIFY(form->ContrastView1->isWindow());
    QVERIFY(!form->ContrastView1->isModal());
    // The whole grid is in view: no column or row cut off at the edge.
    QTableWidget* table = form->ContrastView1->Table;
    QVERIFY(table->columnViewportPosition(5) + table->columnWidth(5) <= table->viewport()->width());
    QVERIFY(table->rowViewportPosition(5) + table->rowHeight(5) <= table->viewport()->height());
    VerifyShowsRowOf(*form, first);
    if (QTest::currentTestFailed())
        return;

    form->SetPrimaryFromCode(then);
    VerifyShowsRowOf(*form, then);
}

void ContrastViewTest::closingItUnchecksTheCommand()
{
    const auto form = ShownForm();
    form->ActionShowContrast->trigger();
    ContrastView* view = form->ContrastView1;
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));

    QVERIFY(view->close());
    QVERIFY(!view->isVisible());
    QVERIFY(!form->ActionShowContrast->isChecked());

    // Shown again: the same window, and it caught up with what changed
    // while it was closed.
    form->SetPrimaryFromCode(QStringLiteral("#336699"));
    form->ActionShowContrast->trigger();
    QVERIFY(form->ActionShowContrast->isChecked());
    QCOMPARE(form->ContrastView1, view);
    QVERIFY(view->isVisible());
    VerifyShowsRowOf(*form, QStringLiteral("#336699"));
}

void ContrastViewTest::uncheckingHidesIt()
{
    const auto form = ShownForm();
    form->ActionShowContrast->trigger();
    QVERIFY(form->ContrastView1 && form->ContrastView1->isVisible());
    form->ActionShowContrast->trigger();
    QVERIFY(!form->ActionShowContrast->isChecked());
    QVERIFY(!form->ContrastView1->isVisible());
    QVERIFY(form->isVisible());
}

// While the pick mode follows the pointer, the contrast window follows the
// colours it picks up.
void ContrastViewTest::itFollowsThePickMode()
{
    const auto form = ShownForm();
    form->ActionShowContrast->trigger();
    QVERIFY(form->ContrastView1);
    form->FScreenDC = std::make_unique<SolidScreen>(qRgb(0x33, 0x66, 0x99));
    form->Button2Click();
    QVERIFY(form->IsPicking());
    form->Timer2Timer();
    QVERIFY(form->IsPicking());
    VerifyShowsRowOf(*form, QStringLiteral("#336699"));
    form->FormClose();
}

QTEST_MAIN(ContrastViewTest)
#include "tst_contrastview.moc"
