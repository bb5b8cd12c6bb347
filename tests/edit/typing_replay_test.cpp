// Typing into a Process and a Decision through the whole program, read back
// from screenshots of the zoom window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/replay_support.h"

namespace kestra::test {
namespace {

TEST(TypingReplay, ProcessAndDecisionTextsInZoomWindow) {
  const std::string script = R"(
Enter                    # past the title
Alt+F1                   # a Process in row 1, column 1
"HELLO WORLD" Enter      # centred, cursor to field 2
"SECOND"
shot process
Shift+Down Alt+F5        # a DecisionLeft in row 2
"ABCDEFGH"               # fills field 1: the full-field tone
Space                    # on to field 2
"ONE TWO THREE FO" U     # field 2 full, the word carries into field 3
shot carried
Enter                    # field 3 centred, cursor to field 4
shot decision
)";
  const ReplayResult r = runReplayScript(script);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "tone 880 1"), 2);
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "tone 1046 1"), 0);

  const auto process = r.shot("process");
  ASSERT_TRUE(process);
  EXPECT_EQ(shotText(*process, 5, 6, 22), "     HELLO WORLD      ");
  EXPECT_EQ(shotText(*process, 6, 6, 6), "SECOND");
  EXPECT_EQ(shotText(*process, 6, 12, 1, true), " ") << "the text cursor after the typed word";

  const auto carried = r.shot("carried");
  ASSERT_TRUE(carried);
  EXPECT_EQ(shotText(*carried, 4, 13, 8), "ABCDEFGH");
  EXPECT_EQ(shotText(*carried, 5, 9, 16), "ONE TWO THREE   ");
  EXPECT_EQ(shotText(*carried, 6, 9, 3), "FOU");
  EXPECT_EQ(shotText(*carried, 6, 12, 1, true), " ");

  const auto decision = r.shot("decision");
  ASSERT_TRUE(decision);
  EXPECT_EQ(shotText(*decision, 6, 9, 16), "      FOU       ");
  EXPECT_EQ(shotText(*decision, 7, 13, 1, true), " ") << "the cursor on field 4";
  // The process cell above keeps its text out of sight: the zoom window shows
  // the decision only.
  EXPECT_NE(shotText(*decision, 5, 6, 22), "     HELLO WORLD      ");
}

}  // namespace
}  // namespace kestra::test
