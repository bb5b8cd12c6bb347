/*
 * Checks how parseScript turns script text into keys, typed-ahead groups, counted keys and shots,
 * or into one error with a line number. Tests of good scripts go through parsed(), which reports
 * an unexpected error and hands back the script, while tests of bad or random text call
 * parseScript directly. Tables hold one token or faulty script per row, and longer scripts check
 * order, line numbers and escapes. The last test uses random text to check what must hold for good
 * and bad input alike.
 */
#include "frontends/headless/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace kestra {
namespace {

using Kind = ScriptItem::Kind;

// The streamed text is evaluated only when the check fails, that is, when there is an error to
// read. The check does not stop the test, so the script is returned either way.
Script parsed(std::string_view text) {
  Script s = parseScript(text);
  EXPECT_FALSE(s.error) << text << ": line " << s.error->line << ": " << s.error->message;
  return s;
}

// One token and the single key it must give. In shift, 1 is right Shift and 2 is left Shift, so
// Shift+RShift+Home expects 3.
struct KeyCase {
  const char* token;
  int ch;
  int scan;
  int shift;
};

TEST(ScriptReader, KeyTokensGiveFirmwareCodesAndShiftBits) {
  // The last plus of a token can be the key itself: Shift++ is left Shift with '+'. Ctrl with a
  // letter gives its place in the alphabet, so Ctrl+q is 17 and Ctrl+Z is 26 (0x1A), while Alt
  // with a letter gives character 0 and keeps the scan code.
  const KeyCase cases[] = {
      {"Esc", 27, 0x01, 0},       {"Enter", 13, 0x1C, 0},     {"Tab", 9, 0x0F, 0},
      {"Backspace", 8, 0x0E, 0},  {"Space", 32, 0x39, 0},     {"Ins", 0, 0x52, 0},
      {"Del", 0, 0x53, 0},        {"Home", 0, 0x47, 0},       {"End", 0, 0x4F, 0},
      {"PgUp", 0, 0x49, 0},       {"PgDn", 0, 0x51, 0},       {"Up", 0, 0x48, 0},
      {"Down", 0, 0x50, 0},       {"Left", 0, 0x4B, 0},       {"Right", 0, 0x4D, 0},
      {"KP5", 0, 0x4C, 0},        {"KP*", '*', 0x37, 0},      {"KP-", '-', 0x4A, 0},
      {"KP+", '+', 0x4E, 0},      {"F1", 0, 0x3B, 0},         {"F10", 0, 0x44, 0},
      // Names are read whatever their case.
      {"enter", 13, 0x1C, 0},     {"PGDN", 0, 0x51, 0},       {"f3", 0, 0x3D, 0},
      // Characters of a US keyboard; capitals and shifted symbols carry left Shift.
      {"a", 'a', 0x1E, 0},        {"A", 'A', 0x1E, 2},        {"7", '7', 0x08, 0},
      {"&", '&', 0x08, 2},        {"+", '+', 0x0D, 2},        {"'", '\'', 0x28, 0},
      {"~", '~', 0x29, 2},        {"/", '/', 0x35, 0},
      // Modifiers.
      {"Shift+Up", '8', 0x48, 2}, {"RShift+Up", '8', 0x48, 1}, {"Shift+a", 'A', 0x1E, 2},
      {"RShift+A", 'A', 0x1E, 1}, {"Shift+F3", 0, 0x56, 2},   {"Ctrl+F3", 0, 0x60, 0},
      {"Alt+F3", 0, 0x6A, 0},     {"Alt+q", 0, 0x10, 0},      {"alt+Q", 0, 0x10, 0},
      {"Ctrl+q", 17, 0x10, 0},    {"Ctrl+Shift+Tab", 0, 0x94, 2},
      {"Shift+RShift+Home", '7', 0x47, 3},                    {"Shift+Tab", 0, 0x0F, 2},
      {"Ctrl+Enter", 10, 0x1C, 0}, {"Alt+1", 0, 0x78, 0},     {"Ctrl+Left", 0, 0x73, 0},
      {"Shift++", '+', 0x0D, 2},  {"Ctrl+KP+", 0, 0x90, 0},
      // With Ctrl or Alt a letter's case adds no Shift: Ctrl+Z undoes, and
      // Ctrl+Shift+Z (like Ctrl+Y) redoes.
      {"Ctrl+Z", 0x1A, 0x2C, 0},  {"Ctrl+z", 0x1A, 0x2C, 0},  {"Ctrl+Shift+Z", 0x1A, 0x2C, 2},
      {"Ctrl+RShift+z", 0x1A, 0x2C, 1}, {"Ctrl+Y", 0x19, 0x15, 0}, {"Alt+M", 0, 0x32, 0},
      {"Ctrl+^", 0x1E, 0x07, 2},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.token);
    const Script s = parsed(c.token);
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].kind, Kind::Key);
    ASSERT_EQ(s.items[0].keys.size(), 1u);
    EXPECT_EQ(s.items[0].keys[0].key.ch, c.ch);
    EXPECT_EQ(s.items[0].keys[0].key.scan, c.scan);
    EXPECT_EQ(s.items[0].keys[0].shift, c.shift);
  }
}

TEST(ScriptReader, TextTypesEachCharacterWithEscapes) {
  // The raw string hands the backslashes to the parser as they stand, so the script itself holds
  // escaped quotes and a doubled backslash, which the parser must undo.
  const Script s = parsed(R"("Hi \"x\" \\ ok")");
  std::string typed;
  for (const ScriptItem& it : s.items) {
    ASSERT_EQ(it.kind, Kind::Key);
    typed += static_cast<char>(it.keys[0].key.ch);
  }
  EXPECT_EQ(typed, R"(Hi "x" \ ok)");
  EXPECT_EQ(s.items[0].keys[0].shift, 2);  // H
  EXPECT_EQ(s.items[1].keys[0].shift, 0);  // i
  EXPECT_EQ(s.items[2].keys[0].key.scan, 0x39);
  EXPECT_TRUE(parsed(R"("")").items.empty());
}

TEST(ScriptReader, BracesAfterShotAndComments) {
  const Script s = parsed(
      "# a whole comment line\n"
      "Enter   # the rest is a comment: Esc \"\n"
      "{ a \"bc\" Shift+Up }\n"
      "after 12 Esc\n"
      "shot print-1.stopped\n"
      "{Tab}x#comment\n");
  ASSERT_EQ(s.items.size(), 6u);
  EXPECT_EQ(s.items[0].kind, Kind::Key);
  EXPECT_EQ(s.items[0].line, 2);
  EXPECT_EQ(s.items[1].kind, Kind::TypeAhead);
  ASSERT_EQ(s.items[1].keys.size(), 4u);
  EXPECT_EQ(s.items[1].keys[2].key.ch, 'c');
  EXPECT_EQ(s.items[1].keys[3].key.scan, 0x48);
  EXPECT_EQ(s.items[1].line, 3);
  EXPECT_EQ(s.items[2].kind, Kind::After);
  EXPECT_EQ(s.items[2].polls, 12);
  EXPECT_EQ(s.items[2].keys[0].key.scan, 0x01);
  EXPECT_EQ(s.items[3].kind, Kind::Shot);
  EXPECT_EQ(s.items[3].name, "print-1.stopped");
  EXPECT_EQ(s.items[3].line, 5);
  EXPECT_EQ(s.items[4].kind, Kind::TypeAhead);  // braces need no spaces around them
  EXPECT_EQ(s.items[5].keys[0].key.ch, 'x');
  EXPECT_EQ(s.items[5].line, 6);
  // The carriage return must not stick to the key a. The count 1000000000 is still accepted;
  // ErrorsNameTheLine expects 1000000001 to fail.
  EXPECT_EQ(parsed("after 0 a\r\nafter 1000000000 b").items[1].polls, 1'000'000'000);
}

struct ErrorCase {
  const char* script;
  int line;
  const char* message;  // a part of it
};

TEST(ScriptReader, ErrorsNameTheLine) {
  const ErrorCase cases[] = {
      {"Enter\n\nFoo", 3, "unknown key 'Foo'"},
      {"Enter\nab", 2, "unknown key 'ab'"},
      {"Ctrl+Alt+Shift", 1, "unknown key"},
      {"Shift+", 1, "unknown key"},
      {"Ctrl+1", 1, "gives no key"},
      {"Alt+Home", 1, "gives no key"},
      {"a\n\"abc\nEnter", 2, "never closed"},
      {"\"a\\nb\"", 1, "unknown escape"},
      {"\"caf\xC3\xA9\"", 1, "no US keyboard"},
      {"a\n{ b\nc\n", 2, "never closed"},
      {"{ a { b } }", 1, "inside braces"},
      {"{ }", 1, "no keys"},
      {"\n}", 2, "without '{'"},
      {"{ shot x }", 1, "inside braces"},
      {"{ after 3 Esc }", 1, "inside braces"},
      {"after", 1, "count"},
      {"after x Esc", 1, "count"},
      {"after -1 Esc", 1, "count"},
      {"after 1000000001 Esc", 1, "too large"},
      {"after 99999999999999999999999999 Esc", 1, "too large"},
      {"after 3", 1, "one key"},
      {"after 3\n\n{ a }", 3, "one key"},
      {"after 3 shot x", 1, "one key"},
      {"shot", 1, "needs a name"},
      {"shot \"x\"", 1, "needs a name"},
      {"shot ../up", 1, "plain file name"},
      {"shot a/b", 1, "plain file name"},
      {"shot /etc/x", 1, "plain file name"},
      {"shot .hidden", 1, "plain file name"},
      {"shot a\\b", 1, "plain file name"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.script);
    const Script s = parseScript(c.script);
    ASSERT_TRUE(s.error);
    EXPECT_EQ(s.error->line, c.line);
    EXPECT_NE(s.error->message.find(c.message), std::string::npos) << s.error->message;
    EXPECT_TRUE(s.items.empty());
  }
}

TEST(ScriptReader, MessagesShowOnlyPrintableText) {
  // Three unprintable bytes and 200 letters make one unknown token, so the message can repeat
  // neither the bytes nor the whole token.
  const Script s = parseScript(std::string("\x01\x7f\xff") + std::string(200, 'z'));
  ASSERT_TRUE(s.error);
  for (char c : s.error->message) EXPECT_TRUE(c >= 32 && c < 127);
  EXPECT_LT(s.error->message.size(), 100u);
}

TEST(ScriptReader, AnyInputGivesItemsOrAnError) {
  // Random texts over the script's own alphabet: every one either reads or
  // gives an error with a line inside the text.
  const std::string alphabet = "ab{}\"\\# \n+Shift+Ctrl+after shot 0123456789EnterF1x/.";
  // The fixed seed and plain modulo give the same texts on every run, so a failure can be
  // repeated.
  std::mt19937 rng(7);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    const int len = static_cast<int>(rng() % 40);
    for (int i = 0; i < len; ++i) text += alphabet[rng() % alphabet.size()];
    const Script s = parseScript(text);
    if (s.error) {
      const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
      EXPECT_GE(s.error->line, 1) << text;
      EXPECT_LE(s.error->line, lines) << text;
    }
    for (const ScriptItem& it : s.items) {
      if (it.kind == Kind::Shot) EXPECT_TRUE(isPlainShotName(it.name));
      else EXPECT_FALSE(it.keys.empty());
    }
  }
}

}  // namespace
}  // namespace kestra
