// The zoom view of every symbol: what each cursor landing and each printed
// cell costs.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "frontends/headless/unattended.h"
#include "model/editor.h"
#include "model/model.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

using BenchEditor = UnattendedEditor<>;

void BM_DrawZoomView(benchmark::State& state) {
  BenchEditor b;
  const auto code = static_cast<SymbolCode>(state.range(0));
  b.e.st.currentSymbol = code;
  b.e.st.currentCell = 1;
  // Full field texts, as a filled-in chart has.
  for (int j = 1; j <= kLinesPerCell; ++j) b.e.page.cellText[1][j] = TextLine::of("XThe quick brown fox jumps ove");
  for (auto _ : state) {
    drawZoomView(b.e);
    benchmark::DoNotOptimize(b.screen.bits.data());
  }
  state.SetLabel(std::string(symbolName(code)));
}
BENCHMARK(BM_DrawZoomView)->DenseRange(1, kSymbolCount);

}  // namespace
}  // namespace kestra
