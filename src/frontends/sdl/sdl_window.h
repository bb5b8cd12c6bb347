// The desktop window: shows the framebuffer with the 4:3 shape of the
// original monitor, turns SDL key events into PC keyboard keys, plays tones.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/sdl/scaled_screen.h"
#include "model/editor.h"
#include "platform/phosphor.h"
#include "platform/platform.h"

namespace kestra {

class SdlAudio;

// A physical key, by SDL's scan code: the character it types unshifted on a
// US layout (0 for a key that types none there), and its scan code in set 1
// (Space's for a key that types no character).
char usCharOfScancode(SDL_Scancode sc);
uint8_t set1Scan(SDL_Scancode sc);

// A small window with a message and an OK button, for a refusal to start;
// nothing when no display can be opened.
void showRefusalWindow(const std::string& title, const std::string& text);
// The same for a warning the program starts after.
void showNoticeWindow(const std::string& title, const std::string& text);

class SdlWindow : public Keyboard, public Tone, public Display {
 public:
  explicit SdlWindow(Screen& screen, Phosphor phosphor = kDefaultPhosphor);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window; false when no display can be opened, and then
  // whyNoWindow() says why in a few words.
  bool open();
  const std::string& whyNoWindow() const { return whyNoWindow_; }
  // The title marks unsaved changes of this editor's chart.
  void showTitleOf(const Editor& editor) { editor_ = &editor; }
  // Called each time the program waits for a key with none typed ahead.
  void whenWaiting(std::function<void()> waiting) { waiting_ = std::move(waiting); }

  RawKey readKey() override;
  std::optional<RawKey> pollKey() override;
  std::optional<RawKey> pollKeyWithin(int ms) override;
  RawKey waitFreshKey() override;
  int shiftFlags() override;
  bool takeCloseRequest() override;

  void tone(int frequency, int ticks) override;

  bool probeColorAdapter() override { return window_ != nullptr; }
  void setMode(DisplayMode mode) override;
  void chartNamed(std::string_view name) override { chartName_ = name; }
  // The name the chart was last saved or loaded under, as typed.
  const std::string& chartName() const { return chartName_; }

  SDL_Window* handle() const { return window_; }

 private:
  // Handles one event; keys go to the buffer.
  void handleEvent(const SDL_Event& ev);
  void handleKeyDown(const SDL_KeyboardEvent& key);
  void handleText(const char* utf8);
  // Takes every waiting event without blocking.
  void pumpEvents();
  // Blocks until an event arrives or timeoutMs passes (-1: no limit).
  void waitEvent(int timeoutMs);
  // Shows the rows that changed since the last frame (all when forced).
  void present(bool force);
  // The frame through the window surface or through the renderer.
  void presentSurface(std::bitset<kScreenHeight> rows, bool force);
  void presentTexture(std::bitset<kScreenHeight> rows, bool force);
  // The pixel value of each ink share in this pixel format.
  void makeShades(const SDL_PixelFormat* format);
  void updateTitle();
  void toggleFullScreen();
  void push(RawKey key);
  // A click or wheel turn at window point (x, y), when it is over the picture.
  void pushPointer(PointerEvent::Kind kind, int x, int y);
  RawKey pop();

  Screen& screen_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // The picture at the drawable's size, for the renderer's texture; or for
  // a window surface that is not 32 bits deep.
  std::vector<uint32_t> canvas_;
  SDL_Surface* shadow_ = nullptr;
  Extent drawn_;
  uint32_t shadesFormat_ = 0;
  Shades shades_{};
  ScaledScreen view_;
  Rgb ink_;
  std::string whyNoWindow_;
  std::string chartName_;
  std::string title_;
  const Editor* editor_ = nullptr;
  std::function<void()> waiting_;
  SdlAudio* audio_ = nullptr;
  bool audioTried_ = false;
  std::deque<RawKey> buffer_;
  uint32_t lastPresentMs_ = 0;
  bool closeRequested_ = false;
  // A close request was taken and the program has not come back to its
  // loop: it is still answering it, so a further close is the same request.
  bool closeBeingAnswered_ = false;
  // The key-down just handled that a text event would repeat.
  uint32_t suppressTextAt_ = 0;
  bool suppressText_ = false;
  uint8_t lastScan_ = 0;
};

}  // namespace kestra
