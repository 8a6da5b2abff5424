// One update cycle as the user feels it: a slider moves, the window
// recomputes the row, and every widget whose colour or code changed is
// repainted before the call returns. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QSlider>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "AdjustView.h"
#include "PaletteView.h"
#include "UColorPicker.h"

namespace {

void MoveAndRepaint(benchmark::State& state, QSlider* TForm1::*slider)
{
    TForm1 form;
    form.show();
    QApplication::processEvents();
    QSlider* moved = form.*slider;
    int value = 0;
    for (auto _ : state) {
        value = (value + 37) % 256;
        moved->setValue(value);
        // Delivers the pending update requests: the changed widgets paint
        // into the backing store, which is flushed to the offscreen screen.
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_UpdateCycleRed(benchmark::State& state)
{
    MoveAndRepaint(state, &TForm1::TrackBarRed);
}
void BM_UpdateCycleBlue(benchmark::State& state)
{
    MoveAndRepaint(state, &TForm1::TrackBarBlue);
}
BENCHMARK(BM_UpdateCycleRed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateCycleBlue)->Unit(benchmark::kMicrosecond);

// The same cycle with the contrast, colour-vision and palette windows open:
// each window follows the colour and repaints what changed.
void BM_UpdateCycleWithToolWindows(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    TForm1 form;
    form.show();
    for (QAction* action : {form.ActionShowContrast, form.ActionShowVision, form.ActionShowPalette})
        action->trigger();
    QApplication::processEvents();
    int value = 0;
    for (auto _ : state) {
        value = (value + 37) % 256;
        form.TrackBarRed->setValue(value);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateCycleWithToolWindows)->Unit(benchmark::kMicrosecond);

// The cycle without painting: what the colour model and the widgets' setters
// cost on their own.
void BM_UpdateCycleNoPaint(benchmark::State& state)
{
    TForm1 form;
    int value = 0;
    for (auto _ : state) {
        value = (value + 37) % 256;
        form.TrackBarGreen->setValue(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateCycleNoPaint)->Unit(benchmark::kMicrosecond);

// A move in the Adjust window as the user feels it: the control's colour
// becomes the primary, the main window recomputes its row, and both windows
// repaint what changed (the strips, and for a hue the whole OKLCH plane)
// before the call returns. One frame at 60 Hz is 16.7 ms.
void AdjustAndRepaint(benchmark::State& state, int group, int axis)
{
    TForm1 form;
    form.show();
    form.SetPrimaryFromCode(QStringLiteral("#336699"));
    form.ActionAdjust->trigger();
    QApplication::processEvents();
    auto& axes = group == 0 ? form.AdjustView1->Hsl : form.AdjustView1->Oklch;
    QSlider* moved = axes[std::size_t(axis)].slider;
    const int span = moved->maximum() + 1;
    int value = moved->value();
    for (auto _ : state) {
        value = (value + span / 7 + 1) % span;
        moved->setValue(value);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_AdjustHslHue(benchmark::State& state)
{
    AdjustAndRepaint(state, 0, 0);
}
void BM_AdjustOklchLightness(benchmark::State& state)
{
    AdjustAndRepaint(state, 1, 0);
}
void BM_AdjustOklchHue(benchmark::State& state)
{
    AdjustAndRepaint(state, 1, 2);
}
BENCHMARK(BM_AdjustHslHue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustOklchLightness)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustOklchHue)->Unit(benchmark::kMillisecond);

// "Show palette" on a saved palette of 100,000 colours, from the command to
// the window painted with the whole list: the file is read off the window's
// thread, and the list lays out only the rows it shows.
void BM_PaletteOf100000Opens(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QDir().mkpath(home.path() + QStringLiteral("/huevora"));
    std::vector<huevora::TPaletteEntry> entries;
    for (int k = 0; k < 100000; ++k)
        entries.push_back({huevora::TColor(k * 167), "colour " + std::to_string(k)});
    QFile file(home.path() + QStringLiteral("/huevora/palette.gpl"));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QByteArray::fromStdString(huevora::WriteGimpPalette("Huevora", entries))) < 0) {
        state.SkipWithError("cannot write the palette");
        return;
    }
    file.close();
    for (auto _ : state) {
        TForm1 form;
        form.show();
        QApplication::processEvents();
        form.ActionShowPalette->trigger();
        const QAbstractItemModel* list = form.PaletteView1->SavedList->model();
        while (list->rowCount() < 100000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        form.PaletteView1->repaint();
    }
}
BENCHMARK(BM_PaletteOf100000Opens)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
