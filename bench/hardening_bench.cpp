// A page turned by its key: PgDn at the editor loop on a two-page chart with
// every cell and field filled, so the working page goes into its page file,
// the next page comes out of its own and the whole grid is redrawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/editor_loop.h"
#include "frontends/headless/scratch_page_files.h"
#include "frontends/headless/unattended.h"
#include "model/editor.h"
#include "model/model.h"
#include "platform/keys.h"
#include "store/page_store.h"
#include "symbols/catalogue.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

struct PagingEditor : UnattendedEditor<> {
  ScratchPageFiles files{e};
  PagingEditor() {
    e.st.pageCount = 2;
    for (int p = 2; p >= 1; --p) {
      for (int col = 1; col <= kCols; ++col)
        for (int row = 1; row <= kRows; ++row) {
          const int n = cellNumber(row, col);
          const SymbolCode code = static_cast<SymbolCode>(1 + (n + p) % (kSymbolCount - 1));
          e.page.cellSymbol[row][col] = code;
          for (int k = 1; k <= fieldCount(e.fields, code); ++k)
            e.page.cellText[n][k] = TextLine::of("X PAGE " + std::to_string(p) + " CELL " + std::to_string(n));
        }
      e.st.currentPage = static_cast<int16_t>(p);
      storeCurrentPage(e);
    }
    redrawCells(e, kWholePage);
  }
};

void BM_PageDownKey(benchmark::State& state) {
  PagingEditor b;
  for (auto _ : state) {
    b.e.st.keyChar = 0;
    b.e.st.keyScan = kScanPgDn;
    b.e.st.keyShift = 0;
    dispatchKey(b.e);
  }
  benchmark::DoNotOptimize(b.e.page.cellSymbol[1][1]);
}
BENCHMARK(BM_PageDownKey)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestra
