/*
 * Hands the editor its keys from a queue filled by the test, where a blocking read takes the next
 * key or throws OutOfKeys when none is left, while polls find nothing even if keys are queued.
 */
#include "support/test_platform.h"

#include "model/model.h"
#include "platform/pc_keys.h"
#include "ui/workspace.h"

namespace kestra::test {

RawKey QueueKeyboard::readKey() {
  if (keys.empty()) throw OutOfKeys{};
  QueuedKey k = keys.front();
  keys.pop_front();
  // The shift state changes as a key is taken, so shiftFlags() answers for the key last read and
  // not for those still queued.
  shift = k.shift;
  return k.key;
}

std::optional<RawKey> QueueKeyboard::pollKey() {
  ++polls;
  return std::nullopt;  // keys typed ahead are not modelled; drains find nothing
}

std::optional<RawKey> QueueKeyboard::pollKeyWithin(int) { return std::nullopt; }

RawKey QueueKeyboard::waitFreshKey() { return readKey(); }

bool QueueKeyboard::takeCloseRequest() {
  if (closeRequests == 0) return false;
  --closeRequests;
  return true;
}

void FakeDisplay::setMode(DisplayMode mode) { modes.push_back(mode); }

void placeCursor(Editor& e, int row, int col) {
  e.st.cursorRow = static_cast<int16_t>(row);
  e.st.cursorCol = static_cast<int16_t>(col);
  e.st.cellX = static_cast<int16_t>(cellCornerX(col));
  e.st.cellY = static_cast<int16_t>(cellCornerY(row));
}

void TestEditor::type(std::string_view text) {
  for (char c : text) {
    const auto k = pcCharKeyFor(c, Mods{});
    const int shiftBits = pcCharNeedsShift(c) ? 2 : 0;  // left Shift
    if (k)
      keyboard.push(k->ch, k->scan, shiftBits);
    else
      keyboard.push(static_cast<uint8_t>(c), 0x39, shiftBits);
  }
}

}  // namespace kestra::test
