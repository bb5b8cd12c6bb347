/*
 * Runs the print command against a recording printer and checks the bytes sent, the questions
 * asked and the state the editor is left in. Each test builds a rig, fills the working page or a
 * chart of page files, queues the keys that will be read, and then calls printCommand,
 * askPrintRange or printPages. The recorded stream is split into commands to check its structure,
 * or turned back into paper to check its dots. Keys for questions and messages must be queued
 * beforehand, since reading from an empty queue throws. Failure cases also check that the working
 * page and the cursor survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "print/print_command.h"
#include "print_rig.h"
#include "printer/file_printer.h"
#include "store/page_store.h"
#include "symbols/draw.h"
#include "ui/zoom_view.h"

namespace kestra::test {
namespace {

using Commands = std::vector<std::string>;

// Checks the shape of a stream of whole pages: set-up, per page 96 passes
// (each an optional bit image and CR LF) and three CR LF, then the reset.
void expectWholePages(const std::vector<uint8_t>& stream, int pages) {
  // A page is 96 passes of 8 dot rows, 768 in all, and the three closing line feeds bring it to 99
  // * 8 = 792 rows. A failed ASSERT leaves only this helper; the calling test goes on.
  const Commands c = commandsOf(stream);
  ASSERT_GE(c.size(), 3u);
  EXPECT_EQ(c[0], "@");
  EXPECT_EQ(c[1], "A8");
  size_t i = 2;
  for (int p = 0; p < pages; ++p) {
    for (int pass = 0; pass < 96; ++pass) {
      ASSERT_LT(i + 1, c.size());
      // The bit image may be absent, so the index steps over it only when it is there; the CR LF
      // must follow in either case.
      if (c[i][0] == 'L') ++i;
      ASSERT_EQ(c[i], "CR") << "page " << p + 1 << " pass " << pass;
      ASSERT_EQ(c[i + 1], "LF");
      i += 2;
    }
    for (int k = 0; k < 3; ++k) {
      ASSERT_LT(i + 1, c.size());
      ASSERT_EQ(c[i], "CR");
      ASSERT_EQ(c[i + 1], "LF");
      i += 2;
    }
  }
  // Exactly one command may remain, so extra passes or a second reset fail here.
  ASSERT_EQ(i + 1, c.size());
  EXPECT_EQ(c[i], "@");
}

// A chart of n pages, each filled with its own content and stored in a page file.
void makeChart(PrintRig& rig, const ScratchDir& dir, int pages, int current) {
  // The file names have to be set before the first storePage, which takes its path from them.
  pageFilesIn(rig.e, dir);
  for (int p = 1; p <= pages; ++p) {
    fillPage(rig.e, p);
    ASSERT_TRUE(storePage(rig.e, rig.e.pageFileName[p]));
  }
  rig.e.st.pageCount = static_cast<int16_t>(pages);
  rig.e.st.currentPage = static_cast<int16_t>(current);
  // The loop leaves the last page in memory. Fetching the current one makes the working page agree
  // with currentPage again.
  ASSERT_TRUE(fetchPage(rig.e, current));
}

// Sets the cell number and symbol along with the cursor position, so that the state is consistent
// before a print and expectCursorAt can compare all of it afterwards.
void placeCursorCell(Editor& e, int row, int col) {
  test::placeCursor(e, row, col);
  e.st.currentCell = static_cast<int16_t>(cellNumber(row, col));
  e.st.currentSymbol = e.page.cellSymbol[row][col];
}

// Checks the symbol against the page as it is now, so a cursor restored over the wrong page
// content is noticed where the symbols differ.
void expectCursorAt(const Editor& e, int row, int col) {
  EXPECT_EQ(e.st.cursorRow, row);
  EXPECT_EQ(e.st.cursorCol, col);
  EXPECT_EQ(e.st.currentCell, cellNumber(row, col));
  EXPECT_EQ(e.st.currentSymbol, e.page.cellSymbol[row][col]);
}

// An empty page goes out in full as well, with all its line feeds, so the paper still advances by
// a whole sheet.
TEST(PrintCommand, OnePageChartPrintsWithoutAQuestion) {
  for (const bool filled : {false, true}) {
    SCOPED_TRACE(filled ? "filled page" : "empty page");
    ScratchDir dir;
    PrintRig rig;  // no keys: a question would throw OutOfKeys
    pageFilesIn(rig.e, dir);
    if (filled) fillPage(rig.e, 1);
    placeCursorCell(rig.e, 5, 3);
    printCommand(rig.e);
    expectWholePages(rig.recorder.bytes, 1);
    EXPECT_EQ(dir.fileCount(), 0u) << "printed from memory";
    EXPECT_EQ(rig.recorder.begins, 1);
    EXPECT_EQ(rig.recorder.ends, 1);
    EXPECT_EQ(rig.e.st.promptText, "Press Esc to stop.");
    EXPECT_TRUE(rig.tone.tones.empty());
    expectCursorAt(rig.e, 5, 3);
  }
}

// A start below 1 becomes 1 and a start above the page count becomes the last page. An end of 0,
// an empty answer or Esc means the last page, but a negative end stays and prints nothing.
// Fractions are rounded first: ".6" counts as 1, while ".4" counts as 0 and as an end therefore
// gives 3.
TEST(PrintCommand, PageRangeAnswersAreClamped) {
  const struct {
    const char* start;  // "Esc" presses Esc
    const char* end;
    int first, last;
  } cases[] = {
      {"", "", 1, 3},       {"0", "0", 1, 3},   {"99", "99", 3, 3}, {"2", "-1", 2, -1}, {"3", "1", 3, 1},
      {"2", "2", 2, 2},     {"-5", "1", 1, 1},  {".6", ".4", 1, 3}, {"1", ".6", 1, 1}, {"Esc", "Esc", 1, 3}, {"2", "Esc", 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("start '") + c.start + "' end '" + c.end + "'");
    ScratchDir dir;
    PrintRig rig;
    makeChart(rig, dir, 3, 1);
    for (const char* a : {c.start, c.end}) {
      if (std::string(a) == "Esc")
        rig.pressEsc();
      else
        rig.answer(a);
    }
    const PrintRange range = askPrintRange(rig.e);
    EXPECT_TRUE(rig.keyboard.keys.empty()) << "both questions asked";
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.last, c.last);
    printPages(rig.e, range.first, range.last);
    // A range that runs backwards, such as 3 to 1 or 2 to -1, has no pages.
    const int pages = c.last >= c.first ? c.last - c.first + 1 : 0;
    if (pages == 0) {
      // Even an empty range sends the set-up and the final reset, with nothing between them.
      EXPECT_EQ(rig.recorder.bytes, (std::vector<uint8_t>{27, '@', 27, 'A', 8, 27, '@'}));
    } else {
      expectWholePages(rig.recorder.bytes, pages);
    }
    EXPECT_EQ(rig.recorder.ends, 1);
  }
}

// Three pages of 99 line feeds make 297. The two "@" are the reset in the set-up and the one at
// the end; none comes between pages.
TEST(PrintPages, ThreePagesSend297LineFeeds) {
  ScratchDir dir;
  PrintRig rig;
  makeChart(rig, dir, 3, 2);
  printPages(rig.e, 1, 3);
  const Commands c = commandsOf(rig.recorder.bytes);
  EXPECT_EQ(countOf(c, "LF"), 297);
  EXPECT_EQ(countOf(c, "CR"), 297);
  EXPECT_EQ(countOf(c, "@"), 2);
  expectWholePages(rig.recorder.bytes, 3);
}

// Nothing has been stored, so any attempt to read page 2 from its file would fail and sound a
// tone.
TEST(PrintPages, CurrentPageAloneComesFromMemory) {
  ScratchDir dir;
  PrintRig rig;
  pageFilesIn(rig.e, dir);
  rig.e.st.pageCount = 3;
  rig.e.st.currentPage = 2;
  fillPage(rig.e, 5);
  printPages(rig.e, 2, 2);
  EXPECT_EQ(dir.fileCount(), 0u) << "no page file written or needed";
  EXPECT_EQ(rig.tone.tones.size(), 0u);
  expectWholePages(rig.recorder.bytes, 1);
}

// Page 2 holds fill 2 in its file and fill 9 in memory. Unless the print stores it first, the
// paper would show the old content and fetching the page afterwards would lose the changes.
TEST(PrintPages, OtherRangesStoreTheCurrentPageFirst) {
  ScratchDir dir;
  PrintRig rig;
  makeChart(rig, dir, 3, 2);
  fillPage(rig.e, 9);  // unsaved changes on page 2
  const ChartPage edited = rig.e.page;

  printPages(rig.e, 2, 2);
  // Taken before the next print, which records into the same place.
  const auto fromMemory = paperOf(rig.recorder.bytes);
  printPages(rig.e, 1, 3);
  const auto fromFiles = paperOf(rig.recorder.bytes);

  ASSERT_EQ(fromMemory.size(), 1u);
  ASSERT_EQ(fromFiles.size(), 3u);
  // Index 1 is page 2, as the range starts at page 1.
  EXPECT_EQ(fromFiles[1].bits, fromMemory[0].bits) << "page 2 printed with its changes";
  EXPECT_NE(fromFiles[0].bits, fromFiles[1].bits);
  EXPECT_EQ(rig.e.page.cellSymbol, edited.cellSymbol) << "the working page is the current page again";
}

// Esc arrives at the first poll. The pass under way is still finished with its CR LF, and the
// reset follows at once.
TEST(PrintCommand, EscDuringTheFirstBandStopsWithinOnePass) {
  PrintRig rig;
  fillPage(rig.e, 2);
  placeCursorCell(rig.e, 7, 2);
  rig.keyboard.pushPolled(27, kScanEsc, 1);
  printCommand(rig.e);
  const Commands c = commandsOf(rig.recorder.bytes);
  ASSERT_GE(c.size(), 5u);
  EXPECT_EQ(c[0], "@");
  EXPECT_EQ(c[1], "A8");
  EXPECT_EQ(countOf(c, "CR"), 1);
  EXPECT_EQ(countOf(c, "LF"), 1);
  EXPECT_EQ(c.back(), "@");
  // Set-up, CR, LF and reset make five commands; a bit image in the pass makes six.
  EXPECT_EQ(c.size(), c[2][0] == 'L' ? 6u : 5u);
  EXPECT_EQ(rig.recorder.ends, 1);
  expectCursorAt(rig.e, 7, 2);
}

// The third argument of pushPolled counts polls, one for each pass. Page 1 takes 96 of them, as
// its three closing line feeds do not poll, and page 2 adds 5 * 8 + 3 = 43, so Esc comes at poll
// 139. The line feeds do include those three: 99 + 43 = 142.
TEST(PrintPages, EscOnALaterPageEndsThePrint) {
  ScratchDir dir;
  PrintRig rig;
  makeChart(rig, dir, 3, 1);
  rig.keyboard.pushPolled(27, kScanEsc, 96 + 8 * 5 + 3);  // page 2, band 6, pass 3
  printPages(rig.e, 1, 3);
  const Commands c = commandsOf(rig.recorder.bytes);
  EXPECT_EQ(countOf(c, "LF"), 99 + 8 * 5 + 3);
  EXPECT_EQ(c.back(), "@");
  EXPECT_EQ(countOf(c, "@"), 2);
}

// Both keys come within the 96 polls of the single page, so both must be consumed, and the stream
// must equal that of a print without any key.
TEST(PrintCommand, KeysOtherThanEscAreThrownAway) {
  PrintRig quiet;
  fillPage(quiet.e, 4);
  printCommand(quiet.e);

  PrintRig rig;
  fillPage(rig.e, 4);
  rig.keyboard.pushPolled('a', 0x1E, 5);
  rig.keyboard.pushPolled(13, kScanEnter, 50);
  printCommand(rig.e);
  EXPECT_EQ(rig.keyboard.polledLeft(), 0u);
  EXPECT_EQ(rig.recorder.bytes, quiet.recorder.bytes);
}

TEST(PrintCommand, FailingPrinterIsReportedAndTheEditorGoesOn) {
  ScratchDir dir;
  FilePrinter noFolder(dir.file("no such folder"));
  const struct {
    const char* name;
    Printer* printer;  // nullptr: the recording printer
    // Counts only the bytes whose sending is tested: five of the set-up, then six for the three CR
    // LF after the page, then the final reset. So 3 is the ESC before 'A', 6 the first CR after
    // the passes and 12 the ESC of the last reset.
    int failAtTested;
    // A value of -1 leaves the byte count unchecked.
    int bytesBefore;  // bytes that reached the printer
  } cases[] = {
      {"LPT1.PRN cannot be created", &noFolder, 0, -1},
      {"first set-up byte", nullptr, 1, 0},
      {"ESC A after the reset", nullptr, 3, 2},
      {"CR LF after the page", nullptr, 6, -1},
      {"final reset", nullptr, 12, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrintRig rig(c.printer);
    rig.recorder.failAtTested = c.failAtTested;
    fillPage(rig.e, 6);
    const ChartPage before = rig.e.page;
    placeCursorCell(rig.e, 12, 4);
    // Without this key the wait after the message would find the queue empty and throw.
    rig.keyboard.push(' ', 0x39);  // the key that continues
    printCommand(rig.e);

    EXPECT_TRUE(rig.keyboard.keys.empty()) << "waited for a key";
    ASSERT_FALSE(rig.tone.tones.empty());
    EXPECT_EQ(rig.tone.tones.front(), std::make_pair(800, 4));
    EXPECT_EQ(rig.e.st.messageText, "PRINTER NOT READY");
    EXPECT_EQ(rig.e.st.promptText, "Press any key to continue.");
    EXPECT_EQ(rig.screen.textAt(kMessageRow, 3, 17), "PRINTER NOT READY");
    EXPECT_EQ(rig.screen.textAt(kPromptRow, 3, 26), "Press any key to continue.");
    EXPECT_EQ(rig.e.page.cellSymbol, before.cellSymbol);
    expectCursorAt(rig.e, 12, 4);
    // The checks below read the recorder, which takes no part when the case brings its own
    // printer.
    if (c.printer) continue;
    EXPECT_EQ(rig.recorder.ends, 1);
    if (c.bytesBefore >= 0) {
      EXPECT_EQ(rig.recorder.bytes.size(), static_cast<size_t>(c.bytesBefore));
    }
    const Commands sent = commandsOf(rig.recorder.bytes);
    EXPECT_LE(countOf(sent, "@"), 1) << "no reset after the failure";
    if (c.failAtTested == 6) {
      EXPECT_EQ(countOf(sent, "LF"), 96) << "no further byte after the failure";
    }
    if (c.failAtTested == 12) {
      EXPECT_EQ(countOf(sent, "LF"), 99);
    }
  }
}

// The page file of the current page cannot be written: the print ends
// without the reset, and the working page, whose file is now incomplete, is
// kept as it is instead of being read back from that file.
TEST(PrintCommand, DiskFailureEndsThePrintAndKeepsTheWorkingPage) {
  // All page files point into a folder that does not exist, so storing the current page fails. The
  // range 1 to 2 is more than the current page alone and therefore needs that store.
  ScratchDir dir;
  PrintRig rig;
  for (int i = 1; i <= kMaxPages; ++i) rig.e.pageFileName[i] = dir.file("missing") + "/P.$$$";
  rig.e.st.pageCount = 2;
  fillPage(rig.e, 8);
  const ChartPage before = rig.e.page;
  rig.answer("1");
  rig.answer("2");
  rig.keyboard.push(' ', 0x39);  // after the failed store
  printCommand(rig.e);
  // The set-up goes out before the store is tried, so these five bytes are all the printer gets.
  EXPECT_EQ(rig.recorder.bytes, (std::vector<uint8_t>{27, '@', 27, 'A', 8}));
  EXPECT_EQ(rig.recorder.ends, 1);
  EXPECT_EQ(rig.e.st.messageText, "DISK ERROR");
  EXPECT_EQ(rig.e.st.diskError, 1);
  EXPECT_TRUE(rig.keyboard.keys.empty()) << "one report";
  EXPECT_EQ(std::count(rig.tone.tones.begin(), rig.tone.tones.end(), std::make_pair(800, 4)), 1);
  EXPECT_EQ(rig.e.page.cellSymbol, before.cellSymbol);
  EXPECT_EQ(rig.e.page.cellText, before.cellText);
}

// A printed page's file cannot be read: the print ends there without the
// reset, and the current page comes back from its freshly stored file.
TEST(PrintPages, UnreadablePageEndsThePrintAndRestoresTheCurrentPage) {
  ScratchDir dir;
  PrintRig rig;
  makeChart(rig, dir, 3, 1);
  const ChartPage current = rig.e.page;
  // Redirected only after makeChart has written the files. Storing page 1 still works, and the
  // failure comes when page 2 is read.
  rig.e.pageFileName[2] = dir.file("missing") + "/P02.$$$";
  rig.keyboard.push(' ', 0x39);
  printPages(rig.e, 1, 3);
  const Commands c = commandsOf(rig.recorder.bytes);
  EXPECT_EQ(countOf(c, "LF"), 99) << "page 1 only";
  EXPECT_EQ(countOf(c, "@"), 1) << "no reset";
  EXPECT_EQ(rig.e.st.messageText, "DISK ERROR");
  EXPECT_TRUE(rig.keyboard.keys.empty());
  EXPECT_EQ(rig.e.page.cellSymbol, current.cellSymbol);
}

// Each cell takes 240 by 64 dots, so the sheet of 960 by 768 holds 4 by 12 of them. Row 2, column
// 3 starts at dot 480, 64.
TEST(PrintPages, PaperShowsEveryCellAsItsZoomPicture) {
  PrintRig rig;
  fillPage(rig.e, 3);
  printPages(rig.e, 1, 1);
  const auto pages = paperOf(rig.recorder.bytes);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].height, 768);
  ASSERT_EQ(pages[0].width, 960);

  long dots = 0, mismatches = 0;
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      // The zoom view draws the cell under the cursor, so the cursor has to move before each
      // drawing.
      placeCursorCell(rig.e, row, col);
      drawZoomView(rig.e);
      for (int y = zoomTop; y <= zoomBottom; ++y)
        for (int x = zoomLeft; x <= zoomRight; ++x) {
          const bool screen = rig.screen.pixel(x, y);
          const bool paper = pages[0].dot(240 * (col - 1) + x - zoomLeft, 64 * (row - 1) + y - zoomTop);
          dots += paper;
          // Counted instead of checked dot by dot, so a difference gives one total and not a
          // message for each dot.
          mismatches += screen != paper;
        }
    }
  EXPECT_EQ(mismatches, 0);
  // Two blank pictures would match as well; this makes sure something was compared.
  EXPECT_GT(dots, 0) << "the cells' symbols and texts are on the paper";
}

}  // namespace
}  // namespace kestra::test
