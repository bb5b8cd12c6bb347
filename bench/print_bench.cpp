// PRINT of a full chart: 20 pages, every cell drawn, into a printer in memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontends/headless/scratch_page_files.h"
#include "frontends/headless/unattended.h"
#include "model/editor.h"
#include "model/model.h"
#include "print/print_command.h"
#include "printer/dot_matrix.h"
#include "printer/memory_printer.h"
#include "store/page_store.h"
#include "ui/workspace.h"

namespace {

using namespace kestra;

struct BenchEditor : UnattendedEditor<MemoryPrinter> {
  ScratchPageFiles files{e};
  BenchEditor() {
    // Every cell holds a symbol, every line a text.
    for (int p = 1; p <= kMaxPages; ++p) {
      for (int col = 1; col <= kCols; ++col)
        for (int row = 1; row <= kRows; ++row) {
          const int n = cellNumber(row, col);
          e.page.cellSymbol[row][col] = static_cast<SymbolCode>(1 + (p + n) % (kSymbolCount - 1));
          for (int k = 1; k <= kLinesPerCell; ++k) e.page.cellText[n][k] = TextLine::of("XPAGE TEXT FOR THE PRINT BENCH");
        }
      storePage(e, e.pageFileName[p]);
    }
    e.st.pageCount = kMaxPages;
    e.st.currentPage = 1;
    fetchPage(e, 1);
  }
};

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
