/*
 * Pins how key presses turn into the pair of character and scan code that a PC's keyboard firmware
 * reports. Keys known by name go through pcKeyFor and typed characters through pcCharKeyFor; both
 * take the modifiers held and return an empty optional when the combination yields no key. Tables
 * of expected pairs drive the larger tests, with a trace naming the failing row. The remaining
 * tests cover what other code derives from these pairs: the cursor's repeat lookup, the shift
 * bits, the Shift a character implies, and the scan code of a physical key.
 */
#include "platform/pc_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace kestra {
namespace {

// The four flags are left Shift, right Shift, Ctrl and Alt, in that order. Swapping two of them
// still compiles and would quietly test other modifiers.
constexpr Mods kNone{};
constexpr Mods kShift{true, false, false, false};
constexpr Mods kRShift{false, true, false, false};
constexpr Mods kCtrl{false, false, true, false};
constexpr Mods kAlt{false, false, false, true};
constexpr Mods kCtrlShift{true, false, true, false};

// One expected result for a named key. A ch of 0 means the key has no character and is told apart
// by its scan code alone, so both fields have to be compared.
struct NamedCase {
  PcKey key;
  Mods mods;
  int ch;
  int scan;
};

// Gives the modifiers as letters for the failure trace: kCtrlShift becomes "LC", kNone an empty
// text. The first piece is made a std::string because two plain literals cannot be joined with +.
std::string describe(Mods m) {
  return std::string(m.leftShift ? "L" : "") + (m.rightShift ? "R" : "") + (m.ctrl ? "C" : "") +
         (m.alt ? "A" : "");
}

// Function keys run in blocks of ten, one block per modifier: F1 with Ctrl is 5Eh, so F3 is 5Eh +
// 2 = 60h. The F3 row holds Shift as well and still expects 60h, which fixes that Ctrl wins over
// Shift.
TEST(PcKeys, NamedKeysGiveTheFirmwareCodes) {
  const NamedCase cases[] = {
      {PcKey::Esc, kNone, 27, 0x01},      {PcKey::Enter, kNone, 13, 0x1C},
      {PcKey::Enter, kCtrl, 10, 0x1C},    {PcKey::Tab, kNone, 9, 0x0F},
      {PcKey::Tab, kShift, 0, 0x0F},      {PcKey::Tab, kRShift, 0, 0x0F},
      {PcKey::Backspace, kNone, 8, 0x0E}, {PcKey::Space, kNone, 32, 0x39},
      {PcKey::Space, kShift, 32, 0x39},
      // Function keys and their Shift, Ctrl and Alt codes.
      {PcKey::F1, kNone, 0, 0x3B},        {PcKey::F10, kNone, 0, 0x44},
      {PcKey::F1, kShift, 0, 0x54},       {PcKey::F10, kRShift, 0, 0x5D},
      {PcKey::F1, kCtrl, 0, 0x5E},        {PcKey::F10, kCtrl, 0, 0x67},
      {PcKey::F3, kCtrlShift, 0, 0x60},   {PcKey::F1, kAlt, 0, 0x68},
      {PcKey::F10, kAlt, 0, 0x71},
      // The cursor block: char 0 alone, its keypad digit with Shift.
      {PcKey::Home, kNone, 0, 0x47},      {PcKey::Up, kNone, 0, 0x48},
      {PcKey::PgUp, kNone, 0, 0x49},      {PcKey::Left, kNone, 0, 0x4B},
      {PcKey::Right, kNone, 0, 0x4D},     {PcKey::End, kNone, 0, 0x4F},
      {PcKey::Down, kNone, 0, 0x50},      {PcKey::PgDn, kNone, 0, 0x51},
      {PcKey::Ins, kNone, 0, 0x52},       {PcKey::Del, kNone, 0, 0x53},
      {PcKey::Home, kShift, '7', 0x47},   {PcKey::Up, kShift, '8', 0x48},
      {PcKey::PgUp, kShift, '9', 0x49},   {PcKey::Left, kShift, '4', 0x4B},
      {PcKey::Right, kRShift, '6', 0x4D}, {PcKey::End, kShift, '1', 0x4F},
      {PcKey::Down, kShift, '2', 0x50},   {PcKey::PgDn, kShift, '3', 0x51},
      {PcKey::Ins, kShift, '0', 0x52},    {PcKey::Del, kShift, '.', 0x53},
      {PcKey::Left, kCtrl, 0, 0x73},      {PcKey::Right, kCtrl, 0, 0x74},
      {PcKey::End, kCtrl, 0, 0x75},       {PcKey::PgDn, kCtrl, 0, 0x76},
      {PcKey::Home, kCtrl, 0, 0x77},      {PcKey::PgUp, kCtrl, 0, 0x84},
      {PcKey::Up, kCtrl, 0, 0x8D},        {PcKey::Down, kCtrl, 0, 0x91},
      {PcKey::KP5, kNone, 0, 0x4C},       {PcKey::KPStar, kNone, '*', 0x37},
      {PcKey::KPMinus, kNone, '-', 0x4A}, {PcKey::KPPlus, kNone, '+', 0x4E},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(c.key) << " mods " << describe(c.mods));
    const auto got = pcKeyFor(c.key, c.mods);
    // Stops at an empty result, because the two lines below dereference it.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->ch, c.ch);
    EXPECT_EQ(got->scan, c.scan);
  }
}

TEST(PcKeys, ShiftedCursorKeysFeedTheRepeatWindowTable) {
  // The cell cursor's repeat window takes the last character of a key text
  // and looks it up in "784612GHKMOP": shifted keys give the digit, plain
  // keys the scan code, and both must point at the same step.
  const PcKey steps[] = {PcKey::Home, PcKey::Up, PcKey::Left, PcKey::Right, PcKey::End, PcKey::Down};
  const std::string table = "784612GHKMOP";
  // The order of steps has to match both halves of the table. Left is step 2: with Shift it gives
  // '4', found at 2, and plain it gives 4Bh, which is 'K', found at 6 + 2 = 8.
  for (int i = 0; i < 6; ++i) {
    const auto shifted = pcKeyFor(steps[i], kShift);
    const auto plain = pcKeyFor(steps[i], kNone);
    ASSERT_TRUE(shifted && plain);
    EXPECT_EQ(table.find(static_cast<char>(shifted->ch)), static_cast<size_t>(i));
    EXPECT_EQ(table.find(static_cast<char>(plain->scan)), static_cast<size_t>(6 + i));
  }
}

// One expected result for a typed character; c is the character as it arrives, which may already
// be the shifted one.
struct CharCase {
  char c;
  Mods mods;
  int ch;
  int scan;
};

// An uppercase letter or shifted sign needs no Shift flag: 'A' with kNone and 'a' with kShift both
// give 'A' with 1Eh. With Alt the digits leave their own scan codes: '1' moves from 02h to 78h,
// and '0', which follows '9' on the top row, gets 81h.
TEST(PcKeys, CharactersGiveTheUsKeyboardCodes) {
  const CharCase cases[] = {
      {'a', kNone, 'a', 0x1E},  {'A', kNone, 'A', 0x1E},   {'a', kShift, 'A', 0x1E},
      {'q', kNone, 'q', 0x10},  {'Q', kNone, 'Q', 0x10},   {'m', kNone, 'm', 0x32},
      {'z', kNone, 'z', 0x2C},  {'1', kNone, '1', 0x02},   {'1', kShift, '!', 0x02},
      {'!', kNone, '!', 0x02},  {'0', kNone, '0', 0x0B},   {'=', kNone, '=', 0x0D},
      {'+', kNone, '+', 0x0D},  {'-', kNone, '-', 0x0C},   {'[', kNone, '[', 0x1A},
      {'}', kNone, '}', 0x1B},  {';', kNone, ';', 0x27},   {'"', kNone, '"', 0x28},
      {'`', kNone, '`', 0x29},  {'~', kNone, '~', 0x29},   {'\\', kNone, '\\', 0x2B},
      {'|', kNone, '|', 0x2B},  {',', kNone, ',', 0x33},   {'.', kNone, '.', 0x34},
      {'?', kNone, '?', 0x35},  {' ', kNone, ' ', 0x39},
      // Ctrl+letter gives 1..26, Shift or not.
      {'a', kCtrl, 1, 0x1E},    {'q', kCtrl, 17, 0x10},    {'z', kCtrl, 26, 0x2C},
      {'Q', kCtrl, 17, 0x10},   {'[', kCtrl, 27, 0x1A},
      // Alt+letter gives character 0; Alt+digit the top-row codes 78h..83h.
      {'q', kAlt, 0, 0x10},     {'Q', kAlt, 0, 0x10},      {'m', kAlt, 0, 0x32},
      {'1', kAlt, 0, 0x78},     {'9', kAlt, 0, 0x80},      {'0', kAlt, 0, 0x81},
      {'-', kAlt, 0, 0x82},     {'=', kAlt, 0, 0x83},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "char '" << c.c << "' mods " << describe(c.mods));
    const auto got = pcCharKeyFor(c.c, c.mods);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->ch, c.ch);
    EXPECT_EQ(got->scan, c.scan);
  }
}

// An empty result differs from a key with character 0: the first means no key press at all, the
// second a press known by its scan code.
TEST(PcKeys, CombinationsTheFirmwareSwallowsGiveNothing) {
  EXPECT_FALSE(pcCharKeyFor('1', kCtrl));
  EXPECT_FALSE(pcCharKeyFor(';', kCtrl));
  // Tab is reached as PcKey::Tab, not as a character, so the control code gives nothing here.
  EXPECT_FALSE(pcCharKeyFor('\t', kNone));
  EXPECT_FALSE(pcCharKeyFor('\0', kNone));
  // A byte above 7Fh is negative where char is signed, and it has to be refused there too.
  EXPECT_FALSE(pcCharKeyFor(static_cast<char>(0xE9), kNone));
  EXPECT_FALSE(pcKeyFor(PcKey::Home, kAlt));
}

// Right Shift is bit 0 and left Shift bit 1, so both together give 1 + 2 = 3. Ctrl adds nothing to
// these bits.
TEST(PcKeys, ShiftBitsAndImpliedShift) {
  EXPECT_EQ(shiftBitsOf(kNone), 0);
  EXPECT_EQ(shiftBitsOf(kRShift), 1);
  EXPECT_EQ(shiftBitsOf(kShift), 2);
  EXPECT_EQ(shiftBitsOf(Mods{true, true, false, false}), 3);
  EXPECT_EQ(shiftBitsOf(kCtrl), 0);
  for (char c : std::string("ABZ!@#$%^&*()_+{}:\"~|<>?")) EXPECT_TRUE(pcCharNeedsShift(c)) << c;
  for (char c : std::string("abz1234567890-=[];'`\\,./ ")) EXPECT_FALSE(pcCharNeedsShift(c)) << c;
}

// The one table of physical keys' codes the front ends map through: each
// key named by its unshifted US character has the code that character's key
// gives, and anything else is Space's key.
TEST(PcKeys, Set1ScanOfAUsKeyIsTheCodeItsCharacterGives) {
  // Holds one character for each key, the unshifted one; a shifted sign here would fail, since
  // set1ScanOfUsKey answers it with Space's code.
  const std::string keys = "1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./ ";
  for (const char c : keys) {
    const auto raw = pcCharKeyFor(c, Mods{});
    ASSERT_TRUE(raw) << c;
    EXPECT_EQ(set1ScanOfUsKey(c), raw->scan) << c;
  }
  // The loop above only shows that two functions agree. These fixed numbers also catch an error
  // that both share.
  const std::pair<char, int> pinned[] = {{'1', 0x02}, {'=', 0x0D}, {'q', 0x10}, {']', 0x1B}, {'a', 0x1E},
                                         {'`', 0x29}, {'\\', 0x2B}, {'z', 0x2C}, {'/', 0x35}, {' ', 0x39}};
  for (const auto& [c, scan] : pinned) EXPECT_EQ(set1ScanOfUsKey(c), scan) << c;
  // 'Q' falls back to 39h here although pcCharKeyFor finds its key, because this lookup knows
  // unshifted characters only. The message prints the number, as some of these characters are not
  // printable.
  for (const char c : {'\0', 'Q', '!', '~', '\t'}) EXPECT_EQ(set1ScanOfUsKey(c), 0x39) << int{c};
}

}  // namespace
}  // namespace kestra
