/*
 * Fills a table with the form's six colours, one row for each kind of colour vision, each cell
 * painted as that vision sees the colour. A new row of colours from the form or a new severity
 * leads to the same full rewrite of headers and cells. The colours are kept in the window, so a
 * severity change can redraw without asking the form again.
 */
#include "VisionView.h"

#include "ColourTable.h"
#include "FormDoor.h"
#include "QtColor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace huevora {

namespace {

constexpr int kColors = 6;
// The order here is the row order of the table, and the size sets its row count, so an entry added
// here gets a row of its own.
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
    return BlackTextOn(ColorToRgb(background)) ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace

VisionView::VisionView(FormDoor& door)
    : ToolWindow(door, QStringLiteral("VisionView"), QStringLiteral("Huevora - Color vision"))
{
    Severity = new QSpinBox(this);
    Severity->setObjectName(QStringLiteral("Severity"));
    Severity->setAccessibleName(QStringLiteral("Severity"));
    Severity->setRange(10, kFullSeverity);
    Severity->setSingleStep(10);
    Severity->setSuffix(QStringLiteral("%"));
    Severity->setValue(kFullSeverity);
    // Only multiples of ten: typing 55 goes to the nearest step once the
    // typing ends (Enter, Tab or a click elsewhere), not digit by digit.
    Severity->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    Severity->setKeyboardTracking(false);
    auto* severityLabel = new QLabel(QStringLiteral("Severity"), this);
    severityLabel->setBuddy(Severity);

    Table = NewColourTable(this, int(kVisions.size()), kColors, QStringLiteral("VisionTable"),
                           QStringLiteral("Color vision"));

    auto* severityRow = new QHBoxLayout;
    severityRow->addWidget(severityLabel);
    severityRow->addWidget(Severity);
    severityRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(severityRow);
    layout->addWidget(Table);
    // Ties the window to the layout's size hint: it follows its contents and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only after the box has its start value and Table exists, because the handler ends
    // in Refill, which writes to Table. The lambda holds door by reference, so the form must
    // outlive this window.
    connect(Severity, &QSpinBox::valueChanged, this, [this, &door](int value) {
        // The box takes any whole number in range, typed or set through the
        // accessible Value interface; the simulation has matrices only for
        // the tens.
        const int step = std::clamp((value + 5) / 10 * 10, 10, kFullSeverity);
        // Halves round up: 54 gives 59 / 10 * 10 = 50, while 55 gives 60. The nested call then
        // arrives with 60, finds nothing to round and refills; the outer call returns, so the
        // table is filled once.
        if (step != value) {
            Severity->setValue(step);  // comes back here with the step
            return;
        }
        try {
            Refill();
        } catch (const std::exception& error) {
            door.ShowError(error);
        }
    });
    SetColors(door.RowColors());
    connect(&door, &FormDoor::rowChanged, this, &VisionView::SetColors);
    FitColourTable(*Table, {QStringLiteral("#WWWWWW")},
                   {QStringLiteral("Deuteranomaly 100%"), QStringLiteral("Achromatopsia")});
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
            // Starts from the stored colour, not from what the cell shows, so repeated severity
            // changes do not add up.
            const TColor seen = SimulateColourVision(color, vision, severity);
            const QString code = Code(seen);
            SetColourCell(*Table, i, j, code, TextOn(seen), ToQColor(seen),
                          caption + QStringLiteral(": ") + Code(color) +
                              QStringLiteral(" looks like ") + code);
        }
    }
}

}  // namespace huevora
