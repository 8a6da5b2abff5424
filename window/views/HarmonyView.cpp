/*
 * Shows rows of colours derived from the row's first colour, one to a harmony rule, plus a blend
 * toward a second colour once one is entered. The constructor makes the cells up front; Refill
 * only recolours, shows and hides them. A new primary, wheel, step count or blend colour leads to
 * Refill, though a new primary waits behind stale_ while the window is hidden. Menus, keys, double
 * clicks and screen readers trigger the same actions, whose handlers go through Run, which refuses
 * them while the door takes no commands and shows what they throw.
 */
#include "HarmonyView.h"

#include "ColorTransfer.h"
#include "FormDoor.h"
#include "PaletteKeeper.h"
#include "QtColor.h"
#include "Swatch.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace huevora {

namespace {

// These texts are also the names by which accessible actions are looked up, so two actions of one
// widget must not share a text.
const QString kCopyText = QStringLiteral("Copy color code");
const QString kAddText = QStringLiteral("Add to palette");
const QString kPrimaryText = QStringLiteral("Make primary color");
const QString kAddRowText = QStringLiteral("Add row to palette");

// The longest row: a blend of the most steps.
constexpr int kLongestRow = kMostBlendSteps;

// Rows below the number of rules are named after their rule; the row after them is the blend.
QString RowName(int row)
{
    const std::string_view name =
        row < int(kHarmonyRules.size()) ? HarmonyName(kHarmonyRules[std::size_t(row)]) : kBlendName;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Cells and row labels as a screen reader meets them: the name they were
// given, and their commands (the widget's actions) as accessible actions,
// each run through the same action as its menu item.
class CommandsAccessible : public QAccessibleWidget {
public:
    CommandsAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (const auto* cell = qobject_cast<const HarmonyCell*>(widget()))
                return cell->AccessibleText();
            if (const auto* label = qobject_cast<const HarmonyRowLabel*>(widget()))
                return label->text();
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        for (const QAction* action : widget()->actions())
            names.append(action->text());
        return names + QAccessibleWidget::actionNames();
    }

    // Commands of the widget itself are already named as the menu shows them; other names, such as
    // Qt's own, are left to the base class.
    QString localizedActionName(const QString& name) const override
    {
        return Find(name) ? name : QAccessibleWidget::localizedActionName(name);
    }

    void doAction(const QString& name) override
    {
        if (QAction* action = Find(name))
            action->trigger();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // Null when no action has that text, which the callers take as a name for the base class to
    // handle.
    QAction* Find(const QString& name) const
    {
        for (QAction* action : widget()->actions())
            if (action->text() == name)
                return action;
        return nullptr;
    }
};

QAccessibleInterface* HarmonyInterfaceFactory(const QString&, QObject* object)
{
    if (auto* cell = qobject_cast<HarmonyCell*>(object))
        return new CommandsAccessible(cell, QAccessible::Client);
    if (auto* label = qobject_cast<HarmonyRowLabel*>(object))
        return new CommandsAccessible(label, QAccessible::Button);
    return nullptr;
}

void InstallHarmonyAccessibles()
{
    // Before the first cell is built: Qt keeps the first interface it makes.
    static const bool installed = [] {
        QAccessible::installFactory(HarmonyInterfaceFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// The owner is both parent, which deletes the action, and holder: addAction is what brings it into
// the context menu and the accessible actions.
QAction* NewAction(const QString& text, QWidget* owner)
{
    auto* action = new QAction(text, owner);
    owner->addAction(action);
    return action;
}

}  // namespace

// ---------------------------------------------------------------------------
// HarmonyCell

HarmonyCell::HarmonyCell(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    CopyAction = NewAction(kCopyText, this);
    AddAction = NewAction(kAddText, this);
    PrimaryAction = NewAction(kPrimaryText, this);
}

void HarmonyCell::SetColour(TColor colour, const QString& rowName, int number)
{
    // The window refills on each change of the primary, and a cell that stays the same then costs
    // neither a repaint nor a screen reader event.
    if (colour == colour_ && rowName == rowName_ && number == number_)
        return;
    // All three are stored before the event goes out, as AccessibleText builds the name from them.
    colour_ = colour;
    rowName_ = rowName;
    number_ = number;
    update();
    // Named only when a screen reader listens: naming measures the colour
    // against every named colour, and the window follows the pick's ticks.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QString HarmonyCell::AccessibleText() const
{
    return rowName_ + QLatin1Char(' ') + QString::number(number_) + QStringLiteral(": ") +
           ColorDescription(colour_);
}

// Leaves 6 pixels on either side of the widest code. With a font 16 pixels high the hint is 32 +
// 16 + 8 = 56 high, which paintEvent divides between swatch and code.
QSize HarmonyCell::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(QStringLiteral("#WWWWWW")) + 12;
    return {width, 32 + metrics.height() + 8};
}

void HarmonyCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // In a cell 56 high with a 16 pixel font the swatch is 56 - 16 - 12 = 28 high, rows 4 to 31.
    // The code then starts at 31 + 3 = 34 and ends at row 49, clear of the focus rectangle.
    const QRect swatch(4, 4, width() - 8, height() - metrics.height() - 12);
    painter.fillRect(swatch, ToQColor(colour_));
    painter.setPen(palette().color(QPalette::WindowText));
    // An outline one pixel wide reaches one pixel beyond the rectangle's width and height, so both
    // are reduced by one to keep it on the swatch.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    const QRect text(0, swatch.bottom() + 3, width(), metrics.height());
    painter.drawText(text, Qt::AlignCenter, ColorCode(colour_));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void HarmonyCell::keyPressEvent(QKeyEvent* event)
{
    // The arrows are sent on as steps in rows and columns, since a cell does not know its
    // neighbours; MoveFocus finds them. Other keys go to the base class, which passes them on to
    // the parent.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: PrimaryAction->trigger(); return;
    case Qt::Key_Left: emit moveFocus(this, 0, -1); return;
    case Qt::Key_Right: emit moveFocus(this, 0, 1); return;
    case Qt::Key_Up: emit moveFocus(this, -1, 0); return;
    case Qt::Key_Down: emit moveFocus(this, 1, 0); return;
    default: QWidget::keyPressEvent(event);
    }
}

void HarmonyCell::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PrimaryAction->trigger();
}

// ---------------------------------------------------------------------------
// HarmonyRowLabel

HarmonyRowLabel::HarmonyRowLabel(const QString& name, QWidget* parent) : QToolButton(parent)
{
    setText(name);
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setPopupMode(QToolButton::InstantPopup);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    AddRowAction = NewAction(kAddRowText, this);
    auto* menu = new QMenu(this);
    // The button's menu and its context menu hold the same action, so disabling it once greys
    // both.
    menu->addAction(AddRowAction);
    setMenu(menu);
}

// ---------------------------------------------------------------------------
// HarmonyView

template <typename Command>
void HarmonyView::Run(Command command)
{
    // Asked at the moment of the command, not only through the greyed actions: ReadBlendColour
    // comes here without an action.
    if (!door_.TakesCommands())
        return;
    try {
        command();
    } catch (const std::exception& error) {
        door_.ShowError(error);
    }
}

HarmonyView::HarmonyView(FormDoor& door, PaletteKeeper& palette)
    : ToolWindow(door, QStringLiteral("HarmonyView"), QStringLiteral("Huevora - Harmonies")),
      door_(door),
      palette_(palette)
{
    // Has to precede the loop that makes the labels and cells.
    InstallHarmonyAccessibles();

    Wheel = new QComboBox(this);
    Wheel->setObjectName(QStringLiteral("Wheel"));
    Wheel->setAccessibleName(QStringLiteral("Wheel"));
    // ChosenWheel reads the choice by position, so these two items must keep their order.
    Wheel->addItem(QStringLiteral("OKLCH"));
    Wheel->addItem(QStringLiteral("HSL"));
    auto* wheelLabel = new QLabel(QStringLiteral("Wheel"), this);
    wheelLabel->setBuddy(Wheel);

    BlendWith = new QLineEdit(this);
    BlendWith->setObjectName(QStringLiteral("BlendWith"));
    BlendWith->setAccessibleName(QStringLiteral("Blend with"));
    BlendWith->setMaxLength(int(kTypedCodeMaxLength));
    BlendWith->setPlaceholderText(QStringLiteral("#RRGGBB"));
    auto* blendLabel = new QLabel(QStringLiteral("Blend with"), this);
    blendLabel->setBuddy(BlendWith);

    Steps = new QSpinBox(this);
    Steps->setObjectName(QStringLiteral("Steps"));
    Steps->setAccessibleName(QStringLiteral("Steps"));
    Steps->setRange(kFewestBlendSteps, kMostBlendSteps);
    Steps->setValue(kDefaultBlendSteps);
    auto* stepsLabel = new QLabel(QStringLiteral("Steps"), this);
    stepsLabel->setBuddy(Steps);

    WheelNote = new QLabel(this);
    WheelNote->setObjectName(QStringLiteral("WheelNote"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(wheelLabel);
    controls->addWidget(Wheel);
    controls->addSpacing(16);
    controls->addWidget(blendLabel);
    controls->addWidget(BlendWith);
    controls->addWidget(stepsLabel);
    controls->addWidget(Steps);
    controls->addStretch(1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    for (int row = 0; row < kRows; ++row) {
        auto* label = new HarmonyRowLabel(RowName(row), this);
        label->setObjectName(QStringLiteral("RowLabel%1").arg(row + 1));
        RowLabels[std::size_t(row)] = label;
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        connect(label->AddRowAction, &QAction::triggered, this, [this, row] {
            AddToPalette(RowColours(row), QStringLiteral("add row to palette"));
        });
        // A rule's row gets as many cells as the rule gives colours, counted on colour 0 as a
        // sample. The blend row gets enough for the most steps, and Refill hides those not in use.
        const int cells = row == kBlendRow
                              ? kLongestRow
                              : int(HarmonyColors(0, kHarmonyRules[std::size_t(row)]).size());
        for (int k = 0; k < cells; ++k) {
            auto* cell = new HarmonyCell(this);
            cell->setObjectName(QStringLiteral("Cell%1_%2").arg(row + 1).arg(k + 1));
            Cells[std::size_t(row)].push_back(cell);
            grid->addWidget(cell, row, k + 1);
            connect(cell, &HarmonyCell::moveFocus, this, &HarmonyView::MoveFocus);
            // The handlers hold the cell, not its colour, and so act on the colour it shows when
            // triggered.
            connect(cell->PrimaryAction, &QAction::triggered, this,
                    [this, cell] { MakePrimary(cell->Colour()); });
            connect(cell->CopyAction, &QAction::triggered, this, [this, cell] {
                Run([cell] { CopyColorText(ColorCode(cell->Colour()), cell->Colour()); });
            });
            connect(cell->AddAction, &QAction::triggered, this, [this, cell] {
                AddToPalette({cell->Colour()}, QStringLiteral("add to palette"));
            });
        }
    }
    // Column 0 holds the labels and the cells reach column kLongestRow at most; the empty column
    // after them takes the spare width, which keeps the cells together at the left.
    grid->setColumnStretch(kLongestRow + 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(grid);
    layout->addWidget(WheelNote);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The commands are greyed with the main window's: none runs while a
    // modal box is open or a pick holds the mouse.
    connect(&door, &FormDoor::commandsTakenChanged, this, [this](bool taken) {
        // findChildren goes down the whole tree, so it reaches the actions that belong to the
        // cells and labels.
        for (QAction* action : findChildren<QAction*>())
            action->setEnabled(taken);
    });
    // Connected after the items, range and first value are set, so that building the controls does
    // not refill cells.
    connect(Wheel, &QComboBox::currentIndexChanged, this, [this] { Refill(); });
    connect(Steps, &QSpinBox::valueChanged, this, [this] { Refill(); });
    connect(BlendWith, &QLineEdit::editingFinished, this, &HarmonyView::ReadBlendColour);
    connect(&door, &FormDoor::rowChanged, this,
            [this](const std::array<TColor, 6>& colors) { SetPrimary(colors[0]); });
    // The window is not on screen yet, so this only stores the colour and marks it stale;
    // showEvent does the first fill.
    SetPrimary(door.RowColors()[0]);
}

HueWheel HarmonyView::ChosenWheel() const
{
    return Wheel->currentIndex() == 1 ? HueWheel::Hsl : HueWheel::Oklch;
}

void HarmonyView::SetPrimary(TColor primary)
{
    primary_ = primary;
    // A hidden window pays for a change of colour with this flag alone, however many changes come
    // before it is shown again.
    stale_ = true;
    if (isVisible())
        Refill();
}

void HarmonyView::showEvent(QShowEvent* event)
{
    // Filled before the base class handles the event, so the window does not appear with old
    // colours.
    if (stale_)
        Refill();
    ToolWindow::showEvent(event);
}

void HarmonyView::Refill()
{
    stale_ = false;
    const HueWheel wheel = ChosenWheel();
    const auto fill = [this](int row, const ColourRow& colours) {
        const QString name = RowName(row);
        const std::vector<HarmonyCell*>& cells = Cells[std::size_t(row)];
        // Shown cells are always the first ones of a row: 5 colours for 9 cells show cells 0 to 4
        // and hide 5 to 8. MoveFocus relies on this. A hidden cell keeps its old colour, so code
        // that gathers colours must skip it.
        for (std::size_t k = 0; k < cells.size(); ++k) {
            const bool shown = k < colours.size();
            if (shown)
                cells[k]->SetColour(colours[k], name, int(k + 1));
            cells[k]->setVisible(shown);
        }
    };
    for (int row = 0; row < int(kHarmonyRules.size()); ++row)
        fill(row, HarmonyColors(primary_, kHarmonyRules[std::size_t(row)], wheel));
    const bool blend = blendWith_.has_value();
    RowLabels[kBlendRow]->setVisible(blend);
    if (blend) {
        fill(kBlendRow, BlendColors(primary_, *blendWith_, Steps->value()));
    } else {
        // Without a second colour the cells need hiding one by one, because RowColours judges the
        // row by them and not by its label.
        for (HarmonyCell* cell : Cells[kBlendRow])
            cell->setVisible(false);
    }
    WheelNote->setText(wheel == HueWheel::Oklch
                           ? QStringLiteral("Complementary to Rectangle turn the hue on the OKLCH "
                                            "wheel (lightness and chroma held); Tints, Shades, "
                                            "Tones and Blend mix in Oklab.")
                           : QStringLiteral("Complementary to Rectangle turn the hue on the HSL "
                                            "wheel (saturation and lightness held); Tints, "
                                            "Shades, Tones and Blend mix in Oklab."));
}

// Asks isHidden rather than isVisible: a cell counts as not visible whenever its window is hidden,
// while isHidden tells only whether Refill hid the cell itself. An empty result means the row is
// not in use.
std::vector<TColor> HarmonyView::RowColours(int row) const
{
    std::vector<TColor> colours;
    for (const HarmonyCell* cell : Cells[std::size_t(row)])
        if (!cell->isHidden())
            colours.push_back(cell->Colour());
    return colours;
}

void HarmonyView::ReadBlendColour()
{
    Run([this] {
        // Read as a paste reads it: any CSS colour, with the paste's
        // complaint for a bad one, which leaves the last good row.
        std::optional<CssReadResult> read = ReadPastedColor(BlendWith->text());
        if (!read) {
            // No colour read takes the blend row away at the Refill below.
            blendWith_.reset();
        } else {
            if (read->error)
                throw std::move(*read->error);
            blendWith_ = read->color;
        }
        Refill();
    });
}

void HarmonyView::MoveFocus(HarmonyCell* from, int rows, int columns)
{
    for (int row = 0; row < kRows; ++row) {
        const std::vector<HarmonyCell*>& cells = Cells[std::size_t(row)];
        const auto at = std::find(cells.begin(), cells.end(), from);
        if (at == cells.end())
            continue;
        // The position in the cell's own row plus the step; it may be -1 or past the end until it
        // is clamped below.
        int column = int(at - cells.begin()) + columns;
        int target = row + rows;
        // Up and down skip a hidden blend row and stop at the ends.
        if (target < 0 || target >= kRows || RowColours(target).empty())
            return;
        // The length counts shown cells only, so focus cannot land on a hidden one. Going from
        // column 5 to a row of 3 ends at column 2, and Left from column 0 gives -1, which becomes
        // 0 and stays put.
        const int length = int(RowColours(target).size());
        column = std::clamp(column, 0, length - 1);
        Cells[std::size_t(target)][std::size_t(column)]->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void HarmonyView::AddToPalette(const std::vector<TColor>& colours, const QString& step)
{
    // Capturing by reference is sound because Run calls the command before it returns and does not
    // keep it.
    Run([this, &colours, &step] { palette_.AddColours(colours, step); });
}

void HarmonyView::MakePrimary(TColor colour)
{
    // Leaves primary_ alone: this window takes its primary from the door's rowChanged, so it
    // follows the row and does not run ahead of it.
    Run([this, colour] { door_.SetPrimary(ColorToRgb(colour), QStringLiteral("harmony color")); });
}

}  // namespace huevora
