#include <gtest/gtest.h>

#include "app/control_loop.h"

#include <string>
#include <vector>

#include "app/editor_loop.h"
#include "store/chart_files.h"
#include "store/page_store.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"

namespace kestra {
namespace {

TEST(ControlLoop, WithoutAdapterShowsRefusalBeepsAndEndsAfterOneKey) {
  test::TestEditor t;
  t.display.adapter = false;
  t.key(13, 0x1C);
  EXPECT_THROW(runControlLoop(t.e), ProgramEnd);
  // The queue is empty only if the refusal screen took the key before ending.
  EXPECT_TRUE(t.keyboard.keys.empty());
  ASSERT_EQ(t.display.modes.size(), 1u);
  EXPECT_EQ(t.display.modes[0], DisplayMode::Text);
  ASSERT_EQ(t.tone.tones.size(), 1u);
  EXPECT_EQ(t.tone.tones[0], std::make_pair(800, 4));
  EXPECT_EQ(t.screen.textAt(10, 37, 6), "KESTRA");
  EXPECT_EQ(t.screen.textAt(12, 34, 12), "Version  1.0");
  EXPECT_EQ(t.screen.textAt(20, 12, 57), "THIS PROGRAM REQUIRES THE COLOR/GRAPHICS MONITOR ADAPTER.");
  EXPECT_EQ(t.screen.textAt(25, 28, 26), "Press any key to continue.");
}

TEST(ControlLoop, WithAdapterGoesToGraphicsAndIntoTheEditor) {
  test::TestEditor t;
  t.key(13, 0x1C);  // leaves the title screen
  EXPECT_THROW(runControlLoop(t.e), test::OutOfKeys);
  // Size is asserted first because the next line indexes the second mode.
  ASSERT_EQ(t.display.modes.size(), 2u);
  EXPECT_EQ(t.display.modes[1], DisplayMode::Graphics);
  EXPECT_TRUE(t.tone.tones.empty());
  EXPECT_EQ(t.e.st.hasColorAdapter, 1);
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(t.e.st.pageCount, 1);
  // The title is gone: the editing screen has replaced it.
  EXPECT_NE(t.screen.textAt(10, 37, 6), "KESTRA");
}

// A chart named on the command line: opened whole it counts as saved under
// its name; when it cannot be opened, why is told and the empty chart left
// counts as unchanged. Either way QUIT then asks nothing.
TEST(ControlLoop, AStartChartCountsAsSavedAndAFailureIsTold) {
  test::InTempFolder folder;
  {
    test::TestEditor maker;
    maker.start();
    maker.e.page.cellSymbol[2][3] = 5;
    ASSERT_TRUE(storeCurrentPage(maker.e));
    maker.e.st.chartFileName = "MORNING.KES";
    writeChartFile(maker.e);
    ASSERT_EQ(maker.e.st.diskError, 0);
  }
  test::writeFileBytes("JUNK.KES", "not a chart");
  const struct {
    const char* chart;
    const char* told;  // "" for nothing
    SymbolCode cell;
  } cases[] = {
      {"MORNING.KES", "", 5},
      {"morning.kes", "", 5},  // found as LOAD finds a typed name
      {"NOSUCH.KES", "NOSUCH.KES: no such chart file", kEmptySymbol},
      {"JUNK.KES", "JUNK.KES: cannot be opened as a chart (DISK ERROR)", kEmptySymbol},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chart);
    test::TestEditor t;
    t.key(13, 0x1C);  // leaves the title screen
    if (*c.told) t.key(' ', 0x39);  // ends the failure's report
    std::vector<std::string> told;
    EXPECT_THROW(runControlLoop(t.e, c.chart, [&](const std::string& why) { told.push_back(why); }), test::OutOfKeys);
    EXPECT_EQ(told, *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
    EXPECT_EQ(t.e.st.chartSaved, 1);
    EXPECT_EQ(t.e.page.cellSymbol[2][3], c.cell);
    t.key(0, 0x10);  // Alt+Q, and Enter: no question follows
    t.key(13, 0x1C);
    EXPECT_THROW(runEditorLoop(t.e), ProgramEnd);
  }
}

}  // namespace
}  // namespace kestra
