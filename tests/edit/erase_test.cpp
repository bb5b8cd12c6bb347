/*
 * Runs the ERASE and UNERASE commands on a test editor and checks the page, the erase copy, the
 * marks, the cursor, the tones and the pixels. The two commands share the marks and the erased
 * symbols and texts: ERASE leaves them behind and UNERASE pastes from them. Most UNERASE cases
 * write that state directly, while one runs ERASE first. Keys must be queued before ERASE is
 * called, and two tests let the queue run out so that the command stops while it waits. The page
 * is drawn before a command wherever pixels are compared afterwards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "edit/erase.h"
#include "edit_fixture.h"

namespace kestra {
namespace {

using namespace edit_test;
using Tones = std::vector<std::pair<int, int>>;
const std::pair<int, int> kBeep{800, 4};

// The text carries its own row and column, so a line that lands in the wrong cell shows up: cell
// (2, 3) holds "Xpage 2 3".
std::string pageText(int r, int c) { return "Xpage " + std::to_string(r) + " " + std::to_string(c); }
// Row and column stand together without a space, but the column is a single digit, so "hid121" can
// only be row 12, column 1.
std::string hiddenText(int r, int c) { return "X                      hid" + std::to_string(r) + std::to_string(c); }

// Every cell holds a symbol and two lines of text, one of them past every field.
void fillPage(Editor& e) {
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      // Codes run from 1 to 10, and cells side by side or one above the other differ: (3, 3) gets
      // 1 + 6 % 10 = 7 and (3, 4) gets 8. A block shifted by one cell therefore cannot pass.
      e.page.cellSymbol[r][c] = static_cast<SymbolCode>(1 + (r + c) % 10);
      const int n = cellNumber(r, c);
      e.page.cellText[n][1] = TextLine::of(pageText(r, c));
      e.page.cellText[n][6] = TextLine::of(hiddenText(r, c));
    }
}

// The row and column at the start are the cursor before the command, endRow and endCol the cursor
// after it. With erased false, the marks are still checked, but no cell may have changed.
struct EraseCase {
  const char* name;
  int row, col;
  std::vector<Key> keys;
  int top, left, bottom, right;  // the marks afterwards
  bool erased;
  int endRow, endCol;
  Tones tones;
};

// GoogleTest finds this overload through the namespace of EraseCase, so it has to stay in the same
// one; otherwise a failure would print the case as raw bytes.
void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.name; }

// In SecondCornerAboveOrLeftBeeps the first corner is (3, 3). Up and Enter try (2, 3), which is
// above it and beeps; Left, Down and Enter try (3, 2), which is left of it and beeps; Right and
// Enter accept (3, 3), so one cell is erased. After Esc at the second corner, the new top and left
// stay beside the old bottom and right, which gives the inverted marks 3, 2, 1, 1.
const EraseCase kEraseCases[] = {
    {"EnterTwiceErasesOneCell", 2, 1, {kEnter, kEnter}, 2, 1, 2, 1, true, 2, 1, {}},
    {"PlainArrowsMarkBlock", 2, 2, {kEnter, kDown, kDown, kRight, kEnter}, 2, 2, 4, 3, true, 4, 3, {}},
    {"ShiftArrowsMarkBlock", 5, 1, {kEnter, kShiftRight, kShiftRight, kShiftRight, kShiftDown, kEnter},
     5, 1, 6, 4, true, 6, 4, {}},
    {"HomeAndEndMarkWholePage", 7, 3, {kHome, kEnter, kEnd, kEnter}, 1, 1, 12, 4, true, 12, 4, {}},
    {"SecondCornerAboveOrLeftBeeps", 3, 3,
     {kEnter, kUp, kEnter, kLeft, kDown, kEnter, kRight, kEnter}, 3, 3, 3, 3, true, 3, 3,
     {kBeep, kBeep}},
    {"OtherKeysIgnored", 1, 1, {chr('a'), {0, 0x52}, {0, 0x3B}, kEnter, {0, 0x49}, kEnter}, 1, 1, 1, 1,
     true, 1, 1, {}},
    {"EscBeforeFirstCornerErasesNothing", 4, 2, {kRight, kEsc}, 1, 1, 1, 1, false, 4, 3, {}},
    {"EscAfterFirstCornerKeepsNewCorner", 3, 2, {kEnter, kEsc}, 3, 2, 1, 1, false, 3, 2, {}},
};

class Erase : public ::testing::TestWithParam<EraseCase> {};

TEST_P(Erase, MarksEmptiesAndCopiesBlock) {
  const EraseCase& c = GetParam();
  test::TestEditor t;
  t.start();
  Editor& e = t.e;
  fillPage(e);
  test::placeCursor(e, c.row, c.col);
  redrawWholePage(e);
  // A copy by value, since the command empties cells of e.page itself.
  const ChartPage before = e.page;
  queue(t, c.keys);

  eraseCommand(e);

  // The command must use up exactly the keys of the case: a key left over means that it ended
  // early, and one too few throws OutOfKeys.
  EXPECT_TRUE(t.keyboard.keys.empty());
  EXPECT_EQ(e.st.markTop, c.top);
  EXPECT_EQ(e.st.markLeft, c.left);
  EXPECT_EQ(e.st.markBottom, c.bottom);
  EXPECT_EQ(e.st.markRight, c.right);
  EXPECT_EQ(e.st.markState, 0);
  EXPECT_EQ(e.st.cursorRow, c.endRow);
  EXPECT_EQ(e.st.cursorCol, c.endCol);
  EXPECT_EQ(e.st.chartSaved, c.erased ? 0 : 1);
  EXPECT_EQ(t.tone.tones, c.tones);
  // The corner mark is drawn in colour 0, so the drawing colour has to be back at 1 when the
  // command returns.
  EXPECT_EQ(e.scr.drawColour, 1);
  for (int r = 1; r <= kRows; ++r)
    for (int col = 1; col <= kCols; ++col) {
      SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(col));
      // The marks alone do not tell whether a cell was erased: after Esc before the first corner
      // they are 1, 1, 1, 1 and would take in cell (1, 1).
      const bool inBlock = c.erased && r >= c.top && r <= c.bottom && col >= c.left && col <= c.right;
      const int n = cellNumber(r, col);
      EXPECT_EQ(e.page.cellSymbol[r][col], inBlock ? kEmptySymbol : before.cellSymbol[r][col]);
      EXPECT_EQ(e.erasedSymbol[r][col], inBlock ? before.cellSymbol[r][col] : kEmptySymbol);
      // The page keeps the erased cells' lines; the copy has all six.
      EXPECT_EQ(e.page.cellText[n], before.cellText[n]);
      for (int k = 1; k <= kLinesPerCell; ++k)
        EXPECT_EQ(lineText(e.erasedText[n][k]), lineText(inBlock ? before.cellText[n][k] : TextLine::blank()));
    }
  // Of the two Esc cases, the one with marks 1, 1, 1, 1 must match a fresh drawing, while the one
  // with top 3 and bottom 1 keeps its corner mark on the screen.
  if (c.erased || c.top <= c.bottom) {
    EXPECT_EQ(differenceFromFreshDrawing(e), 0);
  } else {
    // Nothing was redrawn: the corner mark stays on the first corner.
    for (int i = 0; i < 90; ++i) EXPECT_EQ(e.scr.pixel(e.st.cellX + i, e.st.cellY), 0) << i;
    EXPECT_GT(differenceFromFreshDrawing(e), 0);
  }
}

// The case name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(EraseCommand, Erase, ::testing::ValuesIn(kEraseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first corner shows its mark in colour 0 inside the highlight while the
// second corner is awaited.
TEST(EraseCommand, FirstCornerShowsMarkAndAsksForSecond) {
  test::TestEditor t;
  t.start();
  Editor& e = t.e;
  test::placeCursor(e, 2, 2);
  redrawWholePage(e);  // an empty page: the highlighted cell is all set
  queue(t, {kEnter});
  // The one Enter sets the first corner, and the next read finds no key and throws. That freezes
  // the editor between the two corners, where the mark and the prompt can be looked at.
  EXPECT_THROW(eraseCommand(e), test::OutOfKeys);
  const int x = e.st.cellX;
  const int y = e.st.cellY;
  EXPECT_EQ(e.st.markState, 1);
  EXPECT_EQ(e.scr.textAt(kPromptRow, 3, 16), "Mark Lower Right");
  for (int i = 0; i < 90; ++i) EXPECT_EQ(e.scr.pixel(x + i, y), 0) << i;
  for (int j = 0; j < 16; ++j) EXPECT_EQ(e.scr.pixel(x, y + j), 0) << j;
  // Points on both sides of the mark's edge. On pixel row 1 the mark still covers offset 12 but
  // not 17, and on pixel column 1 it covers 6 but not 9.
  const struct {
    int dx, dy, colour;
  } points[] = {{5, 3, 0}, {1, 6, 0}, {12, 1, 0}, {14, 6, 1}, {1, 9, 1}, {40, 8, 1}, {89, 15, 1}, {17, 1, 1}};
  for (const auto& p : points) EXPECT_EQ(e.scr.pixel(x + p.dx, y + p.dy), p.colour) << p.dx << "," << p.dy;
}

// With no key queued, the command throws at its first read, so the prompt seen here was put up
// before any key.
TEST(EraseCommand, AsksForUpperLeftFirst) {
  test::TestEditor t;
  t.start();
  EXPECT_THROW(eraseCommand(t.e), test::OutOfKeys);
  EXPECT_EQ(t.e.st.promptText, "Mark Upper Left");
  EXPECT_EQ(t.e.scr.textAt(kPromptRow, 3, 15), "Mark Upper Left");
}

TEST(EraseCommand, UnEraseOnSameCellBringsSymbolAndTextBack) {
  test::TestEditor t;
  t.start();
  Editor& e = t.e;
  fillPage(e);
  test::placeCursor(e, 5, 3);
  redrawWholePage(e);
  const ChartPage before = e.page;
  queue(t, {kEnter, kEnter});
  eraseCommand(e);
  // Stops the test if nothing was erased, because the comparisons after UNERASE would then hold
  // without any paste.
  ASSERT_EQ(e.page.cellSymbol[5][3], kEmptySymbol);
  // ERASE has left this at 0; setting it to 1 makes the 0 checked below the work of UNERASE.
  e.st.chartSaved = 1;
  unEraseCommand(e);
  EXPECT_EQ(e.page.cellSymbol, before.cellSymbol);
  EXPECT_EQ(e.page.cellText, before.cellText);
  EXPECT_EQ(e.st.chartSaved, 0);
  EXPECT_EQ(differenceFromFreshDrawing(e), 0);
}

// UNERASE from an erase copy given as pictures of 12 rows by 4 columns.
struct UnEraseCase {
  const char* name;
  std::vector<std::string> copy;  // erasedSymbol
  int top, left, bottom, right;
  std::vector<std::string> page;  // before
  int row, col;                   // cursor
  std::vector<std::string> after;
  // Columns and rows come in another order than in the marks: left, top, right, bottom. So 4, 11,
  // 4, 12 means column 4, rows 11 to 12. Where nothing is pasted, the whole page, 1, 1, 4, 12, is
  // expected to stand.
  int redrawLeft, redrawTop, redrawRight, redrawBottom;
  bool pasted;
};

void PrintTo(const UnEraseCase& c, std::ostream* os) { *os << c.name; }

// Has to be defined above kUnEraseCases, which copies it while the globals of this file are
// initialised from top to bottom.
const std::vector<std::string> kEmptyGrid(12, "....");

// Rows from the top; missing rows and columns are empty.
std::vector<std::string> grid(std::vector<std::string> top) {
  // Added rows start as empty strings, and the loop then fills each row with dots to four columns:
  // grid({"DDDD"}) is that row followed by eleven of "....".
  top.resize(12);
  for (std::string& row : top) row.resize(4, '.');
  return top;
}

// In BlockCutOffAtBottomRightCorner a block of three rows by two columns is pasted at (11, 4).
// Only A at (11, 4) and C at (12, 4) fit; the rest would fall in column 5 or row 13 and is
// dropped. Empty cells inside a block do empty their destination, but a block with no symbol at
// all changes nothing.
const UnEraseCase kUnEraseCases[] = {
    {"SingleCellPastedAtCursor", grid({"", "", ".A.."}), 3, 2, 3, 2, kEmptyGrid, 3, 2,
     grid({"", "", ".A.."}), 2, 3, 2, 3, true},
    {"SingleCellPastedElsewhereOverSymbol", grid({"", "", ".A.."}), 3, 2, 3, 2, grid({"DDDD"}), 1, 4,
     grid({"DDDA"}), 4, 1, 4, 1, true},
    {"BlockCutOffAtBottomRightCorner", grid({"", "AB..", "CE..", "FA.."}), 2, 1, 4, 2, kEmptyGrid, 11, 4,
     grid({"", "", "", "", "", "", "", "", "", "", "...A", "...C"}), 4, 11, 4, 12, true},
    {"BlockCutOffAtRightEdge", grid({"", "AB..", "CE..", "FA.."}), 2, 1, 4, 2, kEmptyGrid, 1, 4,
     grid({"...A", "...C", "...F"}), 4, 1, 4, 3, true},
    {"BlockCutOffAtBottomEdge", grid({"", "AB..", "CE..", "FA.."}), 2, 1, 4, 2, kEmptyGrid, 12, 2,
     grid({"", "", "", "", "", "", "", "", "", "", "", ".AB."}), 2, 12, 3, 12, true},
    {"EmptyCellsOfBlockEmptyDestination", grid({"A...", ".B.."}), 1, 1, 2, 2,
     grid({"", "", "", "", ".DDD", ".DDD", ".DDD"}), 5, 2,
     grid({"", "", "", "", ".A.D", "..BD", ".DDD"}), 2, 5, 3, 6, true},
    {"OnlyTheMarkedBlockIsPasted", grid({"A...", "", "", "", "...B"}), 1, 1, 1, 1, kEmptyGrid, 7, 3,
     grid({"", "", "", "", "", "", "..A."}), 3, 7, 3, 7, true},
    {"AllEmptyBlockDoesNothing", grid({"", "", "", "", "", "", "", "", "", "", "", "A..."}), 1, 1, 2, 2,
     grid({"DDDD", "DDDD"}), 1, 1, grid({"DDDD", "DDDD"}), 1, 1, 4, 12, false},
    {"InvertedMarksDoNothing", grid({"AAAA", "AAAA", "AAAA"}), 3, 2, 1, 1, kEmptyGrid, 1, 1, kEmptyGrid,
     1, 1, 4, 12, false},
};

class UnErase : public ::testing::TestWithParam<UnEraseCase> {};

std::string copyText(int r, int c) { return "Xcopy " + std::to_string(r) + " " + std::to_string(c); }

TEST_P(UnErase, PastesBlockAtCursor) {
  const UnEraseCase& c = GetParam();
  test::TestEditor t;
  t.start();
  Editor& e = t.e;
  for (int r = 1; r <= kRows; ++r)
    for (int col = 1; col <= kCols; ++col) {
      const int n = cellNumber(r, col);
      e.erasedSymbol[r][col] = codeOf(c.copy[static_cast<size_t>(r - 1)][static_cast<size_t>(col - 1)]);
      e.erasedText[n][1] = TextLine::of(copyText(r, col));
      e.erasedText[n][5] = TextLine::of("X                         5th");
      e.page.cellSymbol[r][col] = codeOf(c.page[static_cast<size_t>(r - 1)][static_cast<size_t>(col - 1)]);
      e.page.cellText[n][1] = TextLine::of(pageText(r, col));
    }
  e.st.markTop = static_cast<int16_t>(c.top);
  e.st.markLeft = static_cast<int16_t>(c.left);
  e.st.markBottom = static_cast<int16_t>(c.bottom);
  e.st.markRight = static_cast<int16_t>(c.right);
  test::placeCursor(e, c.row, c.col);
  redrawWholePage(e);
  // Kept to show that UNERASE leaves the copy as it was.
  const auto copySymbols = e.erasedSymbol;
  const auto copyTexts = e.erasedText;
  // Has to be taken after the redraw, as the cases that paste nothing must leave every bit of the
  // screen unchanged.
  const Screen screenBefore = e.scr;

  unEraseCommand(e);

  EXPECT_EQ(e.st.chartSaved, c.pasted ? 0 : 1);
  EXPECT_EQ(e.st.redrawLeft, c.redrawLeft);
  EXPECT_EQ(e.st.redrawTop, c.redrawTop);
  EXPECT_EQ(e.st.redrawRight, c.redrawRight);
  EXPECT_EQ(e.st.redrawBottom, c.redrawBottom);
  EXPECT_EQ(e.st.cursorRow, c.row);
  EXPECT_EQ(e.st.cursorCol, c.col);
  EXPECT_EQ(e.erasedSymbol, copySymbols);
  EXPECT_EQ(e.erasedText, copyTexts);
  EXPECT_TRUE(t.tone.tones.empty());
  for (int r = 1; r <= kRows; ++r)
    for (int col = 1; col <= kCols; ++col) {
      SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(col));
      EXPECT_EQ(e.page.cellSymbol[r][col], codeOf(c.after[static_cast<size_t>(r - 1)][static_cast<size_t>(col - 1)]));
      // A destination cell takes the six lines of its source cell.
      const int fromRow = c.top + r - c.row;
      const int fromCol = c.left + col - c.col;
      // Works back from a cell to its source in the block. With block corner (2, 1) pasted at (11,
      // 4), cell (12, 4) comes from row 2 + 12 - 11 = 3, column 1 + 4 - 4 = 1, and must read
      // "Xcopy 3 1". The tests against the cursor shut out cells above or left of it, whose source
      // would lie before the block. A source cell without a symbol counts as pasted too, so its
      // text is expected.
      const bool pasted = c.pasted && r >= c.row && col >= c.col && fromRow <= c.bottom && fromCol <= c.right;
      const int n = cellNumber(r, col);
      EXPECT_EQ(lineText(e.page.cellText[n][1]),
                lineText(TextLine::of(pasted ? copyText(fromRow, fromCol) : pageText(r, col))));
      EXPECT_EQ(lineText(e.page.cellText[n][5]),
                lineText(pasted ? TextLine::of("X                         5th") : TextLine::blank()));
    }
  if (c.pasted)
    EXPECT_EQ(differenceFromFreshDrawing(e), 0);
  else
    EXPECT_EQ(e.scr.bits, screenBefore.bits);
}

INSTANTIATE_TEST_SUITE_P(UnEraseCommand, UnErase, ::testing::ValuesIn(kUnEraseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestra
