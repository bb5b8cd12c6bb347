// What the editor loop spends per key on moving around and placing symbols.
#include <benchmark/benchmark.h>

#include <optional>

#include "frontends/headless/unattended.h"
#include "model/editor.h"
#include "model/model.h"
#include "platform/keys.h"
#include "ui/cursor.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

// The editing screen as after start-up, with a page full of symbols.
struct UiBenchEditor : UnattendedEditor<> {
  UiBenchEditor() {
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col)
        e.page.cellSymbol[row][col] = static_cast<SymbolCode>((row * kCols + col) % kSymbolCount + 1);
    redrawCells(e, kWholePage);
  }
};

// One Shift+Right: two highlight placements, the landing and the zoom view.
void BM_CellCursorStep(benchmark::State& state) {
  UiBenchEditor b;
  b.e.st.keyShift = 2;
  for (auto _ : state) moveCellCursor(b.e, CursorKey::Right);
}
BENCHMARK(BM_CellCursorStep);

// Plain F1..F10 copy the palette picture; Shift+F1..F10 draw the outline.
void BM_PlaceSymbol(benchmark::State& state) {
  UiBenchEditor b;
  const int first = static_cast<int>(state.range(0));
  int k = 0;
  for (auto _ : state) {
    b.e.st.keyScan = static_cast<int16_t>(first + k);
    k = (k + 1) % 10;
    placeSymbol(b.e);
  }
}
BENCHMARK(BM_PlaceSymbol)->Arg(kScanF1)->Arg(kScanShiftF1)->ArgName("firstScan");

// The whole page redrawn, as after a page change.
void BM_FullPageRedraw(benchmark::State& state) {
  UiBenchEditor b;
  for (auto _ : state) {
    redrawCells(b.e, kWholePage);
  }
}
BENCHMARK(BM_FullPageRedraw);

}  // namespace
}  // namespace kestra
