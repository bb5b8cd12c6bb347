/*
 * Checks the message and prompt lines and the yes/no question asked on the latter. The line tests
 * first fill the rows with '#', so that surviving marks show exactly which columns a call touched.
 * The question tests queue keys before calling askSure and compare its answer and the recorded
 * beeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/test_platform.h"
#include "ui/prompts.h"

namespace kestra {
namespace {

using Tones = std::vector<std::pair<int, int>>;
const std::pair<int, int> kBeep{800, 4};

TEST(Prompts, LinesAreBlankedOverColumnsTwoToThirtyOne) {
  test::TestEditor t;
  t.start();
  for (int row : {kMessageRow, kPromptRow}) {
    writeText(t.screen, row, 1, std::string(40, '#'), false);
  }
  showMessage(t.e, "MESSAGE");
  showPrompt(t.e, "Prompt?");
  for (int row : {kMessageRow, kPromptRow}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(t.screen.textAt(row, 1, 1), "#");
    EXPECT_EQ(t.screen.textAt(row, 2, 1), " ");
    // Both texts have seven characters and fill columns 3..9, so the blanked rest is columns
    // 10..31, 22 in all.
    EXPECT_EQ(t.screen.textAt(row, 10, 22), std::string(22, ' '));
    EXPECT_EQ(t.screen.textAt(row, 32, 1), "#");
  }
  EXPECT_EQ(t.screen.textAt(kMessageRow, 3, 7), "MESSAGE");
  EXPECT_EQ(t.screen.textAt(kPromptRow, 3, 7), "Prompt?");

  clearMessageLine(t.e);
  clearPromptLine(t.e);
  EXPECT_EQ(t.screen.textAt(kMessageRow, 2, 30), std::string(30, ' '));
  EXPECT_EQ(t.screen.textAt(kPromptRow, 2, 30), std::string(30, ' '));
}

TEST(Prompts, PrintPromptTextDoesNotBlankFirst) {
  test::TestEditor t;
  t.start();
  writeText(t.screen, kPromptRow, 2, std::string(30, '#'), false);
  printPromptText(t.e, "abc");
  // Text starts at column 3; the marks in column 2 and after "abc" remain.
  EXPECT_EQ(t.screen.textAt(kPromptRow, 2, 6), "#abc##");
}

TEST(AskSure, AnswersAndRefusals) {
  struct Case {
    const char* keys;
    int answer;
    int beeps;
  };
  const Case cases[] = {
      {"Y", 1, 0}, {"y", 1, 0}, {"N", 0, 0}, {"n", 0, 0},
      {"xY", 1, 1},   // "x" is in the lookup text but no answer
      {"qjn", 0, 2},  // any other key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    test::TestEditor t;
    t.start();
    t.type(c.keys);
    EXPECT_EQ(askSure(t.e), c.answer == 1);
    // Builds a list of as many equal beeps as the case expects: two for "qjn", where q and j are
    // refused before n answers, and an empty list for zero.
    EXPECT_EQ(t.tone.tones, Tones(static_cast<size_t>(c.beeps), kBeep));
    EXPECT_TRUE(t.keyboard.keys.empty());
    EXPECT_EQ(t.e.st.promptText, "Are you sure (Y/N)?");
    EXPECT_EQ(t.screen.textAt(kPromptRow, 3, 19), "Are you sure (Y/N)?");
  }
}

// The answer depends on the character, not the scan code, so Alt+Y is refused like F1 and the
// question waits for N.
TEST(AskSure, KeysWithoutCharacterBeep) {
  test::TestEditor t;
  t.start();
  t.key(0, 0x15);  // Alt+Y: scan of Y, no character
  t.key(0, 0x3B);  // F1
  t.type("N");
  EXPECT_FALSE(askSure(t.e));
  EXPECT_EQ(t.tone.tones, (Tones{kBeep, kBeep}));
}

}  // namespace
}  // namespace kestra
