// Stands in for the display when no window can be opened: the program then
// sees no colour/graphics adapter, and its text screen goes to the terminal.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace kestra {

class TerminalFallback : public Keyboard, public Tone, public Display {
 public:
  explicit TerminalFallback(Screen& screen) : screen_(screen) {}

  // Shows the text screen, then waits for one key when the input is a terminal.
  RawKey readKey() override;
  std::optional<RawKey> pollKey() override { return std::nullopt; }
  std::optional<RawKey> pollKeyWithin(int) override { return std::nullopt; }
  RawKey waitFreshKey() override { return readKey(); }
  int shiftFlags() override { return 0; }

  // The terminal's bell stands in for the beep.
  void tone(int frequency, int ticks) override;

  bool probeColorAdapter() override { return false; }
  void setMode(DisplayMode) override { clearScreen(screen_); }

 private:
  void showTextScreen();
  Screen& screen_;
};

}  // namespace kestra
