// Text entry at the editor loop: what one typed character costs, and the
// dearest case, a word carried into the next field.
#include <benchmark/benchmark.h>

#include <optional>

#include "app/editor_loop.h"
#include "frontends/headless/unattended.h"
#include "model/editor.h"
#include "model/model.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"
#include "ui/workspace.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

// An editor with a Process in the current cell, its zoom view drawn and the
// text cursor on field 1.
struct TypingEditor : UnattendedEditor<> {
  TypingEditor() {
    e.page.cellSymbol[1][1] = Process;
    e.st.currentSymbol = Process;
    e.st.currentCell = 1;
    e.st.currentField = 1;
    e.st.textRow = e.fields.fieldRow[Process][1];
    e.st.textCol = e.fields.fieldCol[Process][1];
    drawZoomView(e);
    toggleTextCursor(e);
  }
  void key(uint8_t ch) {
    e.st.keyChar = ch;
    e.st.keyScan = 0x1E;
    e.st.keyShift = 0;
    dispatchKey(e);
  }
};

void BM_TypeCharacter(benchmark::State& state) {
  TypingEditor t;
  Editor& e = t.e;
  const int first = e.fields.fieldCol[Process][1];
  const int last = first + e.fields.fieldLen[Process][1] - 2;  // stay clear of the full-field tone
  uint8_t ch = 'a';
  for (auto _ : state) {
    t.key(ch);
    if (e.st.textCol > last) {
      toggleTextCursor(e);
      e.st.textCol = static_cast<int16_t>(first);
      toggleTextCursor(e);
    }
    ch = ch == 'z' ? 'a' : static_cast<uint8_t>(ch + 1);
  }
  benchmark::DoNotOptimize(e.page.cellText[1][1]);
}
BENCHMARK(BM_TypeCharacter);

// A letter at the end of a full field: a blank line opens below, all fields
// are redrawn, the word moves down.
void BM_CarryWord(benchmark::State& state) {
  TypingEditor t;
  Editor& e = t.e;
  const TextLine full = TextLine::of("X     THE QUICK BROWN FOX JU");
  const int end = e.fields.fieldCol[Process][1] + e.fields.fieldLen[Process][1];
  for (auto _ : state) {
    e.page.cellText[1][1] = full;
    e.st.currentField = 1;
    e.st.textRow = e.fields.fieldRow[Process][1];
    e.st.textCol = static_cast<int16_t>(end);
    t.key('M');
  }
  benchmark::DoNotOptimize(e.page.cellText[1][2]);
}
BENCHMARK(BM_CarryWord);

}  // namespace
}  // namespace kestra
