// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z at the editor loop, driven by replay key
// tokens through the whole editor, with the chart compared as SAVE writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/editor_loop.h"
#include "frontends/headless/script.h"
#include "model/model.h"
#include "support/file_faults.h"
#include "support/replay_support.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

class Undo : public ::testing::Test {
 protected:
  void SetUp() override { t.start(); }

  // Keys as kestra-replay reads them, typed and handled until none is left;
  // a NEW restarts the editor as the control loop does.
  void keys(std::string_view script) {
    const Script parsed = parseScript(script);
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    for (const ScriptItem& item : parsed.items)
      for (const ScriptKey& k : item.keys) t.keyboard.push(k.key.ch, k.key.scan, k.shift);
    try {
      for (;;) {
        runEditorLoop(t.e);
        initEditorState(t.e);
        t.e.st.hasColorAdapter = 1;
        buildTables(t.e);
        drawWorkspace(t.e);
      }
    } catch (const test::OutOfKeys&) {
    }
  }

  // The chart as SAVE writes it, saved under a name of its own.
  std::string saved() {
    const std::string name = "S" + std::to_string(++saves_);
    keys("Alt+s Enter \"" + name + "\" Enter");
    return test::fileBytes(folder_.path() / name).value_or("<not saved>");
  }

  bool beeped() {
    for (const auto& tone : t.tone.tones)
      if (tone == std::make_pair(800, 4)) return true;
    return false;
  }

  std::string messageLine() { return std::string(t.screen.textAt(kMessageRow, 3, 4)); }

  test::InTempFolder folder_;
  test::TestEditor t;
  int saves_ = 0;
};

// Every kind of step, each undone and redone once: one Ctrl+Z gives back the
// chart from before it, byte for byte as saved, and one Ctrl+Y the chart after.
TEST_F(Undo, EveryKindOfStepIsUndoneAndRedoneWhole) {
  struct Case {
    const char* what;
    const char* setup;
    const char* step;
  };
  const Case cases[] = {
      {"symbol key", "F1", "Shift+Down Shift+F3"},
      {"symbol key over a symbol with text", "F1 \"kept\"", "F4"},
      {"RECOVER", "F1 \"old\" F2 Shift+Right", "Alt+r Enter"},
      {"typing in one field", "F1", "\"several words typed\""},
      {"a carried word", "F1 \"abcdefghijklmno pqrstu\"", "v"},
      {"Enter", "F1 \"ab\"", "Enter"},
      {"Shift+Enter", "F1 \"ab\" Enter Up", "Shift+Enter"},
      {"Shift+Ins", "F1 \"one\" Down \"two\" Up", "Shift+Ins"},
      {"Shift+Del", "F1 \"one\" Down \"two\" Up Home", "Shift+Del"},
      {"Ins", "F1 \"abc\" Home", "Ins"},
      {"Del", "F1 \"abc\" Home", "Del"},
      {"Backspace", "F1 \"abc\"", "Backspace"},
      {"ERASE", "F1 Shift+Right F2 Shift+Left", "Alt+e Enter Enter Shift+Right Shift+Down Enter"},
      {"UNERASE", "F1 \"x\" Alt+e Enter Enter Enter Shift+Down", "Alt+u Enter"},
      {"MOVE session", "Shift+Right F1 Shift+Right F2", "Alt+m Enter Left Left Shift+Down Up Esc"},
      {"INSERT PAGE", "F1", "Alt+i Enter"},
      {"APPEND PAGE", "F1", "Alt+a Enter"},
      {"DELETE PAGE", "F1 Alt+a Enter F2 \"gone\"", "Alt+d Enter"},
      {"LOAD", "F5 Alt+s Enter \"TWO\" Enter Alt+a Enter Alt+s Enter \"TWO\" Enter F1 \"here\"",
       "Alt+l Enter \"TWO\" Enter"},
      {"NEW", "F1 \"all of it\" Alt+a Enter F2", "Alt+n Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keys("Alt+n Enter y");  // a fresh chart for each case (y when NEW asks)
    keys(c.setup);
    const std::string before = saved();
    keys(c.step);
    const std::string after = saved();
    ASSERT_NE(before, after);
    t.tone.tones.clear();
    keys("Ctrl+Z");
    EXPECT_EQ(messageLine(), "UNDO");
    EXPECT_EQ(saved(), before);
    keys("Ctrl+Y");
    EXPECT_EQ(messageLine(), "REDO");
    EXPECT_EQ(saved(), after);
    keys("Ctrl+Z Ctrl+Shift+Z");
    EXPECT_EQ(saved(), after);
    EXPECT_FALSE(beeped());
  }
}

TEST_F(Undo, TypingIsOneStepPerFieldUntilTheCursorLeavesIt) {
  keys("F1");
  const std::string placed = saved();
  keys("\"ab\" Left Left \"AB\" Right");  // the text cursor stays in field 1
  const std::string field1 = saved();
  keys("Down \"cd\"");
  const std::string field2 = saved();
  keys("Up Down \"ef\"");  // left the field and came back: a step of its own
  keys("Ctrl+Z");
  EXPECT_EQ(saved(), field2);
  keys("Ctrl+Z");
  EXPECT_EQ(saved(), field1);
  keys("Ctrl+Z");
  EXPECT_EQ(saved(), placed);
}

TEST_F(Undo, AStepOnAnotherPageIsUndoneOnThatPageWithTheCursorOnItsCell) {
  keys("Alt+a Enter Shift+Down Shift+Down Shift+Right F3 \"on two\" PgUp Shift+Home F1");
  const std::string all = saved();
  keys("Shift+End");
  ASSERT_EQ(t.e.st.currentPage, 1);
  keys("Ctrl+Z");  // F1 on page 1, the page shown
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(t.e.page.cellSymbol[1][1], kEmptySymbol);
  EXPECT_EQ(t.e.st.cursorRow, 1);
  EXPECT_EQ(t.e.st.cursorCol, 1);
  keys("Ctrl+Z");  // the typing on page 2: page 2 is shown
  EXPECT_EQ(t.e.st.currentPage, 2);
  EXPECT_EQ(t.e.st.cursorRow, 3);
  EXPECT_EQ(t.e.st.cursorCol, 2);
  EXPECT_EQ(t.e.page.cellSymbol[3][2], 3);
  EXPECT_EQ(t.e.page.cellText[cellNumber(3, 2)][1], t.e.st.blankLine);
  EXPECT_EQ(std::string(t.screen.textAt(kPromptRow, 3, 11)), "Page 2 of 2");
  keys("PgDn Ctrl+Y Ctrl+Y");  // both redone from page 1, and page 1 shown last
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(saved(), all);
}

TEST_F(Undo, APageInsertedAndDeletedComesBackAndGoesAgain) {
  keys("F1 \"first\"");
  const std::string onePage = saved();
  keys("Alt+i Enter Shift+Down F2 \"new page\" PgDn Shift+Right F4 PgUp");
  const std::string twoPages = saved();
  keys("Alt+d Enter");
  ASSERT_EQ(t.e.st.pageCount, 1);
  const std::string deleted = saved();
  keys("Ctrl+Z");
  EXPECT_EQ(t.e.st.pageCount, 2);
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(saved(), twoPages);
  keys("Ctrl+Z");  // F4 on page 2
  EXPECT_EQ(t.e.st.currentPage, 2);
  keys("Ctrl+Z Ctrl+Z Ctrl+Z");  // the typing and F2 on the new page 1, then the page itself
  EXPECT_EQ(t.e.st.pageCount, 1);
  EXPECT_EQ(saved(), onePage);
  keys("Ctrl+Y Ctrl+Y Ctrl+Y");
  EXPECT_EQ(t.e.st.pageCount, 2);
  EXPECT_EQ(t.e.st.currentPage, 1);
  keys("Ctrl+Y");
  EXPECT_EQ(saved(), twoPages);
  keys("Ctrl+Y");
  EXPECT_EQ(saved(), deleted);
  // The page-file table is the one it was, each name once.
  std::set<std::string> names(t.e.pageFileName.begin() + 1, t.e.pageFileName.end());
  EXPECT_EQ(names.size(), 20u);
}

TEST_F(Undo, NothingToUndoOrRedoBeepsAndChangesNothing) {
  const auto screen = t.screen.bits;
  keys("Ctrl+Z");
  EXPECT_EQ(t.tone.tones, (std::vector<std::pair<int, int>>{{800, 4}}));
  EXPECT_EQ(t.screen.bits, screen);
  keys("F1 Ctrl+Y");
  EXPECT_EQ(t.tone.tones.size(), 2u);
  keys("Ctrl+Z Ctrl+Z");
  EXPECT_EQ(t.tone.tones.size(), 3u);
  EXPECT_EQ(t.e.page.cellSymbol[1][1], kEmptySymbol);
}

TEST_F(Undo, TheMessageStaysUntilTheNextKey) {
  keys("F1 Ctrl+Z");
  EXPECT_EQ(messageLine(), "UNDO");
  keys("Shift+Down");
  EXPECT_EQ(std::string(t.screen.textAt(kMessageRow, 3, 3)), "Alt");
}

TEST_F(Undo, BackAtTheSavedChartNothingIsUnsaved) {
  keys("F1");
  saved();
  ASSERT_EQ(t.e.st.chartSaved, 1);
  keys("F2");
  EXPECT_EQ(t.e.st.chartSaved, 0);
  keys("Ctrl+Z");
  EXPECT_EQ(t.e.st.chartSaved, 1);
  keys("Ctrl+Z");
  EXPECT_EQ(t.e.st.chartSaved, 0);
  keys("Ctrl+Y");
  EXPECT_EQ(t.e.st.chartSaved, 1);
  // A new step after undoing past the saved chart: it cannot be reached again.
  keys("Ctrl+Z F3");
  keys("Ctrl+Z");
  EXPECT_EQ(t.e.st.chartSaved, 0);
  keys("Ctrl+Y Ctrl+Z Ctrl+Z Ctrl+Y");
  EXPECT_EQ(t.e.st.chartSaved, 0);
}

TEST_F(Undo, QuitAsksNothingBackAtTheSavedChart) {
  keys("F1");
  saved();
  keys("F2 Ctrl+Z");
  t.keyboard.push(0, 0x10);  // Alt+Q
  t.keyboard.push(13, 0x1C);
  EXPECT_THROW(runEditorLoop(t.e), ProgramEnd);
}

TEST_F(Undo, FiveHundredStepsAreKeptAndTheOldestGoFirst) {
  std::string script = "Shift+Right";
  for (int i = 0; i < kUndoSteps + 1; ++i) script += i % 2 == 0 ? " F1" : " F2";
  keys(script);
  ASSERT_EQ(t.e.page.cellSymbol[1][2], 1);
  EXPECT_EQ(t.e.undo.steps.size(), static_cast<size_t>(kUndoSteps));
  std::string undos;
  for (int i = 0; i < kUndoSteps; ++i) undos += " Ctrl+Z";
  keys(undos);
  EXPECT_FALSE(beeped());
  // Back at the chart after the first step: the one before it was dropped,
  // and with it the fresh chart that counted as saved.
  EXPECT_EQ(t.e.page.cellSymbol[1][2], 1);
  EXPECT_EQ(t.e.st.chartSaved, 0);
  keys("Ctrl+Z");
  EXPECT_TRUE(beeped());
  EXPECT_EQ(t.e.page.cellSymbol[1][2], 1);
  EXPECT_EQ(t.e.st.chartSaved, 0);
  t.tone.tones.clear();
  std::string redos;
  for (int i = 0; i < kUndoSteps; ++i) redos += " Ctrl+Y";
  keys(redos);
  EXPECT_FALSE(beeped());
  EXPECT_EQ(t.e.page.cellSymbol[1][2], 1);
  EXPECT_LE(t.e.undo.bytes, kUndoBytes);
}

TEST_F(Undo, TheSavedChartIsFoundAgainAfterTheOldestStepWent) {
  keys("Shift+Right F1");
  const std::string atSave = saved();
  std::string script;
  for (int i = 0; i < kUndoSteps; ++i) script += i % 2 == 0 ? " F2" : " F1";
  keys(script);  // the step before the save is dropped
  ASSERT_EQ(t.e.undo.steps.size(), static_cast<size_t>(kUndoSteps));
  std::string undos;
  for (int i = 0; i < kUndoSteps; ++i) undos += " Ctrl+Z";
  keys(undos);
  EXPECT_FALSE(beeped());
  EXPECT_EQ(t.e.st.chartSaved, 1);
  keys("Ctrl+Z");
  EXPECT_TRUE(beeped());
  EXPECT_EQ(t.e.st.chartSaved, 1);
  keys("Ctrl+Y");
  EXPECT_EQ(t.e.st.chartSaved, 0);
  keys("Ctrl+Z");
  EXPECT_EQ(saved(), atSave);
}

// Each file step of an undo across pages made to fail in turn: the undo is
// then not done, the failure is told, and the chart stays as it was.
TEST_F(Undo, AFailingPageFileLeavesTheStepToBeUndoneAgain) {
  keys("Alt+a Enter F1 \"on two\" PgUp");  // the last step on page 2, page 1 shown
  const std::string done = saved();
  const size_t position = t.e.undo.position;
  int calls = 0;
  {
    test::FileFaultAt counting(0, 0);
    keys("Ctrl+Z");
    calls = counting.calls();
  }
  ASSERT_GT(calls, 0);
  keys("PgUp");  // back on page 1
  const std::string undone = saved();
  keys("PgDn Ctrl+Y PgDn");
  ASSERT_EQ(saved(), done);
  int failures = 0;
  for (const int errnum : {EIO, ENOSPC})
    for (int n = 1; n <= calls; ++n) {
      SCOPED_TRACE("call " + std::to_string(n) + ", errno " + std::to_string(errnum));
      ASSERT_EQ(t.e.st.currentPage, 1);
      bool fired = false;
      {
        test::FileFaultAt fault(n, errnum);
        keys("Ctrl+Z Esc");  // Esc answers the report, and does nothing at the loop
        fired = fault.fired();
      }
      if (fired) {
        ++failures;
        EXPECT_EQ(t.e.undo.position, position);
        EXPECT_EQ(t.e.st.currentPage, 1);
        EXPECT_EQ(std::string(t.screen.textAt(kMessageRow, 3, 3)), "Alt");
        EXPECT_EQ(saved(), done);
      } else {
        EXPECT_EQ(t.e.undo.position, position - 1);
        keys("PgUp");
        EXPECT_EQ(saved(), undone);
        keys("PgDn Ctrl+Y PgDn");
      }
    }
  EXPECT_GE(failures, 2);
}

// The same for a LOAD undone and redone: a failure leaves the chart shown as
// it was, page files and all, and the step where it was.
TEST_F(Undo, AFailingPageFileLeavesALoadWhereItWas) {
  keys("F1 Alt+a Enter F2 Alt+a Enter F3 Alt+s Enter \"CH\" Enter PgDn PgDn");
  const std::string before = saved();
  keys("Alt+l Enter \"CH\" Enter PgDn");  // pages 2..4 replaced; page 3 shown
  const std::string after = saved();
  ASSERT_NE(before, after);
  const size_t position = t.e.undo.position;
  int calls = 0;
  {
    test::FileFaultAt counting(0, 0);
    keys("Ctrl+Z");
    calls = counting.calls();
  }
  ASSERT_EQ(saved(), before);
  int failures = 0;
  for (const bool undo : {false, true}) {
    if (undo) keys("Ctrl+Y");  // the undo sweep starts after the LOAD
    for (int n = 1; n <= calls + 2; ++n) {
      SCOPED_TRACE(std::string(undo ? "undo" : "redo") + ", call " + std::to_string(n));
      bool fired = false;
      {
        test::FileFaultAt fault(n, EIO);
        keys(undo ? "Ctrl+Z Esc" : "Ctrl+Y Esc");
        fired = fault.fired();
      }
      // A failed key leaves the chart where it was; else it went over.
      const bool loaded = undo ? fired : !fired;
      failures += fired ? 1 : 0;
      EXPECT_EQ(t.e.undo.position, loaded ? position : position - 1);
      EXPECT_TRUE(saved() == (loaded ? after : before));
      if (!fired) keys(undo ? "Ctrl+Y" : "Ctrl+Z");  // back for the next call
    }
  }
  EXPECT_GE(failures, 4);
}

// Whole-chart steps are large: past the memory bound the oldest go first.
TEST_F(Undo, LoadsOfFullChartsStayInsideTheMemoryBound) {
  // Two 20-page charts with a Process and three full lines in every cell.
  auto chart = [](char letter) {
    std::string bytes = " 20 \r\n";
    const std::string line = "X" + std::string(30, letter);
    for (int p = 0; p < kMaxPages * kCells; ++p) bytes += " 1 \r\n" + line + line + line + "\r\n";
    return bytes;
  };
  test::writeFileBytes(folder_.path() / "A", chart('a'));
  test::writeFileBytes(folder_.path() / "B", chart('b'));
  std::string loads;
  for (int i = 0; i < 60; ++i) loads += i % 2 == 0 ? " Alt+l Enter A Enter" : " Alt+l Enter B Enter";
  keys(loads);
  keys(loads);
  const UndoHistory& u = t.e.undo;
  EXPECT_LE(u.bytes, kUndoBytes);
  EXPECT_LT(u.steps.size(), 120u);
  EXPECT_GT(u.steps.size(), 50u);
  EXPECT_EQ(saved(), chart('b'));
  keys("Ctrl+Z");
  EXPECT_EQ(saved(), chart('a'));
}

// Inside prompts, ERASE marking and MOVE the keys mean what they meant.
TEST_F(Undo, TheKeysAreUndoOnlyAtTheEditorLoop) {
  keys("F1 F2");
  t.tone.tones.clear();
  // The confirmation beeps at them as at any other key; marking ignores them.
  keys("Alt+e Ctrl+Z Enter Ctrl+Z Ctrl+Y Enter Ctrl+Shift+Z Enter");
  EXPECT_EQ(t.tone.tones, (std::vector<std::pair<int, int>>{{360, 1}, {800, 4}}));
  EXPECT_EQ(t.e.page.cellSymbol[1][1], kEmptySymbol);
  keys("Ctrl+Z");
  EXPECT_EQ(t.e.page.cellSymbol[1][1], 2);
  keys("Ctrl+Z");
  EXPECT_EQ(t.e.page.cellSymbol[1][1], 1);
}

// The whole program as kestra-replay runs it: the script types Ctrl+Z.
TEST(UndoReplay, ScriptsTypeCtrlZAndTheEditorShowsTheChartBefore) {
  const std::string script = R"(
Enter                          # past the title
Ctrl+Z                         # nothing to undo: the beep
F1 "TYPED" shot typed
Ctrl+Z shot undone             # the typing goes as one step
Ctrl+Shift+Z shot redone
Alt+s Enter "SAVED" Enter
Alt+a Enter Alt+F2 PgUp        # a step on page 2, seen from page 1
Ctrl+Z shot across
Ctrl+Y Ctrl+Z Ctrl+Z Alt+q Enter  # back at the saved chart: QUIT asks nothing
)";
  const test::ReplayResult r = test::runReplayScript(script);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "tone 800 4"), 1);
  EXPECT_TRUE(r.hasEvent("end program"));

  const auto typed = r.shot("typed");
  const auto undone = r.shot("undone");
  const auto redone = r.shot("redone");
  const auto across = r.shot("across");
  ASSERT_TRUE(typed && undone && redone && across);
  EXPECT_EQ(test::shotText(*typed, 5, 6, 5), "TYPED");
  // The text cursor goes back where the typing began, and on where it ended.
  EXPECT_EQ(test::shotText(*undone, 5, 6, 1, true), " ");
  EXPECT_EQ(test::shotText(*undone, 5, 7, 4), "    ");
  EXPECT_EQ(test::shotText(*undone, kMessageRow, 3, 4), "UNDO");
  EXPECT_EQ(test::shotText(*redone, 5, 6, 5), "TYPED");
  EXPECT_EQ(test::shotText(*redone, 5, 11, 1, true), " ");
  EXPECT_EQ(test::shotText(*redone, kMessageRow, 3, 4), "REDO");
  EXPECT_EQ(test::shotText(*across, kPromptRow, 3, 11), "Page 2 of 2");
}

}  // namespace
}  // namespace kestra
