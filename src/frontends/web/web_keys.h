// Turns the page's keydown events into PC keyboard keys, as the desktop
// window does with SDL's: the same keys give the same codes in both.
#pragma once

#include <optional>
#include <string_view>

#include "platform/pc_keys.h"

namespace kestra {

// What the page reports with a keydown, besides KeyboardEvent.code and .key.
struct WebModifiers {
  bool shiftLeft = false;   // ShiftLeft held
  bool shiftRight = false;  // ShiftRight held
  bool ctrl = false;        // ctrlKey
  bool altLeft = false;     // AltLeft held
  bool altRight = false;    // AltRight held
  bool altGraph = false;    // getModifierState("AltGraph")
};

// The program's modifiers: right Alt is AltGr on many layouts and then
// types characters, not commands (Windows reports AltGr as Ctrl+Alt).
Mods modsOfWeb(WebModifiers m);

// The character the physical key `code` types unshifted on a US layout, or
// nothing for a key that types none there.
std::optional<char> usCharOfWebCode(std::string_view code);

// The key the firmware reports for a keydown of the physical key `code`
// typing `key`, or nothing (modifiers alone, F11, dead keys, unknown keys).
std::optional<RawKey> webKeyFor(std::string_view code, std::string_view key, WebModifiers m);

// The physical key (KeyboardEvent.code) that gives this set-1 scan code
// and the character it types on a US keyboard; nothing for another code.
struct WebKey {
  std::string_view code;
  char us;
};
std::optional<WebKey> webKeyOfScan(uint8_t scan);

}  // namespace kestra
