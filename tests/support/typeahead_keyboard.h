// A test keyboard with a real buffer: keys pushed before a handler runs are
// typed ahead, so its polls and its repeat window find them, and a drain
// empties it.
#pragma once

#include <functional>
#include <optional>

#include "support/test_platform.h"

namespace kestra::test {

class TypeAheadKeyboard : public QueueKeyboard {
 public:
  // Called at each repeat-window wait, before it answers: lets a test look
  // at the screen while the cursor is still moving.
  std::function<void()> onWindowWait;
  int windowWaits = 0;

  std::optional<RawKey> pollKey() override;
  std::optional<RawKey> pollKeyWithin(int ms) override;
};

// An editor on the test platform with the type-ahead keyboard.
struct TypeAheadEditor : EditorRig<TypeAheadKeyboard, RecordingTone, FakeDisplay, MemoryPrinter> {
  void key(uint8_t ch, uint8_t scan, int shiftBits = 0) { keyboard.push(ch, scan, shiftBits); }
};

}  // namespace kestra::test
