// The services the program calls: keyboard, tone, display mode, printer port.
// Each front end (window, headless replay, renderer) implements them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/raster.h"

namespace kestra {

// A click or tap, or a turn of the wheel (or a swipe), at a pixel of the
// 640 x 200 screen. It travels in the keyboard buffer, so that it keeps its
// place among the keys; only the editor loop takes it, every other reader
// of keys throws it away.
struct PointerEvent {
  enum Kind : uint8_t { None, Press, WheelUp, WheelDown };
  Kind kind = None;
  int16_t x = 0, y = 0;
};

// A key as the PC keyboard firmware reports it, or a pointer event.
struct RawKey {
  uint8_t ch = 0;    // character code; 0 for keys without one and for Alt+letter
  uint8_t scan = 0;  // scan code set 1, with the firmware's extended codes
  PointerEvent pointer{};  // kind None for a key

  bool isPointer() const { return pointer.kind != PointerEvent::None; }
};

// The buffer entry of a pointer event.
constexpr RawKey pointerKey(PointerEvent::Kind kind, int x, int y) {
  return RawKey{0, 0, PointerEvent{kind, static_cast<int16_t>(x), static_cast<int16_t>(y)}};
}

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks (using no CPU) until a key is in the buffer, then removes it.
  virtual RawKey readKey() = 0;
  // Removes and returns the waiting key, or nothing; never blocks.
  virtual std::optional<RawKey> pollKey() = 0;
  // Waits at most ms milliseconds for a key and removes it; the cell cursor's
  // repeat window. A scripted keyboard answers only from keys typed ahead.
  virtual std::optional<RawKey> pollKeyWithin(int ms) = 0;
  // Throws the waiting keys away, then blocks for a fresh key and removes it.
  virtual RawKey waitFreshKey() = 0;
  // The Shift bits as they stand now: bit 0 right Shift, bit 1 left Shift.
  virtual int shiftFlags() = 0;
  // True once after the user asked to close the window; the request also
  // types an Esc so that a waiting prompt wakes up.
  virtual bool takeCloseRequest() { return false; }
};

class Tone {
 public:
  virtual ~Tone() = default;
  // A square tone of frequency Hz for ticks of 1/18.2 s; returns at once.
  virtual void tone(int frequency, int ticks) = 0;
};

enum class DisplayMode { Text, Graphics };

class Display {
 public:
  virtual ~Display() = default;
  // Whether the colour/graphics adapter answers (a window can be shown).
  virtual bool probeColorAdapter() = 0;
  // Text 80 x 25 (colour off) or graphics 640 x 200; both clear the screen.
  virtual void setMode(DisplayMode mode) = 0;
  // The chart was just saved or loaded under this name, as typed ("" after
  // NEW). The program keeps no current name; a window shows it in its title.
  virtual void chartNamed(std::string_view) {}
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Starts a print job: the port's output is emptied. A port that cannot be
  // opened makes every tested send fail.
  virtual void begin() = 0;
  // Sends one byte and tests the port status; false on time-out or I/O error.
  virtual bool sendTested(uint8_t byte) = 0;
  // Sends one byte without looking at the status.
  virtual void sendUntested(uint8_t byte) = 0;
  // Sends n bytes without looking at the status, as n sendUntested calls do.
  virtual void send(const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) sendUntested(bytes[i]);
  }
  // Ends the job (the window front end then renders the stream to a PDF);
  // false when what the job printed could not all be put out.
  virtual bool end() = 0;
  // Before end(): the job failed, so what it printed is not put out (a
  // printout from an earlier job stays as it was).
  virtual void discard() {}
  // Before end(): the user stopped the job with Esc. What was printed stays
  // printed; a job waiting for a queue is withdrawn.
  virtual void stopped() {}
};

// Everything a run of the program is given.
struct Platform {
  Screen& screen;
  Keyboard& keyboard;
  Tone& tone;
  Display& display;
  Printer& printer;
};

// Thrown to end the program (QUIT, or the title screen without the adapter);
// the front end's main catches it.
struct ProgramEnd {};

}  // namespace kestra
