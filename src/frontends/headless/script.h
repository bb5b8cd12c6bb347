// The replay script language: keys, typed-ahead groups, keys typed while the
// program is busy, and screenshots. Reading a script is a pure function from
// text to items, safe on any input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kestra {

// One key as the person presses it: what the firmware reports and the Shift
// bits held with it.
struct ScriptKey {
  RawKey key;
  int shift = 0;  // bit 0 right Shift, bit 1 left Shift
};

struct ScriptItem {
  enum class Kind {
    Key,        // keys[0], typed when the program waits for a key
    TypeAhead,  // { ... }: keys all enter the buffer at once
    After,      // after N K: keys[0] enters the buffer after N polls
    Shot,       // shot NAME: a screenshot at the next wait for a key
  };
  Kind kind = Kind::Key;
  std::vector<ScriptKey> keys;
  int64_t polls = 0;  // After
  std::string name;   // Shot: a plain file name, without ".png"
  int line = 1;       // where the item starts, for messages
};

struct ScriptError {
  int line = 1;
  std::string message;
};

struct Script {
  std::vector<ScriptItem> items;
  std::optional<ScriptError> error;  // set when the text is no valid script
};

// The largest count `after` takes.
constexpr int64_t kMaxAfterPolls = 1'000'000'000;

Script parseScript(std::string_view text);

// One key token (Enter, F3, Shift+Up, Ctrl+Shift+k, a, ...) as a key; nothing
// when the token names no key a PC keyboard can give.
std::optional<ScriptKey> parseKeyToken(std::string_view token);

// Whether a shot name is a plain file name that stays inside the out folder.
bool isPlainShotName(std::string_view name);

}  // namespace kestra
