// A long seeded run of random user events on the real main window: sliders
// and their keys, every mouse button on the swatches and labels, the random
// colour, typed codes through the real input box, the About box, the web
// site and the export. After every event the window must show one
// consistent state, the one a small model of the user's actions predicts,
// with no dialog left open.
//
// HUEVORA_RANDOM_SEED=<n> replays a run (the seed is printed at the start
// and in every failure); HUEVORA_RANDOM_EVENTS=<n> sets its length.
//
// The parts: Dice.h (randomness), UserModel.* (the oracle), RandomEvents.cpp
// (the events and their table), this file (the run and its checks).
#include "RandomRun.h"
#include "exact_hsv.h"

#include "Swatch.h"
#include "UColorPicker.h"

#include <QClipboard>
#include <QColor>
#include <QDateTime>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <array>
#include <deque>

using namespace huevora;
using namespace randomrun;

namespace {

// QTest warns about a release outside the window, which this run does on
// purpose, and the offscreen platform about what it cannot do for a menu;
// everything else goes through.
QtMessageHandler gPreviousHandler = nullptr;

void QuietExpectedWarnings(QtMsgType type, const QMessageLogContext& context,
                           const QString& message)
{
    if (type == QtWarningMsg &&
        (message.contains(QStringLiteral("occurs outside target window")) ||
         message.startsWith(QStringLiteral("This plugin does not support"))))
        return;
    gPreviousHandler(type, context, message);
}

}  // namespace

void RandomRunTest::initTestCase()
{
    gPreviousHandler = qInstallMessageHandler(QuietExpectedWarnings);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls_, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls_, "open");
    QVERIFY(exportDir_.isValid());
}

void RandomRunTest::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    qInstallMessageHandler(gPreviousHandler);
}

// ---------------------------------------------------------------------------

QString RandomRunTest::CheckInvariants()
{
    QStringList problems;
    const std::array<int, 3> sliders{form_->TrackBarRed->value(), form_->TrackBarGreen->value(),
                                     form_->TrackBarBlue->value()};
    if (sliders != model_.Rgb)
        problems << QStringLiteral("sliders (%1, %2, %3), expected (%4, %5, %6)")
                        .arg(sliders[0])
                        .arg(sliders[1])
                        .arg(sliders[2])
                        .arg(model_.Rgb[0])
                        .arg(model_.Rgb[1])
                        .arg(model_.Rgb[2]);

    // The screen against the sliders themselves.
    const TColor primary = Packed(sliders[0], sliders[1], sliders[2]);
    const TRGBColor rgb{double(sliders[0]), double(sliders[1]), double(sliders[2])};
    if (!(form_->FRGB == rgb))
        problems << QStringLiteral("FRGB (%1, %2, %3) is not the sliders")
                        .arg(form_->FRGB.R)
                        .arg(form_->FRGB.G)
                        .arg(form_->FRGB.B);
    if (form_->PrimaryColor->color() != primary)
        problems << QStringLiteral("PrimaryColor shows %1, the sliders %2")
                        .arg(Describe(form_->PrimaryColor->color()), Describe(primary));
    const auto shapes = form_->Shapes();
    const auto labels = form_->Labels();
    if (shapes[0]->color() != primary)
        problems << QStringLiteral("Shape1 shows %1, the sliders %2")
                        .arg(Describe(shapes[0]->color()), Describe(primary));
    // What the model expects of swatches 2 to 6.
    std::array<TColor, 5> row{};
    for (std::size_t k = 0; k < 5; ++k)
        row[k] = model_.Swatch(int(k) + 1);
    for (std::size_t k = 0; k < 6; ++k) {
        const TColor shown = shapes[k]->color();
        if (k > 0 && shown != row[k - 1])
            problems << QStringLiteral("Shape%1 shows %2, expected %3")
                            .arg(k + 1)
                            .arg(Describe(shown), Describe(row[k - 1]));
        if (labels[k]->text() != CodeOf(shown))
            problems << QStringLiteral("Label%1 reads %2 under %3")
                            .arg(k + 1)
                            .arg(Shown(labels[k]->text()), CodeOf(shown));
    }
    // The HSV the row was worked out from, against one worked out here in
    // exact arithmetic from the code the first label shows.
    const QColor shownPrimary(labels[0]->text());
    if (model_.Changed && shownPrimary.isValid()) {
        const THSVColor hsv =
            test::ExactHsv(shownPrimary.red(), shownPrimary.green(), shownPrimary.blue());
        if (!(form_->FHSV == hsv))
            problems << QStringLiteral("FHSV (%1, %2, %3) is not (%4, %5, %6), the HSV of %7")
                            .arg(form_->FHSV.H)
                            .arg(form_->FHSV.S)
                            .arg(form_->FHSV.V)
                            .arg(hsv.H)
                            .arg(hsv.S)
                            .arg(hsv.V)
                            .arg(labels[0]->text());
    }

    // Nothing left open.
    if (QWidget* modal = QApplication::activeModalWidget())
        problems << QStringLiteral("a modal %1 \"%2\" is open")
                        .arg(QString::fromLatin1(modal->metaObject()->className()),
                             modal->windowTitle());
    if (QWidget* popup = QApplication::activePopupWidget())
        problems << QStringLiteral("a popup %1 is open")
                        .arg(QString::fromLatin1(popup->metaObject()->className()));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // A hint that comes up while the pointer rests is no dialog.
        if (top->isVisible() && top != form_.get() && top->windowType() != Qt::ToolTip)
            problems << QStringLiteral("a window %1 \"%2\" is visible")
                            .arg(QString::fromLatin1(top->metaObject()->className()),
                                 top->windowTitle());
    }
    if (!form_->isVisible())
        problems << QStringLiteral("the main window is gone");

    // The side outputs.
    const std::array<QWidget*, 4> focusable{form_->TrackBarRed, form_->TrackBarGreen,
                                            form_->TrackBarBlue, form_->Button1};
    if (form_->focusWidget() != focusable[std::size_t(model_.FocusOn)])
        problems << QStringLiteral("focus on %1, expected %2")
                        .arg(form_->focusWidget() ? form_->focusWidget()->objectName()
                                                  : QStringLiteral("nothing"),
                             focusable[std::size_t(model_.FocusOn)]->objectName());
    const QString clipboard = QGuiApplication::clipboard()->text();
    if (clipboard != model_.Clipboard)
        problems << QStringLiteral("clipboard holds %1, expected %2")
                        .arg(Shown(clipboard), Shown(model_.Clipboard));
    if (urls_.Urls != model_.Urls)
        problems << QStringLiteral("%1 web addresses opened, expected %2")
                        .arg(urls_.Urls.size())
                        .arg(model_.Urls.size());
    return problems.join(QStringLiteral("; "));
}

void RandomRunTest::randomUserEvents()
{
    bool seedGiven = false;
    const quint64 seed = qEnvironmentVariable("HUEVORA_RANDOM_SEED").toULongLong(&seedGiven);
    const quint64 runSeed = seedGiven ? seed : quint64(QDateTime::currentMSecsSinceEpoch());
    bool countGiven = false;
    const int given = qEnvironmentVariableIntValue("HUEVORA_RANDOM_EVENTS", &countGiven);
    const int events = countGiven && given > 0 ? given : 10000;
    qInfo("HUEVORA_RANDOM_SEED=%llu HUEVORA_RANDOM_EVENTS=%d",
          static_cast<unsigned long long>(runSeed), events);
    const QString replay =
        QStringLiteral("replay with HUEVORA_RANDOM_SEED=%1 HUEVORA_RANDOM_EVENTS=%2")
            .arg(runSeed)
            .arg(events);

    dice_ = std::make_unique<Dice>(runSeed);
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    QVERIFY2(QTest::qWaitForWindowActive(form_.get()), qPrintable(replay));
    model_.Clipboard = QStringLiteral("before the run");
    QGuiApplication::clipboard()->setText(model_.Clipboard);
    QString problem = CheckInvariants();
    QVERIFY2(problem.isEmpty(),
             qPrintable(QStringLiteral("at start: ") + problem + QStringLiteral("; ") + replay));

    const std::vector<Event>& table = Events();
    int total = 0;
    for (const Event& row : table)
        total += row.weight;

    std::deque<QString> trail;  // the last events, for the failure message
    for (int n = 1; n <= events; ++n) {
        int roll = dice_->Below(total);
        std::size_t pick = 0;
        while (roll >= table[pick].weight)
            roll -= table[pick++].weight;
        modals_.Watch();
        (this->*table[pick].action)();
        problem = modals_.TakeProblems();
        const QString state = CheckInvariants();
        if (!state.isEmpty())
            problem += (problem.isEmpty() ? QString() : QStringLiteral("; ")) + state;

        event_ = QLatin1String(table[pick].name) + QStringLiteral(": ") + event_;
        trail.push_back(QStringLiteral("%1: %2").arg(n).arg(event_));
        if (trail.size() > 25)
            trail.pop_front();
        if (!problem.isEmpty()) {
            QString message = QStringLiteral("event %1 of %2 (%3): %4\n%5\nthe last events:")
                                  .arg(n)
                                  .arg(events)
                                  .arg(event_, problem, replay);
            for (const QString& line : trail)
                message += QStringLiteral("\n  ") + line;
            QFAIL(qPrintable(message));
        }
    }

    // The run ends as a user ends it.
    ReleaseHeldButtons();
    event_ = QStringLiteral("Exit");
    form_->M19->trigger();
    QVERIFY2(!form_->isVisible(),
             qPrintable(QStringLiteral("Exit left the window open; ") + replay));
    form_.reset();
    // A full-length run has typed every length the field takes.
    if (events >= 10000)
        QVERIFY2(lengths_.Covered() == 256, qPrintable(replay));
    qInfo(
        "%d events: %d typed codes covering %zu of the 256 lengths, %d promotions, %d error boxes",
        events, typedCodes_, lengths_.Covered(), promotions_, errorBoxes_);
}

QTEST_MAIN(RandomRunTest)
