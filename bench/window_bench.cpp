// Key to present in the desktop window: a typed character and a full page
// drawn by the editor, then shown at 1280 x 960. Runs on SDL's dummy video
// driver unless SDL_VIDEODRIVER names another (x11 under Xvfb, say).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/editor_loop.h"
#include "model/editor.h"
#include "frontends/headless/unattended.h"
#include "frontends/sdl/sdl_window.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"
#include "ui/workspace.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

// The editor typing into a Process, shown in a 1280 x 960 window.
struct WindowBench {
  UnattendedEditor<> u;
  SdlWindow window{u.screen};
  bool ok = false;

  WindowBench() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!window.open()) return;
    SDL_SetWindowSize(window.handle(), 1280, 960);
    Editor& e = u.e;
    e.page.cellSymbol[1][1] = Process;
    e.st.currentSymbol = Process;
    e.st.currentField = 1;
    e.st.textRow = e.fields.fieldRow[Process][1];
    e.st.textCol = e.fields.fieldCol[Process][1];
    drawZoomView(e);
    toggleTextCursor(e);
    frame();
    ok = true;
  }
  // Shows what changed, as the window does before it waits for a key.
  void frame() { window.pollKeyWithin(0); }
};

void BM_WindowTypedCharacter(benchmark::State& state) {
  WindowBench b;
  if (!b.ok) {
    state.SkipWithError("no SDL video driver");
    return;
  }
  Editor& e = b.u.e;
  const int first = e.fields.fieldCol[Process][1];
  const int last = first + e.fields.fieldLen[Process][1] - 2;
  uint8_t ch = 'a';
  for (auto _ : state) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    ev.text.text[0] = static_cast<char>(ch);
    SDL_PushEvent(&ev);
    const auto key = b.window.pollKey();
    e.st.keyChar = key ? key->ch : ch;
    e.st.keyScan = key ? key->scan : 0x1E;
    e.st.keyShift = 0;
    dispatchKey(e);
    b.frame();
    state.PauseTiming();
    if (e.st.textCol > last) {
      toggleTextCursor(e);
      e.st.textCol = static_cast<int16_t>(first);
      toggleTextCursor(e);
      b.frame();
    }
    ch = ch == 'z' ? 'a' : static_cast<uint8_t>(ch + 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowTypedCharacter)->Unit(benchmark::kMicrosecond);

// Every row of the screen drawn again (a page turn, NEW) and shown.
void BM_WindowFullPage(benchmark::State& state) {
  WindowBench b;
  if (!b.ok) {
    state.SkipWithError("no SDL video driver");
    return;
  }
  for (auto _ : state) {
    clearScreen(b.u.screen);
    drawWorkspace(b.u.e);
    b.frame();
  }
}
BENCHMARK(BM_WindowFullPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestra
