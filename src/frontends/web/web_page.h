// The browser page as the program's keyboard, tone and display. The page's
// script (web/kestra.js) queues key events and draws frames; a blocking key
// read suspends the program (Asyncify) until the page has a key for it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kestra {

struct Editor;

class WebPage : public Keyboard, public Tone, public Display {
 public:
  // Gives the page the lit and unlit colours of the screen.
  explicit WebPage(Screen& screen);

  RawKey readKey() override;
  std::optional<RawKey> pollKey() override;
  std::optional<RawKey> pollKeyWithin(int ms) override;
  RawKey waitFreshKey() override;
  int shiftFlags() override { return shift_; }

  void tone(int frequency, int ticks) override;

  bool probeColorAdapter() override { return true; }
  void setMode(DisplayMode mode) override;
  void chartNamed(std::string_view name) override { chartName_ = name; }

  // Shows the screen when it changed since the last frame.
  void present();
  // The editor whose chart the page's title names, with a star while it has
  // changes that are not saved (the page then asks before it is closed);
  // nullptr once the program has ended.
  void showTitleOf(const Editor* editor) { editor_ = editor; }
  // Brings the page's title, its question before closing and the names on
  // its palette keys up to date.
  void updateTitle();
  // Called each time the program waits for a key with none typed ahead.
  void whenWaiting(std::function<void()> waiting) { waiting_ = std::move(waiting); }

 private:
  // Takes the page's next queued event, waiting at most timeoutMs for one
  // (0: only what is queued, -1: as long as it takes, counting as waiting
  // for a person); false when none came.
  bool takeEvent(int timeoutMs);
  // Takes the queued events until a key is in the buffer.
  void takeQueued();
  // While the program is busy, lets the page run now and then.
  void breathe();
  RawKey pop();

  Screen& screen_;
  std::deque<RawKey> buffer_;
  int shift_ = 0;  // the Shift bits of the last event taken
  uint32_t shownGeneration_ = ~0u;
  double lastBreath_ = 0;
  const Editor* editor_ = nullptr;
  std::function<void()> waiting_;
  std::string chartName_;
  std::string title_;
  int unsaved_ = -1;
  int paletteMenu_ = 0;  // the palette menu the page's touch keys name
};

}  // namespace kestra
