// The zoom view of every symbol: what each cursor landing and each printed
// cell costs.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "model/editor.h"
#include "model/model.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"

namespace kestra {
namespace {

// A platform that is never asked for anything by the drawing routines.
class IdleKeyboard : public Keyboard {
 public:
  RawKey readKey() override { return {}; }
  std::optional<RawKey> pollKey() override { return std::nullopt; }
  std::optional<RawKey> pollKeyWithin(int) override { return std::nullopt; }
  RawKey waitFreshKey() override { return {}; }
  int shiftFlags() override { return 0; }
};
class SilentTone : public Tone {
 public:
  void tone(int, int) override {}
};
class NoDisplay : public Display {
 public:
  bool probeColorAdapter() override { return true; }
  void setMode(DisplayMode) override {}
};
class NoPrinter : public Printer {
 public:
  void begin() override {}
  bool sendTested(uint8_t) override { return true; }
  void sendUntested(uint8_t) override {}
  void end() override {}
};

struct BenchEditor {
  Screen screen;
  IdleKeyboard keyboard;
  SilentTone tone;
  NoDisplay display;
  NoPrinter printer;
  Editor e{Platform{screen, keyboard, tone, display, printer}};
  BenchEditor() {
    initEditorState(e);
    buildTables(e);
  }
};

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
