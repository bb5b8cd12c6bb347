// A test keyboard whose non-blocking poll can find keys: for Esc and other
// keys pressed while the program is busy (PRINT looks after every pass).
#pragma once

#include <deque>
#include <optional>

#include "support/test_platform.h"

namespace kestra::test {

class PollingKeyboard : public QueueKeyboard {
 public:
  // The key is waiting from the given poll on (1 = the next poll) until a
  // poll takes it. Keys for readKey stay in the inherited queue.
  void pushPolled(uint8_t ch, uint8_t scan, int fromPoll = 1);
  std::optional<RawKey> pollKey() override;
  // Keys queued for polling that nobody took.
  size_t polledLeft() const { return polled_.size(); }

 private:
  struct Polled {
    RawKey key;
    int atPoll;
  };
  std::deque<Polled> polled_;
};

}  // namespace kestra::test
