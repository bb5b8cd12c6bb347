/*
 * Turns keys and characters with their modifiers into the firmware's pairs of character and scan
 * code. Named keys go through pcKeyFor, which tries the function keys, then kPad, then a switch.
 * Characters are looked up in kRows by pcCharKeyFor, and pcTypedKeyFor builds on that lookup for
 * Unicode input. No state is kept between calls.
 */
#include "platform/pc_keys.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace kestra {
namespace {

RawKey key(int ch, int scan) { return RawKey{static_cast<uint8_t>(ch), static_cast<uint8_t>(scan)}; }

// The US keyboard's character rows: unshifted, shifted, scan of the first key.
struct KeyRow {
  const char* plain;
  const char* shifted;
  int firstScan;
};
// A key's scan code is firstScan plus its position in the string, so both strings of a row must
// list the same keys in the same order: 'e' is at 2 in the second row, giving 0x10 + 2 = 0x12.
constexpr KeyRow kRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

// The cursor block on the numeric keypad: scan, the digit it types with
// Shift, and its Ctrl code.
struct PadKey {
  PcKey key;
  int scan;
  char digit;
  int ctrlScan;
};
constexpr PadKey kPad[] = {
    {PcKey::Home, kScanHome, '7', 0x77},
    {PcKey::Up, kScanUp, '8', 0x8D},
    {PcKey::PgUp, kScanPgUp, '9', 0x84},
    {PcKey::Left, kScanLeft, '4', 0x73},
    {PcKey::KP5, kScanKeypad5, '5', 0x8F},
    {PcKey::Right, kScanRight, '6', 0x74},
    {PcKey::End, kScanEnd, '1', 0x75},
    {PcKey::Down, kScanDown, '2', 0x91},
    {PcKey::PgDn, kScanPgDn, '3', 0x76},
    {PcKey::Ins, kScanIns, '0', 0x92},
    {PcKey::Del, kScanDel, '.', 0x93},
};

}  // namespace

int shiftBitsOf(Mods mods) { return (mods.rightShift ? 1 : 0) | (mods.leftShift ? 2 : 0); }

std::optional<RawKey> pcKeyFor(PcKey k, Mods m) {
  if (k >= PcKey::F1 && k <= PcKey::F10) {
    // The offset counts on F1 to F10 being consecutive in PcKey and in each of the four scan code
    // blocks: F3 gives 2.
    const int n = static_cast<int>(k) - static_cast<int>(PcKey::F1);
    if (m.alt) return key(0, kScanAltF1 + n);
    if (m.ctrl) return key(0, kScanCtrlF1 + n);
    if (m.shift()) return key(0, kScanShiftF1 + n);
    return key(0, kScanF1 + n);
  }
  for (const PadKey& p : kPad) {
    if (p.key != k) continue;
    if (m.alt) return std::nullopt;  // Alt with the keypad enters a character code
    if (m.ctrl) return key(0, p.ctrlScan);
    if (m.shift()) return key(p.digit, p.scan);
    return key(0, p.scan);
  }
  switch (k) {
    case PcKey::Esc:
      return m.alt ? key(0, kScanEsc) : key(kCharEsc, kScanEsc);
    case PcKey::Enter:
      if (m.alt) return key(0, kScanEnter);
      return key(m.ctrl ? 10 : kCharEnter, kScanEnter);
    case PcKey::Tab:
      if (m.alt) return key(0, 0xA5);
      if (m.ctrl) return key(0, 0x94);
      return key(m.shift() ? 0 : 9, kScanTab);
    case PcKey::Backspace:
      if (m.alt) return key(0, kScanBackspace);
      return key(m.ctrl ? 127 : kCharBackspace, kScanBackspace);
    case PcKey::Space:
      return key(32, 0x39);
    case PcKey::KPStar:
      if (m.alt) return key(0, 0x37);
      return m.ctrl ? key(0, 0x96) : key('*', 0x37);
    case PcKey::KPMinus:
      if (m.alt) return key(0, kScanKeypadMinus);
      return m.ctrl ? key(0, 0x8E) : key('-', kScanKeypadMinus);
    case PcKey::KPPlus:
      if (m.alt) return key(0, kScanKeypadPlus);
      return m.ctrl ? key(0, 0x90) : key('+', kScanKeypadPlus);
    default:
      return std::nullopt;
  }
}

bool pcCharNeedsShift(char c) {
  // strchr also finds the terminating zero, which would make '\0' count as shifted.
  if (c == '\0') return false;
  for (const KeyRow& r : kRows)
    if (std::strchr(r.shifted, c)) return true;
  return false;
}

std::optional<RawKey> pcCharKeyFor(char c, Mods m) {
  if (c == ' ') return pcKeyFor(PcKey::Space, m);
  if (c == '\0') return std::nullopt;
  for (int row = 0; row < 4; ++row) {
    const KeyRow& r = kRows[row];
    const char* at = std::strchr(r.plain, c);
    if (!at) at = std::strchr(r.shifted, c);
    if (!at) continue;
    const int i = static_cast<int>(at - (std::strchr(r.plain, c) ? r.plain : r.shifted));
    const int scan = r.firstScan + i;
    const char plain = r.plain[i];
    const bool shift = m.shift() || pcCharNeedsShift(c);
    // Alt on the top row has its own codes, from '1' at 0x78 to '=' at 0x78 + 11 = 0x83; the other
    // rows keep their scan code.
    if (m.alt) return row == 0 ? key(0, 0x78 + i) : key(0, scan);
    if (m.ctrl) {
      if (plain >= 'a' && plain <= 'z') return key(plain - 'a' + 1, scan);
      // Chosen by the unshifted character, so Ctrl with '_' or '-' gives 0x1F.
      switch (plain) {
        case '[': return key(0x1B, scan);
        case ']': return key(0x1D, scan);
        case '\\': return key(0x1C, scan);
        case '-': return key(0x1F, scan);
        case '6': return key(0x1E, scan);
        case '2': return key(0, scan);
        default: return std::nullopt;
      }
    }
    return key(shift ? r.shifted[i] : plain, scan);
  }
  return std::nullopt;
}

uint8_t set1ScanOfUsKey(char us) {
  // Without this test '\0' would match the end of the first row and give 0x02 + 12 = 0x0E instead
  // of Space's code.
  if (us != '\0')
    for (const KeyRow& r : kRows)
      if (const char* at = std::strchr(r.plain, us)) return static_cast<uint8_t>(r.firstScan + (at - r.plain));
  return 0x39;
}

std::optional<RawKey> pcTypedKeyFor(uint32_t codepoint, Mods mods, uint8_t scan) {
  const int ch = unicodeToCp437(codepoint);
  if (ch < 32) return std::nullopt;
  if (ch < 128) {
    // With Ctrl or Alt left set, the lookup could give a control code, character 0 or nothing.
    mods.ctrl = mods.alt = false;
    if (auto raw = pcCharKeyFor(static_cast<char>(ch), mods)) {
      // Shift may disagree with the character, as under Caps Lock: 'a' with Shift held is looked
      // up as 'A', so the typed one is put back.
      raw->ch = static_cast<uint8_t>(ch);
      return raw;
    }
  }
  // Character 127 also ends up here, since no row holds it.
  return RawKey{static_cast<uint8_t>(ch), scan};
}

}  // namespace kestra
