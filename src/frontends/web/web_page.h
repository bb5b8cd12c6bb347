// The browser page as the program's keyboard, tone and display. The page's
// script (web/kestra.js) queues key events and draws frames; a blocking key
// read suspends the program (Asyncify) until the page has a key for it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/platform.h"

namespace kestra {

class WebPage : public Keyboard, public Tone, public Display {
 public:
  explicit WebPage(Screen& screen) : screen_(screen) {}

  RawKey readKey() override;
  std::optional<RawKey> pollKey() override;
  std::optional<RawKey> pollKeyWithin(int ms) override;
  RawKey waitFreshKey() override;
  int shiftFlags() override { return shift_; }

  void tone(int frequency, int ticks) override;

  bool probeColorAdapter() override { return true; }
  void setMode(DisplayMode mode) override;

  // Shows the screen when it changed since the last frame.
  void present();
  // Asked whenever the program waits for a person: whether the chart has
  // changes that are not saved (the page then asks before it is closed).
  void setUnsavedProbe(std::function<bool()> probe) { unsaved_ = std::move(probe); }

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
  std::function<bool()> unsaved_;
};

}  // namespace kestra
