#include "frontends/web/web_page.h"

#include <emscripten.h>

#include "app/commands.h"
#include "app/window_title.h"
#include "frontends/web/web_keys.h"
#include "model/editor.h"
#include "platform/phosphor.h"
#include "symbols/catalogue.h"

namespace kestra {
namespace {

// While the program is busy, the page gets to run (keys, repaints) this often.
constexpr double kBreathMs = 15;

// Takes the page's next queued event. A key event: its code and key go into
// the buffers and the result is the modifier bits (bit 0 ShiftLeft, 1
// ShiftRight, 2 Ctrl, 3 AltLeft, 4 AltRight, 5 AltGraph). A pointer event:
// its kind (PointerEvent::Kind) and screen pixel go into pointer[0..2] and
// the result is 0. -1 when none is queued.
EM_JS(int, kestra_take_event, (char* code, int codeSize, char* key, int keySize, int* pointer), {
  const event = Module.kestraHost.takeEvent();
  if (!event) return -1;
  HEAP32[pointer >> 2] = event.pointer || 0;
  if (event.pointer) {
    HEAP32[(pointer >> 2) + 1] = event.x;
    HEAP32[(pointer >> 2) + 2] = event.y;
    return 0;
  }
  stringToUTF8(event.code, code, codeSize);
  stringToUTF8(event.key, key, keySize);
  return event.mods;
});

// Suspends until an event is queued or timeoutMs has passed (-1: no limit,
// the program then waits for a person).
EM_ASYNC_JS(void, kestra_wait_event, (int timeoutMs), { await Module.kestraHost.waitEvent(timeoutMs); });

// Whether a key event is queued.
EM_JS(int, kestra_event_waiting, (), { return Module.kestraHost.eventWaiting() ? 1 : 0; });

// Lets the page run for a moment (events, repaints) while the program is busy.
EM_ASYNC_JS(void, kestra_breathe, (), { await Module.kestraHost.breathe(); });

EM_JS(void, kestra_show_frame, (const uint8_t* bits), {
  Module.kestraHost.showFrame(HEAPU8.subarray(bits, bits + 16000));
});

EM_JS(void, kestra_set_colours, (int ink, int paper), { Module.kestraHost.setColours(ink, paper); });

// A colour as the page's canvas stores a pixel: bytes R, G, B, A in memory.
int canvasPixel(Rgb c) { return static_cast<int>(0xFF000000u | uint32_t{c.b} << 16 | uint32_t{c.g} << 8 | c.r); }

EM_JS(void, kestra_set_unsaved, (int unsaved), { Module.kestraHost.setUnsaved(unsaved !== 0); });

EM_JS(void, kestra_set_title, (const char* title), { document.title = UTF8ToString(title); });

// The names of the ten symbols the palette shows, one a line.
EM_JS(void, kestra_set_palette, (const char* names), { Module.kestraHost.setPalette(UTF8ToString(names)); });

// The menu commands, one a line: name, a tab, the code of its Alt key's key.
EM_JS(void, kestra_set_commands, (const char* commands), { Module.kestraHost.setCommands(UTF8ToString(commands)); });

EM_JS(void, kestra_play_tone, (int frequency, int ticks), { Module.kestraHost.tone(frequency, ticks); });

}  // namespace

WebPage::WebPage(Screen& screen) : screen_(screen) {
  kestra_set_colours(canvasPixel(phosphorColour(kDefaultPhosphor)), canvasPixel(kScreenBlack));
  std::string commands;
  for (int n = 1; n <= kMenuCommands; ++n) {
    const Command& c = command(n);
    const auto key = webKeyOfScan(static_cast<uint8_t>(c.hotkeyScan));
    if (!key) continue;
    commands.append(c.name).append("\t").append(key->code).append("\n");
  }
  kestra_set_commands(commands.c_str());
}

void WebPage::present() {
  if (screen_.generation == shownGeneration_) return;
  shownGeneration_ = screen_.generation;
  static_assert(kScreenRowBytes * kScreenHeight == 16000);
  kestra_show_frame(screen_.bits.data());
}

bool WebPage::takeEvent(int timeoutMs) {
  if (timeoutMs != 0 && !kestra_event_waiting()) kestra_wait_event(timeoutMs);
  char code[32];
  char key[32];
  int pointer[3] = {0, 0, 0};
  const int mods = kestra_take_event(code, sizeof code, key, sizeof key, pointer);
  if (mods < 0) return false;
  if (pointer[0] >= PointerEvent::Press && pointer[0] <= PointerEvent::WheelDown) {
    buffer_.push_back(pointerKey(static_cast<PointerEvent::Kind>(pointer[0]), pointer[1], pointer[2]));
    return true;
  }
  WebModifiers m;
  m.shiftLeft = mods & 1;
  m.shiftRight = mods & 2;
  m.ctrl = mods & 4;
  m.altLeft = mods & 8;
  m.altRight = mods & 16;
  m.altGraph = mods & 32;
  shift_ = shiftBitsOf(modsOfWeb(m));
  if (auto raw = webKeyFor(code, key, m)) buffer_.push_back(*raw);
  return true;
}

void WebPage::updateTitle() {
  const int menu = editor_ ? editor_->st.paletteMenu : 0;
  if (menu != paletteMenu_ && menu >= 1 && menu <= kPaletteMenus) {
    paletteMenu_ = menu;
    std::string names;
    for (int k = 1; k <= 10; ++k) names.append(symbolName(paletteSymbol(menu, k))).append("\n");
    kestra_set_palette(names.c_str());
  }
  const bool unsaved = editor_ && editor_->st.chartSaved == 0;
  if (static_cast<int>(unsaved) != unsaved_) {
    unsaved_ = unsaved;
    kestra_set_unsaved(unsaved ? 1 : 0);
  }
  std::string title = windowTitle(chartName_, unsaved);
  if (title == title_) return;
  title_ = std::move(title);
  kestra_set_title(title_.c_str());
}

void WebPage::takeQueued() {
  while (buffer_.empty() && takeEvent(0)) {
  }
}

RawKey WebPage::pop() {
  const RawKey key = buffer_.front();
  buffer_.pop_front();
  return key;
}

void WebPage::breathe() {
  const double now = emscripten_get_now();
  if (now - lastBreath_ < kBreathMs) return;
  present();
  kestra_breathe();
  lastBreath_ = emscripten_get_now();
}

RawKey WebPage::readKey() {
  takeQueued();
  if (buffer_.empty() && waiting_) waiting_();
  while (buffer_.empty()) {
    present();
    updateTitle();
    takeEvent(-1);
  }
  return pop();
}

std::optional<RawKey> WebPage::pollKey() {
  breathe();
  takeQueued();
  if (buffer_.empty()) return std::nullopt;
  return pop();
}

std::optional<RawKey> WebPage::pollKeyWithin(int ms) {
  present();
  const double deadline = emscripten_get_now() + ms;
  takeQueued();
  while (buffer_.empty()) {
    const double left = deadline - emscripten_get_now();
    if (left <= 0) return std::nullopt;
    takeEvent(static_cast<int>(left) + 1);
  }
  return pop();
}

RawKey WebPage::waitFreshKey() {
  while (takeEvent(0)) {
  }
  buffer_.clear();
  return readKey();
}

void WebPage::tone(int frequency, int ticks) { kestra_play_tone(frequency, ticks); }

void WebPage::setMode(DisplayMode) { clearScreen(screen_); }

}  // namespace kestra
