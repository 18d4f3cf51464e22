// The settings file at the size the reader still accepts (1 MiB): parsing it
// whole, as every start and every save does, and formatting it again.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/settings_file.h"

namespace {

// Distinct names, as a file filled by other programs or by hand would hold.
std::string FullFile() {
    std::string text;
    for (int i = 0; text.size() < (1u << 20) - 64; ++i)
        text += "\"Value " + std::to_string(i) + "\"=dword:" + std::to_string(10000000 + i) + "\n";
    return text;
}

void BM_ParseFullSettingsFile(benchmark::State& state) {
    const std::string text = FullFile();
    SettingsTable table;
    for (auto _ : state) {
        ParseSettingsText(text.data(), text.size(), &table);
        benchmark::DoNotOptimize(table.values.data());
    }
    state.counters["values"] = double(table.values.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseFullSettingsFile)->Unit(benchmark::kMillisecond);

void BM_FormatFullSettingsFile(benchmark::State& state) {
    const std::string text = FullFile();
    SettingsTable table;
    ParseSettingsText(text.data(), text.size(), &table);
    for (auto _ : state) benchmark::DoNotOptimize(FormatSettingsText(table));
}
BENCHMARK(BM_FormatFullSettingsFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
