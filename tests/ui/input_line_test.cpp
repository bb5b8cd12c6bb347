/*
 * Exercises reading a typed line at the prompt by queueing keystrokes first and then calling
 * readInputLine, which takes them until Enter or Esc ends the entry. Results are checked in three
 * places: the stored inputText, the characters on the screen and the recorded tones. Each key
 * sequence therefore has to end with Enter or Esc.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/input_line.h"
#include "support/test_platform.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

using Tones = std::vector<std::pair<int, int>>;
const std::pair<int, int> kBeep{800, 4};

// "Filename: " takes columns 3..12 of the prompt line; typing starts at 13.
constexpr int kTypingCol = 13;

struct LineInput : ::testing::Test {
  test::TestEditor t;
  void SetUp() override {
    t.start();
    showPrompt(t.e, "Filename: ");
  }
  void enter() { t.key(13, 0x1C); }
  void esc() { t.key(27, 0x01); }
  void backspace() { t.key(8, 0x0E); }
  // A cursor key arrives with character 0, so only its scan code tells it apart.
  void left() { t.key(0, 0x4B); }
  std::string typed(int n) const { return std::string(t.screen.textAt(kPromptRow, kTypingCol, n)); }
  // Whether any pixel of the 8 x 8 character cell at (row, col) is set.
  bool cellInked(int row, int col) const {
    // Rows and columns count from 1, pixels from 0: cell (3, 5) covers x 32..39 and y 16..23.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (t.screen.pixel((col - 1) * 8 + x, (row - 1) * 8 + y)) return true;
    return false;
  }
};

TEST_F(LineInput, TypedTextFollowsThePrompt) {
  t.type("CHART1");
  enter();
  readInputLine(t.e, 14);
  EXPECT_EQ(t.e.st.inputText, "CHART1");
  EXPECT_EQ(t.screen.textAt(kPromptRow, 3, 16), "Filename: CHART1");
  EXPECT_TRUE(t.tone.tones.empty());
  EXPECT_TRUE(t.keyboard.keys.empty());
}

// Sixteen letters against a limit of 14: O and P are refused with one beep each, and the fifteenth
// column stays blank.
TEST_F(LineInput, CharactersBeyondTheMaximumBeepAndAreNotTaken) {
  t.type("ABCDEFGHIJKLMNOP");
  enter();
  readInputLine(t.e, 14);
  EXPECT_EQ(t.e.st.inputText, "ABCDEFGHIJKLMN");
  EXPECT_EQ(t.tone.tones, (Tones{kBeep, kBeep}));
  EXPECT_EQ(typed(15), "ABCDEFGHIJKLMN ");
}

// The refused O was never stored, so the backspace removes N and leaves 13 letters.
TEST_F(LineInput, BackspaceAfterTheLimitRemovesTheLastCharacter) {
  t.type("ABCDEFGHIJKLMNO");
  backspace();
  enter();
  readInputLine(t.e, 14);
  EXPECT_EQ(t.e.st.inputText, "ABCDEFGHIJKLM");
  EXPECT_EQ(t.tone.tones, Tones{kBeep});
  EXPECT_EQ(typed(15), "ABCDEFGHIJKLM  ");
}

TEST_F(LineInput, EditingKeys) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint8_t, uint8_t>> keys;  // character, scan
    std::string result;
  };
  const Case cases[] = {
      {"enter at once", {{13, 0x1C}}, ""},
      {"esc after typing", {{'a', 0x1E}, {'b', 0x30}, {27, 0x01}}, ""},
      {"left works as backspace", {{'a', 0x1E}, {'b', 0x30}, {0, 0x4B}, {'c', 0x2E}, {13, 0x1C}}, "ac"},
      {"other cursor and function keys do nothing",
       {{'a', 0x1E}, {0, 0x4D}, {0, 0x48}, {0, 0x50}, {0, 0x47}, {0, 0x3B}, {0, 0x53}, {'b', 0x30}, {13, 0x1C}},
       "ab"},
      {"backspace on empty does nothing", {{8, 0x0E}, {0, 0x4B}, {'z', 0x2C}, {13, 0x1C}}, "z"},
      {"control characters are taken", {{9, 0x0F}, {1, 0x1E}, {13, 0x1C}}, "\t\x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto [ch, scan] : c.keys) t.key(ch, scan);
    // Old text must not survive, least of all in the cases that expect an empty result.
    t.e.st.inputText = "stale";
    readInputLine(t.e, 14);
    EXPECT_EQ(t.e.st.inputText, c.result);
    EXPECT_TRUE(t.tone.tones.empty());
    // The cases share one editor, so a leftover key would be read by the next case.
    EXPECT_TRUE(t.keyboard.keys.empty());
    showPrompt(t.e, "Filename: ");
  }
}

TEST_F(LineInput, BackspaceErasesOnScreen) {
  t.type("abc");
  backspace();
  backspace();
  enter();
  readInputLine(t.e, 14);
  EXPECT_EQ(t.e.st.inputText, "a");
  EXPECT_EQ(typed(3), "a  ");
}

TEST_F(LineInput, CellTextCursorIsPutBack) {
  // A text cursor shown in the zoom window at row 3, column 5.
  t.e.st.textRow = 3;
  t.e.st.textCol = 5;
  toggleTextCursor(t.e);
  // Makes sure the block was there beforehand; otherwise the check after the read would prove
  // nothing about restoring it.
  ASSERT_TRUE(cellInked(3, 5));
  // After the backspace only "a" is left in column 13, so typing stands at column 14 when Enter
  // comes.
  t.type("ab");
  backspace();
  enter();
  readInputLine(t.e, 14);
  EXPECT_EQ(t.e.st.textRow, 3);
  EXPECT_EQ(t.e.st.textCol, 5);
  EXPECT_TRUE(cellInked(3, 5));
  // No cursor block is left at the typing position.
  EXPECT_FALSE(cellInked(kPromptRow, kTypingCol + 1));
}

// Column 0 means there is no text cursor, and the read must not create one, neither in the zoom
// window nor at column 15, just after "ab".
TEST_F(LineInput, WithoutCellTextCursorNoneAppears) {
  t.e.st.textCol = 0;
  t.type("ab");
  enter();
  readInputLine(t.e, 14);
  EXPECT_EQ(t.e.st.textCol, 0);
  EXPECT_FALSE(cellInked(3, 5));
  EXPECT_FALSE(cellInked(kPromptRow, kTypingCol + 2));
}

}  // namespace
}  // namespace kestra
