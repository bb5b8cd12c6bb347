// The page's keydown events as the firmware's keys: the cases of the
// desktop window's mapping, and the browser's own ways of reporting keys.
#include "frontends/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "web_modifiers.h"

namespace kestra {
namespace {

// One keydown event and the key it must become.
struct Case {
  const char* what;
  const char* code;
  const char* key;
  WebModifiers mods;
  // nullopt means the event must give no key at all, which differs from a key whose character is
  // 0, such as the arrows. In the table the outer braces make the optional and the inner ones the
  // pair.
  std::optional<std::pair<int, int>> expected;  // character, scan
};

// Where a layout matters, the rows fix which of code and key decides. Ctrl with KeyZ and "y"
// follows the character: 0x19, with the scan of Y, 0x15. Ctrl with a Cyrillic letter has no such
// character and falls back on the place, so KeyQ gives 17, Q being the 17th letter. "@" typed on
// KeyQ takes scan 0x03, the same as on Digit2, while the accented e beyond ASCII keeps the scan of
// KeyE.
const Case kCases[] = {
    {"cursor key", "ArrowRight", "ArrowRight", kNone, {{0, 0x4D}}},
    {"letter", "KeyC", "c", kNone, {{'c', 0x2E}}},
    {"capital", "KeyA", "A", kLShift, {{'A', 0x1E}}},
    {"shifted digit", "Digit1", "!", kLShift, {{'!', 0x02}}},
    {"space", "Space", " ", kNone, {{' ', 0x39}}},
    {"keypad with Num Lock on", "Numpad8", "8", kNone, {{0, 0x48}}},
    {"keypad with Num Lock off", "Numpad8", "ArrowUp", kNone, {{0, 0x48}}},
    {"Shift with the keypad", "Numpad6", "6", kLShift, {{'6', 0x4D}}},
    {"keypad star", "NumpadMultiply", "*", kNone, {{'*', 0x37}}},
    {"keypad Enter", "NumpadEnter", "Enter", kNone, {{13, 0x1C}}},
    {"Ctrl+Enter", "Enter", "Enter", kCtrl, {{10, 0x1C}}},
    {"Shift+Tab", "Tab", "Tab", kLShift, {{0, 0x0F}}},
    {"Alt+letter", "KeyQ", "q", kLAlt, {{0, 0x10}}},
    {"Ctrl+letter", "KeyQ", "q", kCtrl, {{17, 0x10}}},
    {"Ctrl+Z, the undo key", "KeyZ", "z", kCtrl, {{0x1A, 0x2C}}},
    {"Ctrl+Shift+Z, a redo key", "KeyZ", "Z", {.shiftLeft = true, .ctrl = true}, {{0x1A, 0x2C}}},
    {"Ctrl+Y where a German layout puts Y", "KeyZ", "y", kCtrl, {{0x19, 0x15}}},
    {"Alt+digit", "Digit3", "3", kLAlt, {{0, 0x7A}}},
    {"right Alt without AltGr is Alt", "KeyL", "l", kRAlt, {{0, 0x26}}},
    {"Ctrl on another script's letter goes by the key's place", "KeyQ", "\xD0\xB9", kCtrl, {{17, 0x10}}},
    {"function key", "F1", "F1", kNone, {{0, 0x3B}}},
    {"Shift+F3 with right Shift", "F3", "F3", kRShift, {{0, 0x56}}},
    {"Ctrl+F10", "F10", "F10", kCtrl, {{0, 0x67}}},
    {"Alt+F1", "F1", "F1", kLAlt, {{0, 0x68}}},
    {"AltGr types its character", "Digit2", "@", kAltGr, {{'@', 0x03}}},
    {"AltGr as Ctrl+Alt types its character", "KeyQ", "@", kWindowsAltGr, {{'@', 0x03}}},
    {"character beyond ASCII keeps its key's scan", "KeyE", "\xC3\xA9", kAltGr, {{0x82, 0x12}}},
    {"F11 is the page's", "F11", "F11", kNone, std::nullopt},
    {"Shift alone", "ShiftLeft", "Shift", kLShift, std::nullopt},
    {"dead key", "Quote", "Dead", kNone, std::nullopt},
    {"a modifier change without a key", "", "", kNone, std::nullopt},
    {"Alt with the keypad is swallowed", "Numpad4", "4", kLAlt, std::nullopt},
};

TEST(WebKeys, KeydownsGiveTheFirmwaresKeys) {
  for (const Case& c : kCases) {
    const auto raw = webKeyFor(c.code, c.key, c.mods);
    // Rows without an expected key end here, before raw or expected is dereferenced.
    if (!c.expected) {
      EXPECT_FALSE(raw.has_value()) << c.what;
      continue;
    }
    // Has to be an ASSERT because raw is dereferenced next; a missing key therefore ends the test
    // and leaves the later rows unchecked.
    ASSERT_TRUE(raw.has_value()) << c.what;
    // Widened to int so that the pair has the type of expected and a failure prints numbers, not
    // characters.
    EXPECT_EQ(std::make_pair(int{raw->ch}, int{raw->scan}), *c.expected) << c.what;
  }
}

// Left Shift is bit value 2 and right Shift 1, so both together give 3. AltGr reported as Ctrl+Alt
// must count as neither Ctrl nor Alt, or the character it types would be taken for a Ctrl or Alt
// key.
TEST(WebKeys, ShiftBitsFollowTheSidesHeld) {
  EXPECT_EQ(shiftBitsOf(modsOfWeb(kLShift)), 2);
  EXPECT_EQ(shiftBitsOf(modsOfWeb(kRShift)), 1);
  EXPECT_EQ(shiftBitsOf(modsOfWeb({.shiftLeft = true, .shiftRight = true})), 3);
  EXPECT_FALSE(modsOfWeb(kWindowsAltGr).ctrl);
  EXPECT_FALSE(modsOfWeb(kWindowsAltGr).alt);
}

// The page names each physical key by its KeyboardEvent.code, which the UI
// Events standard gives by what the key types on a US layout; the scan code
// then comes from the one platform table. A wrong entry of the page's table
// fails here.
TEST(WebKeys, EveryTypingKeyIsNamedAsItsCodeSays) {
  std::vector<std::pair<std::string, char>> codes = {
      {"Minus", '-'},     {"Equal", '='},     {"BracketLeft", '['}, {"BracketRight", ']'}, {"Semicolon", ';'},
      {"Quote", '\''},    {"Backquote", '`'}, {"Backslash", '\\'},  {"Comma", ','},        {"Period", '.'},
      {"Slash", '/'},     {"Space", ' '},
  };
  for (char c = 'a'; c <= 'z'; ++c) codes.emplace_back(std::string("Key") + static_cast<char>(c - 32), c);
  for (char c = '0'; c <= '9'; ++c) codes.emplace_back(std::string("Digit") + c, c);
  for (const auto& [code, us] : codes) {
    SCOPED_TRACE(code);
    EXPECT_EQ(usCharOfWebCode(code), us);
    // A character beyond ASCII keeps the scan code of the key that typed it.
    const auto raw = webKeyFor(code, "\xC3\xA9", kAltGr);  // e acute
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->scan, set1ScanOfUsKey(us));
  }
  EXPECT_FALSE(usCharOfWebCode("Numpad1"));
  EXPECT_FALSE(usCharOfWebCode("IntlBackslash"));
  const auto intl = webKeyFor("IntlBackslash", "\xC3\xA9", kAltGr);
  ASSERT_TRUE(intl);
  EXPECT_EQ(intl->scan, kScanNonUsBackslash);
}

}  // namespace
}  // namespace kestra
