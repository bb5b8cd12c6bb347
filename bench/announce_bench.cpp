// An announcement after a key: the screen read, the chart's current page
// taken, the flow graph of all 20 pages built and the cell put into words.
// It should cost well under a millisecond, so that no key waits for it.
#include <benchmark/benchmark.h>

#include <string>

#include "app/announcer.h"
#include "chart/outline.h"
#include "full_chart.h"
#include "symbols/catalogue.h"
#include "ui/workspace.h"

namespace {

using namespace kestra;

// The workspace drawn over the full chart, the cursor stepping down and up
// page 1 as Shift+Down and Shift+Up would: each step is a new cell to name.
void BM_AnnouncementAfterCursorKey(benchmark::State& state) {
  FullChartEditor<DiscardingPrinter> b;
  drawWorkspace(b.e);
  Announcer announcer;
  announcer.next(b.e);  // the first look reads the other pages' files
  int16_t step = 1;
  size_t length = 0;
  for (auto _ : state) {
    if (b.e.st.cursorRow + step < 1 || b.e.st.cursorRow + step > kRows) step = static_cast<int16_t>(-step);
    b.e.st.cursorRow = static_cast<int16_t>(b.e.st.cursorRow + step);
    const std::string said = announcer.next(b.e);
    length = said.size();
    benchmark::DoNotOptimize(said.data());
  }
  state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(BM_AnnouncementAfterCursorKey)->Unit(benchmark::kMicrosecond);

// A letter typed into the current cell: the cell changed, the line is read
// back; the flow graph waits until a cell is named in full.
void BM_AnnouncementAfterTypedKey(benchmark::State& state) {
  FullChartEditor<DiscardingPrinter> b;
  drawWorkspace(b.e);
  b.e.st.textCol = 6;
  b.e.st.currentField = 1;
  Announcer announcer;
  announcer.next(b.e);
  uint8_t letter = 'A';
  for (auto _ : state) {
    letter = letter == 'Z' ? 'A' : static_cast<uint8_t>(letter + 1);
    b.e.page.cellText[cellNumber(b.e.st.cursorRow, b.e.st.cursorCol)][1].at(6) = letter;
    benchmark::DoNotOptimize(announcer.next(b.e).data());
  }
}
BENCHMARK(BM_AnnouncementAfterTypedKey)->Unit(benchmark::kMicrosecond);

// The cursor moves on after the chart changed: the flow graph of all 20
// full pages is built again before the cell is named.
void BM_AnnouncementAfterChangeAndMove(benchmark::State& state) {
  FullChartEditor<DiscardingPrinter> b;
  drawWorkspace(b.e);
  Announcer announcer;
  announcer.next(b.e);
  uint8_t letter = 'A';
  int16_t step = 1;
  for (auto _ : state) {
    letter = letter == 'Z' ? 'A' : static_cast<uint8_t>(letter + 1);
    b.e.page.cellText[cellNumber(1, 4)][1].at(6) = letter;
    if (b.e.st.cursorRow + step < 1 || b.e.st.cursorRow + step > kRows) step = static_cast<int16_t>(-step);
    b.e.st.cursorRow = static_cast<int16_t>(b.e.st.cursorRow + step);
    benchmark::DoNotOptimize(announcer.next(b.e).data());
  }
}
BENCHMARK(BM_AnnouncementAfterChangeAndMove)->Unit(benchmark::kMicrosecond);

// The same on a chart drawn as people draw them: 20 pages, each one chain
// down a column from a start to an end terminal (11 symbols with text),
// and the rest of the page empty.
void BM_AnnouncementAfterChangeAndMoveOnChains(benchmark::State& state) {
  UnattendedEditor<DiscardingPrinter> u;
  ScratchPageFiles files{u.e};
  Editor& e = u.e;
  for (int p = 1; p <= kMaxPages; ++p) {
    for (auto& row : e.page.cellSymbol) row.fill(kEmptySymbol);
    for (auto& cell : e.page.cellText) cell.fill(TextLine::blank());
    for (int row = 1; row <= 11; ++row) {
      e.page.cellSymbol[static_cast<size_t>(row)][2] =
          static_cast<SymbolCode>(row == 1 ? TerminalStart : row == 11 ? TerminalEnd : Process);
      e.page.cellText[static_cast<size_t>(cellNumber(row, 2))][1] = TextLine::of("X     STEP " + std::to_string(row));
    }
    storePage(e, e.pageFileName[p]);
  }
  e.st.pageCount = kMaxPages;
  fetchPage(e, 1);
  drawWorkspace(e);
  e.st.cursorCol = 2;
  Announcer announcer;
  announcer.next(e);
  uint8_t letter = 'A';
  int16_t step = 1;
  for (auto _ : state) {
    letter = letter == 'Z' ? 'A' : static_cast<uint8_t>(letter + 1);
    e.page.cellText[cellNumber(5, 2)][1].at(20) = letter;
    if (e.st.cursorRow + step < 1 || e.st.cursorRow + step > kRows) step = static_cast<int16_t>(-step);
    e.st.cursorRow = static_cast<int16_t>(e.st.cursorRow + step);
    benchmark::DoNotOptimize(announcer.next(e).data());
  }
}
BENCHMARK(BM_AnnouncementAfterChangeAndMoveOnChains)->Unit(benchmark::kMicrosecond);

// The browser's panel: the outline of one page of the full chart.
void BM_PageOutline(benchmark::State& state) {
  FullChartEditor<DiscardingPrinter> b;
  drawWorkspace(b.e);
  Announcer announcer;
  announcer.next(b.e);
  for (auto _ : state) benchmark::DoNotOptimize(announcer.pageText().data());
}
BENCHMARK(BM_PageOutline)->Unit(benchmark::kMicrosecond);

}  // namespace
