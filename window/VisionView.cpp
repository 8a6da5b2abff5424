/*
 * Fills a grid with the simulated look of the form's six colours, one column for each colour and
 * one row for each kind of vision. The constructor creates the cells and header items once; Refill
 * afterwards only rewrites their texts and colours. Two events lead to Refill: the form's
 * rowChanged signal, through SetColors, which stores the new colours, and a new severity, which
 * reuses the stored ones. FitTable measures the filled table and fixes its size at the end of
 * construction.
 */
#include "VisionView.h"

#include "QtColor.h"
#include "UColorPicker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace huevora {

namespace {

constexpr int kColors = 6;
// The order here is the order of the table's rows: Refill takes the vision for row i from element
// i, and the constructor takes the row count from the size.
constexpr std::array<ColourVision, 5> kVisions{ColourVision::Typical, ColourVision::Protan,
                                               ColourVision::Deutan, ColourVision::Tritan,
                                               ColourVision::Achromatopsia};

QString Code(TColor color)
{
    return QString::fromStdString(ColorToHtml(color));
}

// Black or white, whichever stands out more on `background`.
QColor TextOn(TColor background)
{
    // The second arguments below are the luminances of black, 0, and of white, 1; on a tie black
    // wins.
    const double luminance = RelativeLuminance(ColorToRgb(background));
    return ContrastRatioOfLuminances(luminance, 0.0) >= ContrastRatioOfLuminances(luminance, 1.0)
               ? QColor(Qt::black)
               : QColor(Qt::white);
}

}  // namespace

VisionView::VisionView(TForm1& form)
    : ToolWindow(form, QStringLiteral("VisionView"), QStringLiteral("Huevora - Color vision"))
{
    Severity = new QSpinBox(this);
    Severity->setObjectName(QStringLiteral("Severity"));
    Severity->setAccessibleName(QStringLiteral("Severity"));
    Severity->setRange(10, kFullSeverity);
    Severity->setSingleStep(10);
    Severity->setSuffix(QStringLiteral("%"));
    // Set before the signal is connected, since Refill would find no table yet.
    Severity->setValue(kFullSeverity);
    // Only multiples of ten: typing 55 goes to the nearest step.
    Severity->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    auto* severityLabel = new QLabel(QStringLiteral("Severity"), this);
    severityLabel->setBuddy(Severity);

    Table = new QTableWidget(int(kVisions.size()), kColors, this);
    Table->setObjectName(QStringLiteral("VisionTable"));
    Table->setAccessibleName(QStringLiteral("Color vision"));
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    // FitTable makes the table exactly as large as its content, so nothing is left to scroll.
    Table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int i = 0; i < Table->rowCount(); ++i) {
        // Refill calls setText on these items without a null check, so each header section and
        // cell needs its item before the first fill.
        Table->setVerticalHeaderItem(i, new QTableWidgetItem);
        for (int j = 0; j < kColors; ++j) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            Table->setItem(i, j, item);
        }
    }
    for (int j = 0; j < kColors; ++j)
        Table->setHorizontalHeaderItem(j, new QTableWidgetItem);

    auto* severityRow = new QHBoxLayout;
    severityRow->addWidget(severityLabel);
    severityRow->addWidget(Severity);
    severityRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(severityRow);
    layout->addWidget(Table);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Severity, &QSpinBox::valueChanged, this, [this] { Refill(); });
    // rowChanged reports only later changes, so the colours of the moment are fetched once here.
    SetColors(form.RowColors());
    connect(&form, &TForm1::rowChanged, this, &VisionView::SetColors);
    // Comes after the first fill because the row heights are measured from the texts in the cells.
    FitTable();
}

void VisionView::SetColors(const std::array<TColor, 6>& colors)
{
    colors_ = colors;
    Refill();
}

void VisionView::Refill()
{
    const int severity = Severity->value();
    for (int j = 0; j < kColors; ++j)
        Table->horizontalHeaderItem(j)->setText(Code(colors_[std::size_t(j)]));
    for (int i = 0; i < Table->rowCount(); ++i) {
        const ColourVision vision = kVisions[std::size_t(i)];
        const QString caption = QString::fromStdString(ColourVisionCaption(vision, severity));
        Table->verticalHeaderItem(i)->setText(caption);
        for (int j = 0; j < kColors; ++j) {
            const TColor color = colors_[std::size_t(j)];
            const TColor seen = SimulateColourVision(color, vision, severity);
            QTableWidgetItem* item = Table->item(i, j);
            item->setText(Code(seen));
            item->setBackground(ToQColor(seen));
            // Chosen against the simulated colour, which is the cell's background, not against the
            // original.
            item->setForeground(TextOn(seen));
            item->setData(Qt::AccessibleTextRole, caption + QStringLiteral(": ") + Code(color) +
                                                      QStringLiteral(" looks like ") + Code(seen));
        }
    }
}

// The whole grid in view and sized once for the widest caption and code, so
// the window does not twitch as colours or the severity change.
void VisionView::FitTable()
{
    const QFontMetrics metrics = Table->fontMetrics();
    // A code such as #336699 has seven characters; W is wider than a hex digit in usual fonts, so
    // the codes fit.
    const int column = metrics.horizontalAdvance(QStringLiteral("#WWWWWW")) +
                       2 * metrics.averageCharWidth() + 8;
    for (int j = 0; j < kColors; ++j)
        Table->setColumnWidth(j, column);
    Table->resizeRowsToContents();
    int headerWidth = 0;
    for (const char* widest : {"Deuteranomaly 100%", "Achromatopsia"})
        headerWidth = std::max(headerWidth, metrics.horizontalAdvance(QLatin1String(widest)));
    headerWidth += 2 * metrics.averageCharWidth();
    Table->verticalHeader()->setFixedWidth(headerWidth);
    const int frame = 2 * Table->frameWidth();
    int width = frame + headerWidth;
    for (int j = 0; j < kColors; ++j)
        width += Table->columnWidth(j);
    const int headerHeight = Table->horizontalHeader()->sizeHint().height();
    Table->horizontalHeader()->setFixedHeight(headerHeight);
    int height = frame + headerHeight;
    for (int i = 0; i < Table->rowCount(); ++i)
        height += Table->rowHeight(i);
    // Both scroll bars are off, so a size short of these sums would cut off cells with no way to
    // reach them.
    Table->setFixedSize(width, height);
}

}  // namespace huevora
