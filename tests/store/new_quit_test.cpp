/*
 * Checks when newChart and quitProgram ask for confirmation and what each does with the answer.
 * Both go ahead at once while st.chartSaved is 1; at 0 they ask and take a key from the queue.
 * Going ahead shows as restartFlag 1 for newChart, and as a switch to text mode and a thrown
 * ProgramEnd for quitProgram.
 */
#include "store/new_quit.h"

#include <gtest/gtest.h>

#include <string>

#include "store/chart_files.h"
#include "store_rig.h"

namespace kestra::test {
namespace {

using NewQuit = StoreTest;

TEST_F(NewQuit, AskNothingWhenTheChartIsSaved) {
  // Right after start-up; no key is queued, so a question would run out of keys.
  newChart(t.e);
  EXPECT_EQ(t.e.st.restartFlag, 1);
  EXPECT_THROW(quitProgram(t.e), ProgramEnd);
  EXPECT_EQ(t.display.modes, (std::vector<DisplayMode>{DisplayMode::Text}));
}

TEST_F(NewQuit, NoLeavesTheChartAsItWas) {
  buildChart(3);
  t.e.st.currentPage = 2;
  ASSERT_TRUE(fetchPage(t.e, 2));
  t.e.st.cursorRow = 5;
  t.e.st.chartSaved = 0;
  const PageImage page = pageImage();
  t.type("n");
  newChart(t.e);
  EXPECT_EQ(t.e.st.restartFlag, 0);
  EXPECT_EQ(t.e.st.promptText, "Are you sure (Y/N)?");
  t.type("N");
  quitProgram(t.e);
  EXPECT_TRUE(t.display.modes.empty());
  EXPECT_EQ(t.e.st.pageCount, 3);
  EXPECT_EQ(t.e.st.currentPage, 2);
  EXPECT_EQ(t.e.st.cursorRow, 5);
  EXPECT_EQ(pageImage(), page);
  EXPECT_EQ(t.e.st.chartSaved, 0);
}

TEST_F(NewQuit, YesGoesAheadAfterOtherKeysAreRefused) {
  t.e.st.chartSaved = 0;
  // The q is refused with one beep and the question stays open for the y. newChart leaves the
  // chart unsaved, so quitProgram below asks again and takes the Y.
  t.type("qy");
  newChart(t.e);
  EXPECT_EQ(t.e.st.restartFlag, 1);
  EXPECT_EQ(t.tone.tones, (std::vector<std::pair<int, int>>{{800, 4}}));
  t.type("Y");
  EXPECT_THROW(quitProgram(t.e), ProgramEnd);
  EXPECT_EQ(t.display.modes, (std::vector<DisplayMode>{DisplayMode::Text}));
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST_F(NewQuit, AskOnlyWhileChangesAreUnsaved) {
  t.e.st.chartSaved = 0;
  // A successful SAVE: no question.
  t.type("SAVED");
  enter();
  saveChart(t.e);
  ASSERT_EQ(t.e.st.chartSaved, 1);
  newChart(t.e);
  EXPECT_EQ(t.e.st.restartFlag, 1);

  // A failed SAVE of a changed chart: the question stands.
  t.e.st.restartFlag = 0;
  t.e.st.chartSaved = 0;
  // A page file name in a missing folder makes the save fail; anyKey below answers the wait after
  // the error message.
  t.e.pageFileName[1] = "no-such-folder/P01.$$$";
  t.type("FAILED");
  enter();
  anyKey();
  saveChart(t.e);
  ASSERT_EQ(t.e.st.messageText, "DISK ERROR");
  // If no question were asked, this n would stay in the queue and the last check would catch it.
  t.type("n");
  newChart(t.e);
  EXPECT_EQ(t.e.st.restartFlag, 0);
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST_F(NewQuit, QuitLeavesThePageFilesAndATextScreen) {
  buildChart(2);
  writeFile("LEFT", "x");
  EXPECT_THROW(quitProgram(t.e), ProgramEnd);
  EXPECT_EQ(folderNames(), (std::set<std::string>{"LEFT", "P01.$$$", "P02.$$$"}));
  for (int row = 1; row <= kTextRows; ++row) EXPECT_EQ(t.screen.textAt(row, 1, kTextCols), std::string(kTextCols, ' '));
  for (uint8_t byte : t.screen.bits) ASSERT_EQ(byte, 0);
}

}  // namespace
}  // namespace kestra::test
