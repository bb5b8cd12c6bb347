/*
 * Plays script items to the program through a key buffer. A blocking read with an empty buffer
 * moves next_ on, taking shots until an item types something; polls only take buffered keys and
 * count down an armed `after`. typed_ ties the two paths together, so that a key typed by a poll
 * is skipped at the next wait.
 */
#include "frontends/headless/scripted_keyboard.h"

#include <algorithm>
#include <utility>

namespace kestra {

ScriptedKeyboard::ScriptedKeyboard(std::vector<ScriptItem> items, std::function<void(const std::string&)> shot,
                                   std::function<void()> waiting)
    : items_(std::move(items)), typed_(items_.size(), false), armed_(items_.size(), false), shot_(std::move(shot)),
      waiting_(std::move(waiting)) {
  armReady();
}

void ScriptedKeyboard::type(const ScriptKey& k) {
  buffer_.push_back(k.key);
  // Changes when the key is typed, not when it is taken: after a group, the flags are those of its
  // last key even while earlier ones are still buffered.
  shift_ = k.shift;
}

void ScriptedKeyboard::armReady() {
  // An `after` arms once everything before it that types keys has typed
  // them; its own key then counts as typed only when it is.
  for (size_t i = next_; i < items_.size(); ++i) {
    const ScriptItem& it = items_[i];
    if (it.kind == ScriptItem::Kind::Shot) continue;
    if (it.kind != ScriptItem::Kind::After) {
      if (!typed_[i]) return;
      continue;
    }
    // For a, after 2 b, after 3 c: typing a arms b with 2 polls, and c starts counting only once b
    // is typed.
    if (!armed_[i]) {
      armed_[i] = true;
      if (it.polls == 0) {
        type(it.keys[0]);
        typed_[i] = true;
      } else {
        pending_.push_back({i, it.polls});
      }
    }
    if (!typed_[i]) return;
  }
}

void ScriptedKeyboard::typeNext() {
  pollsInRow_ = 0;
  if (waiting_) waiting_();
  while (next_ < items_.size()) {
    const size_t i = next_++;
    const ScriptItem& it = items_[i];
    switch (it.kind) {
      case ScriptItem::Kind::Shot:
        shot_(it.name);
        continue;
      case ScriptItem::Kind::After:
        if (typed_[i]) continue;
        // The program waits before the count ran out: the key comes now.
        std::erase_if(pending_, [i](const Pending& p) { return p.item == i; });
        type(it.keys[0]);
        break;
      case ScriptItem::Kind::Key:
      case ScriptItem::Kind::TypeAhead:
        for (const ScriptKey& k : it.keys) type(k);
        break;
    }
    typed_[i] = true;
    armReady();
    return;
  }
  throw ScriptEnd{};
}

RawKey ScriptedKeyboard::take() {
  const RawKey k = buffer_.front();
  buffer_.pop_front();
  return k;
}

RawKey ScriptedKeyboard::readKey() {
  pollsInRow_ = 0;
  if (buffer_.empty()) typeNext();
  return take();
}

std::optional<RawKey> ScriptedKeyboard::poll() {
  std::optional<RawKey> got;
  // Taken before the countdown, so a key falling due on this poll is seen by a later one: with
  // after 1 x armed and an empty buffer, the first poll gives nothing and the second x.
  if (!buffer_.empty()) got = take();
  if (!pending_.empty()) {
    pollsInRow_ = 0;
    // Keys whose count runs out enter the buffer in script order.
    std::vector<size_t> due;
    for (Pending& p : pending_)
      if (--p.left == 0) due.push_back(p.item);
    if (!due.empty()) {
      std::erase_if(pending_, [](const Pending& p) { return p.left == 0; });
      std::sort(due.begin(), due.end());
      for (size_t i : due) {
        type(items_[i].keys[0]);
        typed_[i] = true;
      }
      // Comes after the loops over pending_, because it may append to it; a newly armed count
      // starts with the next poll.
      armReady();
    }
  } else if (!got && ++pollsInRow_ >= kEndlessPolls) {
    throw EndlessPolling{};
  }
  return got;
}

std::optional<RawKey> ScriptedKeyboard::pollKey() { return poll(); }

std::optional<RawKey> ScriptedKeyboard::pollKeyWithin(int) { return poll(); }

RawKey ScriptedKeyboard::waitFreshKey() {
  // Dropped keys keep their typed_ marks, so they are not typed again.
  buffer_.clear();
  pollsInRow_ = 0;
  typeNext();
  return take();
}

}  // namespace kestra
