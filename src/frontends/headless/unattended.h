// A platform with nobody at it: no keys, no sound, no display to switch.
// Rendering charts and benchmarks run the program's routines on it.
#pragma once

#include <optional>

#include "frontends/headless/editor_rig.h"
#include "platform/platform.h"

namespace kestra {

// Raised when the program waits for a key: there is nobody to press one.
struct NobodyAtKeyboard {};

class UnattendedKeyboard : public Keyboard {
 public:
  RawKey readKey() override { throw NobodyAtKeyboard{}; }
  std::optional<RawKey> pollKey() override { return std::nullopt; }
  std::optional<RawKey> pollKeyWithin(int) override { return std::nullopt; }
  RawKey waitFreshKey() override { throw NobodyAtKeyboard{}; }
  int shiftFlags() override { return 0; }
};

class SilentTone : public Tone {
 public:
  void tone(int, int) override {}
};

// The adapter is there; mode changes only clear the screen, as on the window.
class UnattendedDisplay : public Display {
 public:
  explicit UnattendedDisplay(Screen& screen) : screen_(screen) {}
  bool probeColorAdapter() override { return true; }
  void setMode(DisplayMode) override { clearScreen(screen_); }

 private:
  Screen& screen_;
};

// A printer that takes every byte and keeps none.
class DiscardingPrinter : public Printer {
 public:
  void begin() override {}
  bool sendTested(uint8_t) override { return true; }
  void sendUntested(uint8_t) override {}
  bool end() override { return true; }
};

// An editor on the unattended platform, set up as after start-up.
template <typename PrinterType = DiscardingPrinter>
struct UnattendedEditor : EditorRig<UnattendedKeyboard, SilentTone, UnattendedDisplay, PrinterType> {
  UnattendedEditor() { this->start(); }
};

}  // namespace kestra
