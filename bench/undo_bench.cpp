// Ctrl+Z and Ctrl+Y on the full chart: a step of the page shown, and a step
// of another page, which has to be turned to, beside a page turn itself.
#include <benchmark/benchmark.h>

#include "full_chart.h"
#include "platform/keys.h"
#include "store/page_commands.h"
#include "store/undo.h"
#include "ui/cursor.h"

namespace kestra {
namespace {

struct UndoBench : FullChartEditor<DiscardingPrinter> {
  UndoBench() { drawWorkspace(e); }

  // Shift+F3 on the cursor cell, taken as the editor loop takes it.
  void placeStep() {
    e.st.keyScan = kScanShiftF1 + 2;
    beginStep(e, StepKind::Cells);
    placeSymbol(e);
    endStep(e);
  }
  void turnPage(int scan) {
    e.st.keyScan = static_cast<int16_t>(scan);
    changePage(e);
  }
};

// One undo and one redo of a symbol key on the page shown.
void BM_UndoRedoOnPage(benchmark::State& state) {
  UndoBench b;
  b.placeStep();
  for (auto _ : state) {
    undoStep(b.e);
    redoStep(b.e);
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_UndoRedoOnPage)->Unit(benchmark::kMicrosecond);

// A step typed on page 1 undone from page 2, and redone from page 2: each
// turns to page 1 first; PgDn turns back.
void BM_UndoRedoAcrossPages(benchmark::State& state) {
  UndoBench b;
  b.placeStep();
  b.turnPage(kScanPgDn);
  for (auto _ : state) {
    undoStep(b.e);
    b.turnPage(kScanPgDn);
    redoStep(b.e);
    b.turnPage(kScanPgDn);
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_UndoRedoAcrossPages)->Unit(benchmark::kMicrosecond);

// What BM_UndoRedoAcrossPages does without the undo and redo: two page turns
// there and two back, each shown as PgDn shows it.
void BM_FourPageTurns(benchmark::State& state) {
  UndoBench b;
  for (auto _ : state) {
    b.turnPage(kScanPgDn);
    b.turnPage(kScanPgUp);
    b.turnPage(kScanPgDn);
    b.turnPage(kScanPgUp);
  }
}
BENCHMARK(BM_FourPageTurns)->Unit(benchmark::kMicrosecond);

// The copies of the whole 20-page chart that LOAD and NEW take before and
// after they run (no change, so no step is kept): 19 pages read from their
// files and the current one from memory, twice.
void BM_ChartSnapshotsTwentyPages(benchmark::State& state) {
  UndoBench b;
  for (auto _ : state) {
    beginStep(b.e, StepKind::Chart);
    endStep(b.e);
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_ChartSnapshotsTwentyPages)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestra
