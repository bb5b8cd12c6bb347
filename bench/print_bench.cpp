// PRINT of a full chart: 20 pages, every cell drawn, into a printer in memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "full_chart.h"
#include "print/print_command.h"
#include "printer/dot_matrix.h"
#include "printer/memory_printer.h"

namespace {

using namespace kestra;

using BenchEditor = FullChartEditor<MemoryPrinter>;

void BM_PrintTwentyPages(benchmark::State& state) {
  BenchEditor b;
  for (auto _ : state) {
    printPages(b.e, 1, kMaxPages);
    benchmark::DoNotOptimize(b.printer.bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(b.printer.bytes.size());
}
BENCHMARK(BM_PrintTwentyPages)->Unit(benchmark::kMillisecond);

// The emulated printer laying out the stream of that print.
void BM_EmulateTwentyPages(benchmark::State& state) {
  BenchEditor b;
  printPages(b.e, 1, kMaxPages);
  const std::vector<uint8_t> stream = b.printer.bytes;
  for (auto _ : state) {
    DotMatrixPrinter paper;
    paper.feed(stream.data(), stream.size());
    paper.finish();
    benchmark::DoNotOptimize(paper.pages());
  }
}
BENCHMARK(BM_EmulateTwentyPages)->Unit(benchmark::kMillisecond);

}  // namespace
