/*
 * Runs the page commands on an editor with queued keys and checks both the chart in memory and the
 * page files in the folder. The current page is edited in the working page, and each page's file
 * is named by its entry in pageFileName, so inserting and deleting rotate names in that table
 * instead of moving content between files. The tests therefore compare the table, the working page
 * through pageImage and the files through storedPage. Keys must be queued before the command that
 * reads them is called. The last tests cover the single-cell copy that recoverCell puts back.
 */
#include "store/page_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "store_rig.h"
#include "symbols/catalogue.h"
#include "ui/cursor.h"
#include "ui/workspace.h"

namespace kestra::test {
namespace {

// Entry 0 is left out because pages are numbered from 1, so index i of the result belongs to page
// i + 1.
std::vector<std::string> names(const Editor& e) { return {e.pageFileName.begin() + 1, e.pageFileName.end()}; }

// The names in start order, P01.$$$ to P20.$$$. The zero padding makes alphabetical order equal
// page order, which the permutation check relies on.
std::vector<std::string> startNames() {
  std::vector<std::string> out;
  for (int i = 1; i <= kMaxPages; ++i) out.push_back((i < 10 ? "P0" : "P") + std::to_string(i) + ".$$$");
  return out;
}

using PageCommands = StoreTest;

TEST_F(PageCommands, InsertAndAppendRotateTheTableAroundTheCurrentPage) {
  struct Case {
    const char* command;
    std::vector<int> order;  // start numbers of entries 1..20
    int newPage;
  };
  // The new page takes the name from entry 20, the free end of the table, and the entries from its
  // position on move up by one. Inserting before page 2 puts name 20 in entry 2 and moves names 2
  // to 19 to entries 3 to 20.
  const Case cases[] = {
      {"INSERT PAGE  new page before this one", {1, 20, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 2},
      {"APPEND PAGE  new page after this one", {1, 2, 20, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Each case expects the table to begin in start order, so the editor is started again after
    // the rotation of the case before.
    t.start();
    buildChart(3);
    t.e.st.currentPage = 2;
    // Setting currentPage alone does not load anything; the fetch makes the working page match the
    // number.
    ASSERT_TRUE(fetchPage(t.e, 2));
    t.e.page.cellSymbol[5][2] = Process;  // an unsaved change of page 2
    const PageImage page2 = pageImage();
    t.e.st.cursorRow = 4;
    // The second argument is the offset from the current page: 0 puts the new page before it, 1
    // after it.
    insertPage(t.e, c.newPage == 3 ? 1 : 0);

    std::vector<std::string> expected;
    for (int i : c.order) expected.push_back(startNames()[static_cast<size_t>(i - 1)]);
    EXPECT_EQ(names(t.e), expected);
    EXPECT_EQ(t.e.st.pageCount, 4);
    EXPECT_EQ(t.e.st.currentPage, c.newPage);
    EXPECT_EQ(t.e.st.chartSaved, 0);
    EXPECT_EQ(t.e.st.cursorRow, 1);
    for (const auto& row : t.e.page.cellSymbol)
      for (int col = 1; col <= kCols; ++col) EXPECT_EQ(row[col], kEmptySymbol);
    // The page that was left went to its file with its change.
    EXPECT_EQ(storedPage(c.newPage == 2 ? 3 : 2), page2);
  }
}

TEST_F(PageCommands, InsertAtTwentyPagesDoesNothingAtAll) {
  // The chart reaches the limit through a last successful insert, so the refusals below start from
  // exactly 20 pages.
  buildChart(19);
  insertPage(t.e, 0);
  EXPECT_EQ(t.e.st.pageCount, 20);
  t.e.st.chartSaved = 1;
  const auto table = names(t.e);
  const PageImage page = pageImage();
  const int currentPage = t.e.st.currentPage;
  for (const int after : {0, 1}) {
    t.tone.tones.clear();
    insertPage(t.e, after);
    EXPECT_EQ(t.e.st.pageCount, 20);
    EXPECT_EQ(t.e.st.currentPage, currentPage);
    EXPECT_EQ(names(t.e), table);
    EXPECT_EQ(pageImage(), page);
    EXPECT_EQ(t.e.st.chartSaved, 1);
    EXPECT_TRUE(t.tone.tones.empty());
  }
}

// The old page 1 must be stored before the new page takes its number; afterwards page p holds what
// page p - 1 held, for instance page 4 the old page 3.
TEST_F(PageCommands, InsertOnPageOneShiftsEveryPageUp) {
  buildChart(3);
  insertPage(t.e, 0);
  EXPECT_EQ(t.e.st.currentPage, 1);
  for (int p = 2; p <= 4; ++p) EXPECT_EQ(storedPage(p), filledImage(p - 1)) << p;
}

TEST_F(PageCommands, InsertStopsWhenTheCurrentPageCannotBeStored) {
  // The folder does not exist, so storing page 1 fails. The insert must give up before it touches
  // the table, the page count or the working page, or the unsaved content would be lost.
  t.e.pageFileName[1] = "no-such-folder/P01.$$$";
  fillPage(1);
  const PageImage page = pageImage();
  anyKey();
  insertPage(t.e, 1);
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
  EXPECT_EQ(t.e.st.pageCount, 1);
  EXPECT_EQ(t.e.pageFileName[2], "P02.$$$");
  EXPECT_EQ(pageImage(), page);
}

TEST_F(PageCommands, DeleteLastPageSelectsPrevious) {
  buildChart(3);
  t.e.st.currentPage = 3;
  // This content exists only in the working page. It must vanish with the deleted page, and page 2
  // must come from its file.
  fillPage(99);
  deletePage(t.e);
  EXPECT_EQ(t.e.st.pageCount, 2);
  EXPECT_EQ(t.e.st.currentPage, 2);
  EXPECT_EQ(pageImage(), filledImage(2));
  // The name of the deleted page goes to the end of the table, where a later insert can take it
  // again.
  EXPECT_EQ(t.e.pageFileName[20], "P03.$$$");
  EXPECT_EQ(t.e.st.chartSaved, 0);
}

TEST_F(PageCommands, DeleteMiddlePageLetsTheFollowingTakeItsNumber) {
  buildChart(3);
  t.e.st.currentPage = 2;
  ASSERT_TRUE(fetchPage(t.e, 2));
  t.e.st.cursorCol = 3;
  deletePage(t.e);
  EXPECT_EQ(t.e.st.pageCount, 2);
  EXPECT_EQ(t.e.st.currentPage, 2);
  EXPECT_EQ(pageImage(), filledImage(3));
  EXPECT_EQ(t.e.st.cursorCol, 1);
  EXPECT_EQ(storedPage(1), filledImage(1));
}

TEST_F(PageCommands, DeleteSinglePageOnlyBeeps) {
  fillPage(1);
  const PageImage page = pageImage();
  deletePage(t.e);
  EXPECT_EQ(t.tone.tones, (std::vector<std::pair<int, int>>{{800, 4}}));
  EXPECT_EQ(t.e.st.pageCount, 1);
  EXPECT_EQ(t.e.st.chartSaved, 1);
  EXPECT_EQ(pageImage(), page);
  // The refusal comes before any store, so not even the current page's file appears.
  EXPECT_TRUE(folderNames().empty());
}

// Every page carries its own mark in cell 1; a model of the chart says which
// mark each page must hold after any sequence of page commands.
TEST_F(PageCommands, TableStaysAPermutationAndPagesKeepTheirContent) {
  // The fixed seed gives the same sequence of commands on every run, so a failing step number can
  // be reproduced.
  std::mt19937 random(20240607);
  std::vector<int> model = {0};  // the mark of each page, in page order
  int nextMark = 1;
  auto markPage = [&](int mark) {
    t.e.page.cellSymbol[1][1] = Process;
    t.e.page.cellText[1][1] = TextLine::of("Xmark " + std::to_string(mark));
  };
  // With "X" as position 1, the digits of "Xmark 12" start at position 7. A cell without the
  // symbol gives -1, which equals no mark because marks start at 0.
  auto markOf = [&] {
    return t.e.page.cellSymbol[1][1] == Process ? std::stoi(std::string(t.e.page.cellText[1][1].view(7, 6))) : -1;
  };
  markPage(0);
  for (int step = 0; step < 400; ++step) {
    const int op = static_cast<int>(random() % 4);
    const int cur = t.e.st.currentPage;
    if (op <= 1) {
      insertPage(t.e, op);
      // At 20 pages the command is still called but the model stays as it is, which checks the
      // refusal. Otherwise, with cur 3 and op 1, the new mark goes to index 3, which is page 4.
      if (static_cast<int>(model.size()) < kMaxPages) {
        model.insert(model.begin() + (cur - 1 + op), nextMark);
        markPage(nextMark++);
      }
    } else if (op == 2) {
      if (model.size() > 1) {
        deletePage(t.e);
        model.erase(model.begin() + (cur - 1));
      } else {
        deletePage(t.e);  // beeps
      }
    } else {
      // The range 0 to 21 includes 0, which must leave the page alone, and numbers beyond the last
      // page, which must end on the last one. The model needs no update, since going to a page
      // changes no order.
      const int target = static_cast<int>(random() % 22);
      t.type(std::to_string(target));
      enter();
      gotoPage(t.e);
    }
    ASSERT_EQ(t.e.st.pageCount, static_cast<int>(model.size())) << step;
    ASSERT_EQ(markOf(), model[static_cast<size_t>(t.e.st.currentPage - 1)]) << step;
    auto sorted = names(t.e);
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, startNames()) << step;
  }
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST(ReadPageNumber, ReadsTheLeadingNumberRoundedHalfUp) {
  // Reading stops at the first character that cannot continue the number, so "12-15" gives 12; no
  // digits give 0, and a value too large is held at 32767.
  const std::pair<const char*, int> cases[] = {
      {" 3", 3}, {"+2", 2}, {"-1", -1}, {"2.5", 3}, {"1.4", 1}, {"x", 0}, {"", 0}, {"99", 99},
      {"7x", 7}, {" ", 0}, {"-", 0}, {".5", 1}, {"0.4", 0}, {"12-15", 12}, {"99999999999", 32767},
  };
  for (const auto& [text, n] : cases) EXPECT_EQ(readPageNumber(text), n) << '"' << text << '"';
}

TEST_F(PageCommands, GotoPageGoesToTheTypedPage) {
  buildChart(4);
  t.e.st.chartSaved = 1;
  fillPage(11);  // unsaved change of page 1
  const PageImage changed = pageImage();
  t.type("3");
  enter();
  gotoPage(t.e);
  EXPECT_EQ(t.e.st.currentPage, 3);
  EXPECT_EQ(pageImage(), filledImage(3));
  EXPECT_EQ(storedPage(1), changed);
  EXPECT_EQ(t.e.st.chartSaved, 1);
  EXPECT_EQ(t.e.st.promptText, "Page #: ");
}

TEST_F(PageCommands, GotoPageBeyondTheLastGoesToTheLast) {
  buildChart(4);
  t.type("99");
  enter();
  gotoPage(t.e);
  EXPECT_EQ(t.e.st.currentPage, 4);
  EXPECT_EQ(pageImage(), filledImage(4));
}

TEST_F(PageCommands, GotoPageWithNoNumberDoesNothing) {
  buildChart(2);
  // With the file gone, any store of page 1 would create it again and show itself.
  std::filesystem::remove("P01.$$$");
  fillPage(5);
  t.e.st.cursorRow = 6;
  for (int answer = 0; answer < 4; ++answer) {
    if (answer == 0) t.type("0");
    if (answer == 1) t.type("-3");
    if (answer == 2) t.type("ab");
    // A valid page number given up with Esc must count as no answer.
    if (answer == 3) {
      t.type("2");
      esc();
    } else {
      enter();
    }
    gotoPage(t.e);
    EXPECT_EQ(t.e.st.currentPage, 1);
    EXPECT_EQ(t.e.st.cursorRow, 6);
    EXPECT_FALSE(std::filesystem::exists("P01.$$$"));  // nothing was stored
  }
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST_F(PageCommands, GotoOwnPageStoresItAndMovesTheCursorHome) {
  buildChart(2);
  // This differs from what buildChart stored for page 1, so fetching the page without storing it
  // first would bring back the old content.
  fillPage(21);
  const PageImage page = pageImage();
  t.e.st.cursorRow = 5;
  t.e.st.cursorCol = 2;
  t.type("1");
  enter();
  gotoPage(t.e);
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(t.e.st.cursorRow, 1);
  EXPECT_EQ(t.e.st.cursorCol, 1);
  EXPECT_EQ(pageImage(), page);
}

// The cell's pixels, 90 x 16.
std::vector<int> cellPixels(const Editor& e) {
  std::vector<int> out;
  // Reads at cellX and cellY, so the result belongs to the cell selected at the time of the call.
  for (int y = e.st.cellY; y < e.st.cellY + 16; ++y)
    for (int x = e.st.cellX; x < e.st.cellX + 90; ++x) out.push_back(e.scr.pixel(x, y));
  return out;
}

// Hands the scan code over in the state and calls placeSymbol directly, so no key has to be
// queued.
void pressSymbolKey(Editor& e, int scan) {
  e.st.keyScan = static_cast<int16_t>(scan);
  placeSymbol(e);
}

TEST_F(PageCommands, RecoverBringsBackTheCellThatAPlacementReplaced) {
  test::placeCursor(t.e, 2, 3);
  pressSymbolKey(t.e, kScanF1);
  const SymbolCode placed = t.e.page.cellSymbol[2][3];
  ASSERT_NE(placed, kEmptySymbol);
  // Symbols are indexed by row and column but texts by a single cell number, so the position has
  // to be converted.
  const int n = cellNumber(2, 3);
  t.e.page.cellText[n][1] = TextLine::of("X     first");
  const auto texts = t.e.page.cellText[n];
  const auto picture = cellPixels(t.e);
  // This second placement is what saves the first symbol, its texts and its picture for RECOVER.
  pressSymbolKey(t.e, kScanF1 + 1);
  ASSERT_NE(t.e.page.cellSymbol[2][3], placed);
  ASSERT_NE(cellPixels(t.e), picture);
  t.e.st.chartSaved = 1;

  recoverCell(t.e);
  EXPECT_EQ(t.e.page.cellSymbol[2][3], placed);
  EXPECT_EQ(t.e.page.cellText[n], texts);
  EXPECT_EQ(cellPixels(t.e), picture);
  EXPECT_EQ(t.e.st.currentSymbol, placed);
  EXPECT_EQ(t.e.st.chartSaved, 0);

  // The copy stays: RECOVER works again on another cell.
  test::placeCursor(t.e, 1, 1);
  selectCursorCell(t.e);
  recoverCell(t.e);
  EXPECT_EQ(t.e.page.cellSymbol[1][1], placed);
  EXPECT_EQ(t.e.page.cellText[1], texts);
}

TEST_F(PageCommands, RecoverAfterInsertPageBringsBackSymbolWithBlankTexts) {
  pressSymbolKey(t.e, kScanF1);
  const SymbolCode placed = t.e.page.cellSymbol[1][1];
  t.e.page.cellText[1][1] = TextLine::of("X     gone");
  const auto picture = cellPixels(t.e);
  pressSymbolKey(t.e, kScanF1 + 2);
  // Inserting a page blanks the texts of the saved copy but leaves its symbol and picture, so
  // "gone" must not come back below.
  insertPage(t.e, 0);
  ASSERT_EQ(t.e.page.cellSymbol[1][1], kEmptySymbol);
  recoverCell(t.e);
  EXPECT_EQ(t.e.page.cellSymbol[1][1], placed);
  for (int k = 1; k <= kLinesPerCell; ++k) EXPECT_EQ(t.e.page.cellText[1][k], t.e.st.blankLine);
  EXPECT_EQ(cellPixels(t.e), picture);
}

TEST_F(PageCommands, RecoverWithNothingSavedDoesNothing) {
  const auto screen = t.screen.bits;
  recoverCell(t.e);  // right after start-up
  EXPECT_EQ(t.e.st.chartSaved, 1);
  EXPECT_EQ(t.screen.bits, screen);
  // The copy now comes from an empty cell, which counts as nothing saved: RECOVER must not erase
  // the new symbol or mark the chart as changed.
  pressSymbolKey(t.e, kScanF1);  // replaces an empty cell
  t.e.st.chartSaved = 1;
  const SymbolCode placed = t.e.page.cellSymbol[1][1];
  recoverCell(t.e);
  EXPECT_EQ(t.e.page.cellSymbol[1][1], placed);
  EXPECT_EQ(t.e.st.chartSaved, 1);
}

}  // namespace
}  // namespace kestra::test
