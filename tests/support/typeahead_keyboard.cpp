/*
 * Lets polls and timed waits take keys from the front of the queue, without setting the shift
 * state as a blocking read does.
 */
#include "support/typeahead_keyboard.h"


namespace kestra::test {

std::optional<RawKey> TypeAheadKeyboard::pollKey() {
  ++polls;
  if (keys.empty()) return std::nullopt;
  const RawKey key = keys.front().key;
  keys.pop_front();
  return key;
}

std::optional<RawKey> TypeAheadKeyboard::pollKeyWithin(int) {
  ++windowWaits;
  if (onWindowWait) onWindowWait();
  if (keys.empty()) return std::nullopt;
  const RawKey key = keys.front().key;
  keys.pop_front();
  return key;
}

}  // namespace kestra::test
