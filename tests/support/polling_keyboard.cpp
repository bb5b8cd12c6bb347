/*
 * Holds each key back until its poll number comes up.
 */
#include "support/polling_keyboard.h"

namespace kestra::test {

void PollingKeyboard::pushPolled(uint8_t ch, uint8_t scan, int fromPoll) {
  polled_.push_back({{ch, scan}, polls + fromPoll});
}

std::optional<RawKey> PollingKeyboard::pollKey() {
  ++polls;
  // Only the front is looked at, so a late key delays those behind it.
  if (polled_.empty() || polled_.front().atPoll > polls) return std::nullopt;
  const RawKey key = polled_.front().key;
  polled_.pop_front();
  return key;
}

}  // namespace kestra::test
