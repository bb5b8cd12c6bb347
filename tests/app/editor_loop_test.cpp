#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/editor_loop.h"
#include "platform/keys.h"
#include "support/test_platform.h"

namespace kestra {
namespace {

// One key handed to the editor loop's router, as readKey would leave it.
void route(test::TestEditor& t, int ch, int scan, int shift = 0) {
  t.e.st.keyChar = static_cast<int16_t>(ch);
  t.e.st.keyScan = static_cast<int16_t>(scan);
  t.e.st.keyShift = static_cast<int16_t>(shift);
  dispatchKey(t.e);
}

// A Process symbol in the top-left cell, so that typing has a field to go to.
void startWithProcess(test::TestEditor& t) {
  t.start();
  route(t, 0, 0x3B);  // F1
  ASSERT_EQ(t.e.page.cellSymbol[1][1], 1);
  t.tone.tones.clear();
}

TEST(EditorLoop, IgnoredKeysChangeNothingAndMakeNoSound) {
  struct Case {
    const char* what;
    int ch, scan, shift;
  };
  const Case cases[] = {
      {"Esc", 27, 0x01, 0},        {"keypad 5", 0, 0x4C, 0},    {"Shift+keypad 5", '5', 0x4C, 2},
      {"Ctrl+Right", 0, 0x74, 0},  {"Ctrl+Home", 0, 0x77, 0},   {"Alt+1", 0, 0x78, 0},
      {"Alt+=", 0, 0x83, 0},       {"scan code 0", 0, 0, 0},    {"Ctrl+Tab", 0, 0x94, 0},
      {"Caps Lock", 0, 0x3A, 0},   {"F11", 0, 0x85, 0},
  };
  for (const Case& c : cases) {
    test::TestEditor t;
    startWithProcess(t);
    const auto before = t.screen.bits;
    const EditorState st = t.e.st;
    route(t, c.ch, c.scan, c.shift);
    EXPECT_EQ(t.screen.bits, before) << c.what;
    EXPECT_EQ(t.e.st.cursorRow, st.cursorRow) << c.what;
    EXPECT_EQ(t.e.st.textCol, st.textCol) << c.what;
    EXPECT_EQ(t.e.st.paletteMenu, st.paletteMenu) << c.what;
    EXPECT_EQ(t.e.page.cellText[1][1], t.e.st.blankLine) << c.what;
    EXPECT_TRUE(t.tone.tones.empty()) << c.what;
  }
}

TEST(EditorLoop, CharacterKeysTypeAndAltLettersChooseCommands) {
  test::TestEditor t;
  startWithProcess(t);
  // Plain Q types into field 1 (column 6); Ctrl+Q reaches text entry too,
  // which ignores codes below 32; keypad minus and Space are typed.
  route(t, 'q', 0x10);
  route(t, 17, 0x10);
  route(t, '-', 0x4A);
  route(t, ' ', 0x39);
  route(t, '+', 0x4E);
  EXPECT_EQ(t.e.page.cellText[1][1].view(6, 4), "q- +");
  EXPECT_TRUE(t.tone.tones.empty());
  // Alt+Q (character 0) goes to the menu: the choice tone, then Esc drops it.
  t.key(27, 0x01);
  route(t, 0, 0x10);
  ASSERT_EQ(t.tone.tones.size(), 1u);
  EXPECT_EQ(t.tone.tones[0], std::make_pair(360, 1));
  EXPECT_TRUE(t.keyboard.keys.empty());
  EXPECT_EQ(t.e.page.cellText[1][1].view(6, 4), "q- +");
}

TEST(EditorLoop, CursorKeysMoveTheCellWithShiftAndTheTextCursorWithout) {
  test::TestEditor t;
  startWithProcess(t);
  // Up alone (also keypad 8 with Num Lock, which types "8") moves the text
  // cursor to the last field; with either Shift the cell cursor moves.
  route(t, 0, 0x48);
  EXPECT_EQ(t.e.st.currentField, 3);
  route(t, '8', 0x48);
  EXPECT_EQ(t.e.st.currentField, 2);
  EXPECT_EQ(t.e.st.cursorRow, 1);
  route(t, 0, 0x48, 2);
  EXPECT_EQ(t.e.st.cursorRow, 12);
  route(t, '8', 0x48, 1);
  EXPECT_EQ(t.e.st.cursorRow, 11);
  EXPECT_EQ(t.e.st.cursorCol, 1);
}

TEST(EditorLoop, TabAndFunctionKeysReachThePaletteAndTheCell) {
  test::TestEditor t;
  t.start();
  route(t, 9, 0x0F);
  EXPECT_EQ(t.e.st.paletteMenu, 2);
  route(t, 0, 0x0F, 2);  // Shift+Tab
  EXPECT_EQ(t.e.st.paletteMenu, 1);
  const struct {
    int scan;
    int code;
  } keys[] = {{0x3D, 3}, {0x56, 13}, {0x60, 23}, {0x6A, 3}, {0x44, 10}, {0x5D, 20}, {0x71, 10}};
  for (const auto& k : keys) {
    route(t, 0, k.scan);
    EXPECT_EQ(t.e.page.cellSymbol[1][1], k.code) << std::hex << k.scan;
  }
}

// Closing the window, as the editor loop takes it before the next key.
struct CloseWindow : ::testing::Test {
  test::TestEditor t;
  void SetUp() override {
    t.start();
    t.keyboard.closeRequests = 1;
  }
};

TEST_F(CloseWindow, UnsavedChartAsksFirstAndNoKeepsEditing) {
  route(t, 0, kScanF1);
  ASSERT_EQ(t.e.st.chartSaved, 0);
  t.type("xn");  // x is no answer: a beep, the question stays
  EXPECT_THROW(runEditorLoop(t.e), test::OutOfKeys);
  EXPECT_EQ(t.tone.tones, (std::vector<std::pair<int, int>>{{800, 4}}));
  EXPECT_TRUE(t.keyboard.keys.empty());
  EXPECT_EQ(t.e.page.cellSymbol[1][1], 1);
  EXPECT_EQ(t.e.st.chartSaved, 0);
  EXPECT_TRUE(t.display.modes.empty());
  EXPECT_EQ(t.screen.textAt(kMessageRow, 3, 3), "Alt");
  EXPECT_EQ(t.screen.textAt(kPromptRow, 3, 11), "Page 1 of 1");
}

TEST_F(CloseWindow, UnsavedChartEndsOnYes) {
  route(t, 0, kScanF1);
  t.type("y");
  EXPECT_THROW(runEditorLoop(t.e), ProgramEnd);
  EXPECT_TRUE(t.keyboard.keys.empty());
  EXPECT_EQ(t.display.modes, std::vector<DisplayMode>{DisplayMode::Text});
}

TEST_F(CloseWindow, SavedChartEndsWithoutAQuestion) {
  ASSERT_EQ(t.e.st.chartSaved, 1);
  t.type("n");
  EXPECT_THROW(runEditorLoop(t.e), ProgramEnd);
  EXPECT_EQ(t.keyboard.keys.size(), 1u);  // nothing was asked
  EXPECT_TRUE(t.tone.tones.empty());
  EXPECT_EQ(t.display.modes, std::vector<DisplayMode>{DisplayMode::Text});
}

}  // namespace
}  // namespace kestra
