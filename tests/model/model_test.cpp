/*
 * Checks the numbering and pixel geometry of the chart grid, and that an editor's state starts
 * out, and can be brought back, empty. The start values are built in two steps, initEditorState
 * and then buildTables, on an editor that lives in a TestEditor. Running the pair a second time on
 * a used editor is what starting a new chart means here.
 */
#include <gtest/gtest.h>

#include "model/model.h"
#include "support/test_platform.h"

namespace kestra {
namespace {

// Numbers run down a column of 12 before the next begins, so row 1 of column 2 is 13. Columns lie
// 90 pixels apart (271 + 3 * 90 = 541) and rows 16 (4 + 11 * 16 = 180).
TEST(Model, CellNumbersRunDownTheColumns) {
  EXPECT_EQ(cellNumber(12, 1), 12);
  EXPECT_EQ(cellNumber(1, 2), 13);
  EXPECT_EQ(cellNumber(12, 4), 48);
  EXPECT_EQ(cellCornerX(1), 271);
  EXPECT_EQ(cellCornerX(4), 541);
  EXPECT_EQ(cellCornerY(12), 180);
}

TEST(Model, StartUpGivesEmptyPageAndStartValues) {
  test::TestEditor t;
  initEditorState(t.e);
  buildTables(t.e);
  const Editor& e = t.e;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      EXPECT_EQ(e.page.cellSymbol[r][c], kEmptySymbol);
      EXPECT_EQ(e.erasedSymbol[r][c], kEmptySymbol);
    }
  // Slots count from 1, and the recover slot is included: its text must be blank as well.
  for (int n = 1; n <= kRecoverSlot; ++n)
    for (int k = 1; k <= kLinesPerCell; ++k) {
      EXPECT_EQ(e.page.cellText[n][k], e.st.blankLine);
      EXPECT_EQ(e.erasedText[n][k], e.st.blankLine);
    }
  EXPECT_EQ(e.st.blankLine.all(), "X                              ");
  EXPECT_EQ(e.st.recoverSymbol, kEmptySymbol);
  EXPECT_EQ(e.st.chartSaved, 1);
  EXPECT_EQ(e.pageFileName[1], "P01.$$$");
  EXPECT_EQ(e.pageFileName[20], "P20.$$$");
  EXPECT_EQ(e.letterStripImage.width, 189);
  EXPECT_EQ(e.letterStripImage.height, 7);
  // A 4-byte header, then 16 rows of 12 bytes, since 90 pixels need 12 whole bytes.
  EXPECT_EQ(e.solidCellImage.storedSize(), 4 + 12 * 16);
}

TEST(Model, NewChartResetsEverythingButTheAdapterFlag) {
  test::TestEditor t;
  initEditorState(t.e);
  // Set after the first initEditorState, so the 1 expected at the end has to survive the second
  // one.
  t.e.st.hasColorAdapter = 1;
  buildTables(t.e);
  t.e.st.pageCount = 20;
  t.e.st.currentPage = 7;
  t.e.st.restartFlag = 1;
  std::swap(t.e.pageFileName[1], t.e.pageFileName[20]);
  t.e.page.cellSymbol[3][2] = 5;
  // What ERASE, RECOVER, the cursor and the menus leave behind.
  t.e.st.markState = 2;
  t.e.st.markBottom = 9;
  t.e.st.recoverSymbol = 4;
  t.e.st.chartSaved = 0;
  t.e.st.paletteMenu = 3;
  t.e.st.cursorRow = 5;
  t.e.st.cellY = cellCornerY(5);
  t.e.st.currentSymbol = 7;
  t.e.erasedSymbol[2][2] = 6;
  t.e.erasedText[14][1] = TextLine::of("Xerased");
  t.e.page.cellText[kRecoverSlot][3] = TextLine::of("Xold");
  // The size stays and only the bytes change, so the last comparison shows that the image was
  // filled anew.
  t.e.recoverImage.rows.assign(t.e.recoverImage.rows.size(), 0x5A);
  initEditorState(t.e);
  buildTables(t.e);
  EXPECT_EQ(t.e.st.markState, 0);
  EXPECT_EQ(t.e.st.markBottom, 1);
  EXPECT_EQ(t.e.st.recoverSymbol, kEmptySymbol);
  EXPECT_EQ(t.e.st.chartSaved, 1);
  EXPECT_EQ(t.e.st.paletteMenu, 1);
  EXPECT_EQ(t.e.st.cursorRow, 1);
  EXPECT_EQ(t.e.st.cellY, 4);
  EXPECT_EQ(t.e.st.currentSymbol, kEmptySymbol);
  EXPECT_EQ(t.e.erasedSymbol[2][2], kEmptySymbol);
  EXPECT_EQ(t.e.erasedText[14][1], t.e.st.blankLine);
  EXPECT_EQ(t.e.page.cellText[kRecoverSlot][3], t.e.st.blankLine);
  EXPECT_EQ(t.e.recoverImage.rows, BlockImage::solid(90, 16).rows);
  EXPECT_EQ(t.e.st.pageCount, 1);
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(t.e.st.restartFlag, 0);
  EXPECT_EQ(t.e.st.hasColorAdapter, 1);
  EXPECT_EQ(t.e.pageFileName[1], "P01.$$$");
  EXPECT_EQ(t.e.page.cellSymbol[3][2], kEmptySymbol);
}

}  // namespace
}  // namespace kestra
