// What the PC keyboard firmware (enhanced keyboard, scan code set 1) reports
// for a key pressed with modifiers. Front ends turn their own key events into
// these, so that the program sees the codes it was written for.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace kestra {

// The keys that are not typed characters. The cursor block means the numeric
// keypad's keys: the program uses their scan codes whatever Num Lock says.
enum class PcKey {
  Esc, Enter, Tab, Backspace, Space,
  Ins, Del, Home, End, PgUp, PgDn, Up, Down, Left, Right,
  KP5, KPStar, KPMinus, KPPlus,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
};

struct Mods {
  bool leftShift = false;
  bool rightShift = false;
  bool ctrl = false;
  bool alt = false;

  bool shift() const { return leftShift || rightShift; }
};

// The firmware's Shift bits for mods: bit 0 right Shift, bit 1 left Shift.
int shiftBitsOf(Mods mods);

// The key the firmware reports, or nothing for a combination it swallows.
// Alt wins over Ctrl, and Ctrl over Shift, as in the firmware.
std::optional<RawKey> pcKeyFor(PcKey key, Mods mods);

// The key of a US keyboard that types c (printable ASCII, space included),
// pressed with mods. Capitals and shifted symbols imply Shift; Shift with a
// lower-case letter or an unshifted symbol types the shifted character.
// Ctrl+letter gives 1..26, Alt+letter and Alt+digit character 0.
std::optional<RawKey> pcCharKeyFor(char c, Mods mods);

// The key that types the Unicode character codepoint, Ctrl and Alt left
// out: the US keyboard's own key for ASCII (with the character as typed),
// else the code page 437 character on the physical key with scan code scan.
// Nothing for control characters and characters code page 437 lacks.
std::optional<RawKey> pcTypedKeyFor(uint32_t codepoint, Mods mods, uint8_t scan);

// True when c is typed with Shift on a US keyboard (capitals, "!@#" ...).
bool pcCharNeedsShift(char c);

// The scan code in set 1 of the physical key that types us unshifted on a
// US keyboard (a lower-case letter, a digit, a symbol or the space), the
// code the program gets for characters other layouts put on that key;
// Space's for any other character. Front ends name their physical keys by
// that character: one table of codes for all of them.
uint8_t set1ScanOfUsKey(char us);
// The extra key beside the left Shift of 102-key keyboards, which a US
// layout does not have.
constexpr uint8_t kScanNonUsBackslash = 0x56;

}  // namespace kestra
