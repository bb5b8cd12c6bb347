// The printed pages of the full chart written as PNG pictures and as a PDF,
// the last step of kestra-render.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "full_chart.h"
#include "printer/dot_matrix.h"
#include "printer/memory_printer.h"
#include "printer/page_output.h"
#include "print/print_command.h"

namespace {

using namespace kestra;

struct PrintedChart {
  FullChartEditor<MemoryPrinter> chart;
  std::vector<PrintedPage> pages;
  PrintedChart() {
    printPages(chart.e, 1, kMaxPages);
    DotMatrixPrinter paper;
    paper.feed(chart.printer.bytes.data(), chart.printer.bytes.size());
    paper.finish();
    pages = paper.pages();
  }
  std::string file(const std::string& name) const { return (chart.files.folder() / name).string(); }
};

void BM_WriteTwentyPagesPng(benchmark::State& state) {
  PrintedChart c;
  const std::string path = c.file("chart.png");
  for (auto _ : state) benchmark::DoNotOptimize(writePagesPng(c.pages, path));
  double bytes = 0;
  for (const std::string& name : pngPageNames(path, kMaxPages)) bytes += static_cast<double>(std::filesystem::file_size(name));
  state.counters["bytes"] = bytes;
}
BENCHMARK(BM_WriteTwentyPagesPng)->Unit(benchmark::kMillisecond);

void BM_WriteTwentyPagesPdf(benchmark::State& state) {
  PrintedChart c;
  const std::string path = c.file("chart.pdf");
  for (auto _ : state) benchmark::DoNotOptimize(writePagesPdf(c.pages, path));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_WriteTwentyPagesPdf)->Unit(benchmark::kMillisecond);

}  // namespace
