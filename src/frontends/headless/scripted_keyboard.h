// A keyboard that types the keys of a replay script, with a person's timing:
// a key is typed only when the program waits for one.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "frontends/headless/script.h"
#include "platform/platform.h"

namespace kestra {

// Thrown when the program waits for a key and the script has run out.
struct ScriptEnd {};

// Thrown when the program keeps polling without ever waiting, with nothing
// left that a poll could receive: it would spin for ever.
struct EndlessPolling {};

class ScriptedKeyboard : public Keyboard {
 public:
  // shot is called with a shot's name the next time the program blocks;
  // waiting, when given, each time the program blocks with no key typed
  // ahead, before the shots.
  ScriptedKeyboard(std::vector<ScriptItem> items, std::function<void(const std::string&)> shot,
                   std::function<void()> waiting = {});

  // Takes the waiting key or, when there is none, types the script's next
  // key (taking the shots before it); ScriptEnd when the script is done.
  RawKey readKey() override;
  // Only keys typed ahead, or whose `after` count ran out, are ever here.
  std::optional<RawKey> pollKey() override;
  // The same as pollKey: a script has no time, only polls.
  std::optional<RawKey> pollKeyWithin(int ms) override;
  // Throws the typed-ahead keys away and types the script's next key.
  RawKey waitFreshKey() override;
  // The Shift bits of the last key typed so far.
  int shiftFlags() override { return shift_; }

  // Polls in a row without a blocking wait after which the program is taken
  // to spin.
  static constexpr int64_t kEndlessPolls = 5'000'000;

 private:
  struct Pending {
    size_t item;
    int64_t left;
  };
  // The program blocks: takes shots, types the next key (or group).
  void typeNext();
  void type(const ScriptKey& k);
  // Arms every `after` whose keys before it have all been typed.
  void armReady();
  // One keyboard poll: counts down the armed `after`s.
  std::optional<RawKey> poll();
  RawKey take();

  std::vector<ScriptItem> items_;
  std::vector<bool> typed_;  // per item: its keys are in the buffer (or gone)
  std::vector<bool> armed_;
  size_t next_ = 0;          // the first item not yet handled at a wait
  std::deque<RawKey> buffer_;
  std::vector<Pending> pending_;
  std::function<void(const std::string&)> shot_;
  std::function<void()> waiting_;
  int shift_ = 0;
  int64_t pollsInRow_ = 0;
};

}  // namespace kestra
