// One update cycle as the user feels it: a slider moves, the window
// recomputes the row, and every widget whose colour or code changed is
// repainted before the call returns. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>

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
