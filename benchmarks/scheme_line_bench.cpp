#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "format_line.h"
#include "scheme_line.h"

namespace {

// Codes spread over the RGB cube in the forms people type.
std::vector<std::string> Codes()
{
    std::vector<std::string> codes;
    char text[16];
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17) {
                std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
                codes.emplace_back(text);
            }
    return codes;
}

// One line of the tool's output, as the tool does it: the output buffer is
// reused, so this is the per-line cost without any I/O.
void BM_SchemeLine(benchmark::State& state)
{
    const std::vector<std::string> codes = Codes();
    std::string out;
    std::string error;
    std::size_t k = 0;
    for (auto _ : state) {
        out.clear();
        bool good = huevora::SchemeLine(codes[k], out, error);
        benchmark::DoNotOptimize(good);
        benchmark::DoNotOptimize(out.data());
        k = k + 1 == codes.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SchemeLine);

// The same line written in place, as the tool writes a table of codes.
void BM_WritePlainLine(benchmark::State& state)
{
    const std::vector<std::string> codes = Codes();
    char line[huevora::kPlainLineBytes];
    std::size_t k = 0;
    for (auto _ : state) {
        std::size_t written = huevora::WritePlainLine(codes[k], line);
        benchmark::DoNotOptimize(written);
        benchmark::DoNotOptimize(line);
        k = k + 1 == codes.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WritePlainLine);

// One line in each format, as the tool formats it (no I/O). Plain alone is
// BM_SchemeLine above; the rest show what a format adds to it.
struct NamedFormat {
    const char* name;
    huevora::SchemeRun format;
};

const NamedFormat kFormats[] = {
    {"plain", {}},
    {"plain --contrast", {.options = {.contrast = true}}},
    {"plain --color=always", {.terminalColour = true}},
    {"plain --contrast --color=always", {.options = {.contrast = true}, .terminalColour = true}},
    {"css", {.format = huevora::SchemeFormat::Css, .severalCodes = true}},
    {"json", {.format = huevora::SchemeFormat::Json}},
    {"json --contrast", {.format = huevora::SchemeFormat::Json, .options = {.contrast = true}}},
    {"gpl", {.format = huevora::SchemeFormat::Gpl}},
    {"html",
     {.format = huevora::SchemeFormat::Html,
      .options = {.siteAddress = "https://huevora.example"},
      .severalCodes = true}},
};

void BM_FormatLine(benchmark::State& state)
{
    const NamedFormat& named = kFormats[state.range(0)];
    state.SetLabel(named.name);
    const std::vector<std::string> codes = Codes();
    std::string out;
    std::string error;
    std::size_t k = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        out.clear();
        bool good = huevora::FormatLine(named.format, codes[k], out, error);
        benchmark::DoNotOptimize(good);
        benchmark::DoNotOptimize(out.data());
        bytes += out.size();
        k = k + 1 == codes.size() ? 0 : k + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_FormatLine)->DenseRange(0, std::size(kFormats) - 1);

// A bad code goes through the library's exception: how dear a file full of
// mistakes is.
void BM_SchemeLineBadCode(benchmark::State& state)
{
    std::string out;
    std::string error;
    for (auto _ : state) {
        bool good = huevora::SchemeLine("#GG0000", out, error);
        benchmark::DoNotOptimize(good);
        benchmark::DoNotOptimize(error.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SchemeLineBadCode);

}  // namespace
