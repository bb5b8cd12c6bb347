/*
 * Reads keys through the platform's Keyboard and passes them on either as fields of the editor
 * state or as key text; only readKeyOrPointer lets a pointer event through to its caller.
 */
#include "model/keyboard.h"

namespace kestra {

std::string keyTextOf(RawKey key) {
  if (key.ch != 0) return std::string(1, static_cast<char>(key.ch));
  // The braces build a string of two characters, so the leading zero is kept: scan 0x10 gives the
  // bytes 00 10.
  return std::string{'\0', static_cast<char>(key.scan)};
}

namespace {

// A blocking read that skips pointer events.
RawKey nextKey(Keyboard& k) {
  RawKey key = k.readKey();
  while (key.isPointer()) key = k.readKey();
  return key;
}

}  // namespace

std::optional<PointerEvent> readKeyOrPointer(Editor& e) {
  if (e.journal) e.journal->beforeKey(e);
  const RawKey key = e.pf.keyboard.readKey();
  if (key.isPointer()) return key.pointer;
  e.st.keyChar = key.ch;
  e.st.keyScan = key.scan;
  e.st.keyShift = static_cast<int16_t>(e.pf.keyboard.shiftFlags() & 3);
  return std::nullopt;
}

void readKey(Editor& e) {
  while (readKeyOrPointer(e)) {
  }
}

std::string pollKey(Editor& e) {
  auto key = e.pf.keyboard.pollKey();
  while (key && key->isPointer()) key = e.pf.keyboard.pollKey();
  return key ? keyTextOf(*key) : std::string{};
}

std::string waitForKey(Editor& e) {
  RawKey key = e.pf.keyboard.waitFreshKey();
  // Only the first read throws typed keys away; going on with nextKey keeps a key typed after the
  // pointer event.
  if (key.isPointer()) key = nextKey(e.pf.keyboard);
  e.st.keyText = keyTextOf(key);
  return e.st.keyText;
}

void drainKeyboard(Editor& e) {
  // Tests the raw key, so a pointer event is dropped too and does not end the loop.
  while (e.pf.keyboard.pollKey()) {
  }
}

std::string nextKeyText(Editor& e) { return keyTextOf(nextKey(e.pf.keyboard)); }

void beep(Editor& e) { e.pf.tone.tone(800, 4); }

}  // namespace kestra
