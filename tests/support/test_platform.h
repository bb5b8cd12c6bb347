// A platform for unit tests: keys from a queue, tones and modes recorded,
// printer bytes kept in memory (MemoryPrinter).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontends/headless/editor_rig.h"
#include "model/editor.h"
#include "platform/platform.h"
#include "printer/memory_printer.h"

namespace kestra::test {

// Thrown when the program waits for a key and the queue is empty.
struct OutOfKeys {};

struct QueuedKey {
  RawKey key;
  int shift = 0;
};

class QueueKeyboard : public Keyboard {
 public:
  // Keys the program will read, in order.
  std::deque<QueuedKey> keys;
  int shift = 0;
  int polls = 0;
  int closeRequests = 0;  // window closes still to be taken

  void push(uint8_t ch, uint8_t scan, int shiftBits = 0) { keys.push_back({{ch, scan}, shiftBits}); }
  RawKey readKey() override;
  std::optional<RawKey> pollKey() override;
  std::optional<RawKey> pollKeyWithin(int ms) override;
  RawKey waitFreshKey() override;
  int shiftFlags() override { return shift; }
  bool takeCloseRequest() override;
};

class RecordingTone : public Tone {
 public:
  std::vector<std::pair<int, int>> tones;
  void tone(int frequency, int ticks) override { tones.emplace_back(frequency, ticks); }
};

class FakeDisplay : public Display {
 public:
  bool adapter = true;
  std::vector<DisplayMode> modes;
  bool probeColorAdapter() override { return adapter; }
  void setMode(DisplayMode mode) override;
};

// The cell cursor's fields at (row, column) as the cursor keys leave them:
// cursorRow, cursorCol, cellX and cellY. Nothing is drawn.
void placeCursor(Editor& e, int row, int col);

// An editor on the test platform; start() sets it up as after start-up.
struct TestEditor : EditorRig<QueueKeyboard, RecordingTone, FakeDisplay, MemoryPrinter> {
  // Character keys and named keys, in the scan codes of a US keyboard.
  void type(std::string_view text);
  void key(uint8_t ch, uint8_t scan, int shiftBits = 0) { keyboard.push(ch, scan, shiftBits); }
};

}  // namespace kestra::test
