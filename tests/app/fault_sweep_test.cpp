// Every file step of the commands that move pages, made to fail in turn with
// a full disk and with an I/O error. After each failure: the chart file and
// LPT1.PDF are the old or the new ones byte for byte, every page's content
// is the old or the new one (in memory for the current page, in its file for
// the others), no temporary file is left, and the failure was reported.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "chart/page_record.h"
#include "model/editor.h"
#include "model/model.h"
#include "print/print_command.h"
#include "printer/file_printer.h"
#include "store/chart_files.h"
#include "store/page_commands.h"
#include "store/page_store.h"
#include "store/undo.h"
#include "symbols/catalogue.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

// Keys from the queue, then a space for every further wait (each ends a
// failure report), noting the message each report shows.
class AnswerAllKeyboard : public test::QueueKeyboard {
 public:
  RawKey readKey() override {
    if (!keys.empty()) return QueueKeyboard::readKey();
    if (++spaces > 50) throw test::OutOfKeys{};
    if (shownMessage) reports.push_back(*shownMessage);
    return RawKey{' ', 0x39};
  }
  RawKey waitFreshKey() override { return readKey(); }
  int spaces = 0;
  const std::string* shownMessage = nullptr;
  std::vector<std::string> reports;
};

// An editor as after start-up whose printer is the spool file and PDF.
struct Rig {
  Screen screen;
  AnswerAllKeyboard keyboard;
  test::RecordingTone tone;
  test::FakeDisplay display;
  FilePrinter printer{"."};
  Editor e{Platform{screen, keyboard, tone, display, printer}};

  Rig() {
    keyboard.shownMessage = &e.st.messageText;
    initEditorState(e);
    e.st.hasColorAdapter = 1;
    buildTables(e);
    drawWorkspace(e);
  }
  void type(std::string_view text) {
    for (char c : text) keyboard.push(static_cast<uint8_t>(c), 0x1E);
  }
  void enter() { keyboard.push(kCharEnter, kScanEnter); }
  int beeps() const {
    int n = 0;
    for (const auto& t : tone.tones) n += t == std::pair<int, int>{800, 4};
    return n;
  }
};

// Page `mark` of the tests: symbols with text fields, some filled.
void fillPage(Editor& e, int mark) {
  for (int col = 1; col <= kCols; ++col)
    for (int row = 1; row <= kRows; ++row) {
      const int n = cellNumber(row, col);
      e.page.cellSymbol[row][col] = static_cast<SymbolCode>((n * 7 + mark) % kSymbolCount + 1);
      for (int k = 1; k <= kLinesPerCell; ++k)
        e.page.cellText[n][k] = (n + k + mark) % 3 == 0 ? e.st.blankLine
                                                        : TextLine::of("Xm" + std::to_string(mark) + "n" + std::to_string(n));
    }
}

std::string recordOfWorkingPage(Editor& e) { return pageRecord(documentPage(e.page)); }

// A chart file of the given pages, as SAVE writes it.
std::string chartOf(Editor& scratch, const std::vector<int>& marks) {
  std::string bytes = numberLine(static_cast<long>(marks.size()));
  for (int mark : marks) {
    fillPage(scratch, mark);
    bytes += recordOfWorkingPage(scratch);
  }
  return bytes;
}

// What the chart holds: each page's record (the current page from memory,
// the others read from their files), the chart file and LPT1.PDF.
struct State {
  int pageCount = 0;
  std::vector<std::string> pages;  // [p - 1]; empty text for an unreadable file
  std::optional<std::string> chart;
  std::optional<std::string> pdf;
};

// The other pages are read as the editor reads them, so a page it would
// refuse (one it marked as not whole) counts as lost.
State capture(Editor& e) {
  State s;
  s.pageCount = e.st.pageCount;
  const ChartPage working = e.page;
  for (int p = 1; p <= e.st.pageCount; ++p) {
    if (p == e.st.currentPage) {
      s.pages.push_back(recordOfWorkingPage(e));
      continue;
    }
    try {
      readPageFile(e, p);
      s.pages.push_back(recordOfWorkingPage(e));
    } catch (const DiskFailure&) {
      s.pages.emplace_back();
    }
    e.page = working;
  }
  s.chart = test::fileBytes("CHART.KES");
  s.pdf = test::fileBytes("LPT1.PDF");
  return s;
}

bool leftoverTempFiles() {
  for (const auto& entry : fs::directory_iterator("."))
    if (entry.path().filename().string().find(".kestra-") != std::string::npos) return true;
  return false;
}

// Three pages in their files, page 2 current with unsaved changes in memory,
// an older CHART.KES, a chart OTHER.KES to load, and an older LPT1.PDF.
void setUp(Rig& r) {
  Editor& e = r.e;
  e.st.pageCount = 3;
  for (int p = 3; p >= 1; --p) {
    fillPage(e, p);
    e.st.currentPage = static_cast<int16_t>(p);
    ASSERT_TRUE(storeCurrentPage(e));
  }
  ASSERT_TRUE(fetchPage(e, 2));
  e.st.currentPage = 2;
  e.page.cellSymbol[5][3] = 4;  // the unsaved change
  e.page.cellText[cellNumber(5, 3)][1] = TextLine::of("X    not yet stored");
  e.st.chartSaved = 0;
  Rig scratch;
  test::writeFileBytes("CHART.KES", chartOf(scratch.e, {91}));
  test::writeFileBytes("OTHER.KES", chartOf(scratch.e, {61, 62, 63}));
  test::writeFileBytes("LPT1.PDF", "an older printout");
}

struct Command {
  const char* name;
  std::function<void(Rig&)> run;
  bool mixes = false;  // LOAD may stop part-way: pages of either state side by side
  std::function<void(Rig&)> prepare = nullptr;  // before the sweep's count starts
  // What the command does when its last step is refused: the pages may end
  // as this leaves them too.
  std::function<void(Rig&)> refusedLast = nullptr;
};

void pageKey(Rig& r, uint8_t scan) {
  r.e.st.keyScan = scan;
  changePage(r.e);
}

void loadOther(Rig& r) {
  r.type("OTHER.KES");
  r.enter();
  loadChart(r.e);
}

// LOAD as a key of the editor loop, with the undo history taken around it.
void loadAsStep(Rig& r) {
  beginStep(r.e, StepKind::Chart);
  loadOther(r);
  endStep(r.e);
}

const Command kCommands[] = {
    {"SAVE",
     [](Rig& r) {
       r.type("CHART.KES");
       r.enter();
       saveChart(r.e);
     }},
    {"LOAD into page 2", loadOther, true},
    {"LOAD into page 3, adding pages", loadOther, true, [](Rig& r) { pageKey(r, kScanPgDn); }},
    {"LOAD undone",
     [](Rig& r) {
       loadAsStep(r);
       undoStep(r.e);
     },
     false, nullptr, loadAsStep},
    {"PgDn", [](Rig& r) { pageKey(r, kScanPgDn); }},
    {"PgUp", [](Rig& r) { pageKey(r, kScanPgUp); }},
    {"INSERT PAGE",
     [](Rig& r) {
       insertPage(r.e, 0);
     }},
    {"APPEND PAGE",
     [](Rig& r) {
       insertPage(r.e, 1);
     }},
    {"DELETE PAGE", [](Rig& r) { deletePage(r.e); }},
    {"GOTO PAGE",
     [](Rig& r) {
       r.type("3");
       r.enter();
       gotoPage(r.e);
     }},
    {"PRINT pages 1-3",
     [](Rig& r) {
       r.type("1");
       r.enter();
       r.type("3");
       r.enter();
       printCommand(r.e);
     }},
    {"PRINT the current page",
     [](Rig& r) {
       r.type("2");
       r.enter();
       r.type("2");
       r.enter();
       printCommand(r.e);
     }},
};

std::string describe(const std::string& record) {
  return record.empty() ? "unreadable" : std::to_string(record.size()) + " bytes";
}

class FaultSweep : public ::testing::TestWithParam<Command> {
 protected:
  void SetUp() override { ::setenv("SOURCE_DATE_EPOCH", "0", 1); }

  // Runs the command once in a fresh folder, the n-th file call failing.
  struct Run {
    State before, after;
    int calls = 0;
    int beeps = 0;
    std::vector<std::string> reports;
    bool fired = false;
    std::string failedCall;
    bool leftovers = false;
  };
  Run runOnce(int n, int errnum, bool refusingLast = false) {
    test::InTempFolder folder;
    Rig r;
    setUp(r);
    if (GetParam().prepare) GetParam().prepare(r);
    Run run;
    run.before = capture(r.e);
    {
      test::FileFaultAt fault(n, errnum);
      (refusingLast ? GetParam().refusedLast : GetParam().run)(r);
      run.calls = fault.calls();
      run.fired = fault.fired();
      run.failedCall = fault.failedCall();
    }
    run.beeps = r.beeps();
    run.reports = r.keyboard.reports;
    run.after = capture(r.e);
    run.leftovers = leftoverTempFiles();
    return run;
  }
};

TEST_P(FaultSweep, EveryFileStepFailsSafely) {
  const Command& command = GetParam();
  const Run clean = runOnce(0, 0);
  ASSERT_EQ(clean.beeps, 0) << "the command fails without a fault";
  ASSERT_GT(clean.calls, 0);
  const State& old = clean.before;
  const State& now = clean.after;
  const std::optional<State> refused =
      command.refusedLast ? std::optional<State>(runOnce(0, 0, true).after) : std::nullopt;
  std::string emptyRecord;
  for (int i = 0; i < kCells; ++i) emptyRecord += " 30 \r\n";
  for (int errnum : {ENOSPC, EIO}) {
    for (int n = 1; n <= clean.calls; ++n) {
      const Run run = runOnce(n, errnum);
      SCOPED_TRACE(std::string(command.name) + ": file call " + std::to_string(n) + " of " +
                   std::to_string(clean.calls) + " (" + run.failedCall + ") fails with " +
                   (errnum == ENOSPC ? "ENOSPC" : "EIO"));
      ASSERT_TRUE(run.fired);
      EXPECT_GE(run.beeps, 1) << "the failure was not reported";
      ASSERT_FALSE(run.reports.empty()) << "no failure report waited for a key";
      // A full disk is told apart from other failures; the printer has its own word.
      const std::string& said = run.reports.front();
      EXPECT_TRUE(said == (errnum == ENOSPC ? "DISK FULL" : "DISK ERROR") || said == "PRINTER NOT READY") << said;
      EXPECT_TRUE(run.after.chart == old.chart || run.after.chart == now.chart) << "CHART.KES is neither old nor new";
      EXPECT_TRUE(run.after.pdf == old.pdf || run.after.pdf == now.pdf) << "LPT1.PDF is neither old nor new";
      EXPECT_FALSE(run.leftovers) << "a temporary file was left";
      const State& got = run.after;
      if (!command.mixes) {
        EXPECT_TRUE(got.pages == old.pages || got.pages == now.pages || (refused && got.pages == refused->pages))
            << "the pages are neither the old nor the new";
        continue;
      }
      EXPECT_GE(got.pageCount, old.pageCount);
      EXPECT_LE(got.pageCount, now.pageCount);
      for (int p = 1; p <= got.pageCount; ++p) {
        const std::string& page = got.pages[static_cast<size_t>(p - 1)];
        const bool wasOld = p <= old.pageCount && page == old.pages[static_cast<size_t>(p - 1)];
        const bool isNew = p <= now.pageCount && page == now.pages[static_cast<size_t>(p - 1)];
        const bool addedEmpty = p > old.pageCount && page == emptyRecord;
        EXPECT_TRUE(wasOld || isNew || addedEmpty) << "page " << p << " (" << describe(page) << ") is lost";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, FaultSweep, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<Command>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace kestra
