#include "model/keyboard.h"

namespace kestra {

std::string keyTextOf(RawKey key) {
  if (key.ch != 0) return std::string(1, static_cast<char>(key.ch));
  return std::string{'\0', static_cast<char>(key.scan)};
}

void readKey(Editor& e) {
  if (e.journal) e.journal->beforeKey(e);
  const RawKey key = e.pf.keyboard.readKey();
  e.st.keyChar = key.ch;
  e.st.keyScan = key.scan;
  e.st.keyShift = static_cast<int16_t>(e.pf.keyboard.shiftFlags() & 3);
}

std::string pollKey(Editor& e) {
  const auto key = e.pf.keyboard.pollKey();
  return key ? keyTextOf(*key) : std::string{};
}

std::string waitForKey(Editor& e) {
  e.st.keyText = keyTextOf(e.pf.keyboard.waitFreshKey());
  return e.st.keyText;
}

void drainKeyboard(Editor& e) {
  while (e.pf.keyboard.pollKey()) {
  }
}

std::string nextKeyText(Editor& e) { return keyTextOf(e.pf.keyboard.readKey()); }

void beep(Editor& e) { e.pf.tone.tone(800, 4); }

}  // namespace kestra
