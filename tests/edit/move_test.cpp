/*
 * Checks moveCommand, which takes arrow keys until Esc and pushes a run of chart cells one step
 * into an empty cell of the same row or column. The parameterised test fills one line of the page
 * from a string, queues the keys with Esc last, runs the command and compares symbols, text lines,
 * the saved mark and the redraw area. The other tests compare the screen with a fresh drawing,
 * look at the prompt and a lone Esc, and call the two copy loops directly. Keys have to be queued
 * before the command is called, since it reads them itself.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "edit/move.h"
#include "edit_fixture.h"

namespace kestra {
namespace {

using namespace edit_test;

constexpr int kLineRow = 3;  // the row of the row cases
constexpr int kLineCol = 2;  // the column of the column cases

// Position i of line and after, counted from 0, is cell i + 1 on the page: in a row case ".ABC"
// puts the A in row 3, column 2.
struct MoveCase {
  const char* name;
  bool column;       // the line is column kLineCol (else row kLineRow)
  std::string line;  // 4 cells of the row or 12 of the column, '.' empty
  int cursor;        // column (row cases) or row (column cases)
  std::vector<Key> keys;  // before the final Esc
  std::string after;
  // A zero in redrawLeft skips all four checks, which works because columns count from 1.
  // RunUpToCursorMovesLeft expects 1, 3, 3, 3: A and B go from columns 2 and 3 to 1 and 2, so
  // columns 1 to 3 of row 3 changed.
  int redrawLeft = 0, redrawTop = 0, redrawRight = 0, redrawBottom = 0;  // 0: not checked
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MoveCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// The run starts at the cursor and ends at the first gap in the arrow's direction. In
// "A.BCD..E...." with the cursor on row 3, Down moves B, C and D to rows 4 to 6, while A behind
// the cursor and E beyond the gap stay. ShiftArrowMovesCursorNotCells shows the cursor's part:
// ".ABC" gives "AB.C" from column 3, but "ABC." once Shift+Right has gone to column 4.
const MoveCase kMoveCases[] = {
    {"RunUpToCursorMovesLeft", false, ".ABC", 3, {kLeft}, "AB.C", 1, 3, 3, 3},
    {"LeftFromEmptyFirstColumnDoesNothing", false, ".ABC", 1, {kLeft}, ".ABC"},
    {"RightWithoutGapAfterRunDoesNothing", false, ".ABC", 1, {kRight}, ".ABC"},
    {"LeftSearchStopsAtColumnTwo", false, "A..B", 3, {kLeft}, "A..B"},
    {"RightSearchStopsAtColumnThree", false, "A..B", 3, {kRight}, "A..B"},
    {"RunPushedRightIntoFirstGap", false, "AB..", 1, {kRight}, ".AB.", 1, 3, 3, 3},
    {"SingleCellPushedRightToEdge", false, "..A.", 3, {kRight}, "...A", 3, 3, 4, 3},
    {"LeftFromLastColumnFillsFirstGap", false, "A.BC", 4, {kLeft}, "ABC.", 2, 3, 4, 3},
    {"RepeatedLeftStopsAtEdge", false, "..AB", 4, {kLeft, kLeft, kLeft}, "AB..", 1, 3, 4, 3},
    {"SingleSymbolPushedUpColumn", true, "....A.......", 12, {kUp}, "...A........", 2, 4, 2, 12},
    {"UpFromRowTwo", true, ".A..........", 2, {kUp}, "A...........", 2, 1, 2, 2},
    {"RunToTopUpDoesNothing", true, "ABC.........", 3, {kUp}, "ABC........."},
    {"RunPushedDown", true, "AB..........", 1, {kDown}, ".AB.........", 2, 1, 2, 3},
    {"DownSearchStopsAtRowEleven", true, "...........A", 12, {kDown}, "...........A"},
    {"RunToBottomDownDoesNothing", true, ".........ABC", 10, {kDown}, ".........ABC"},
    {"DownPushesRunFromCursorOnly", true, "A.BCD..E....", 3, {kDown}, "A..BCD.E....", 2, 3, 2, 6},
    {"ShiftArrowMovesCursorNotCells", false, ".ABC", 3, {kShiftRight, kLeft}, "ABC.", 1, 3, 4, 3},
    {"OtherKeysMoveNothing", false, ".AB.", 2, {chr('x'), {0, 0x47}, {0, 0x52}}, ".AB."},
};

class Move : public ::testing::TestWithParam<MoveCase> {};

std::string letterText(char c) { return std::string("Xtext of ") + c; }
std::string letterHidden(char c) { return std::string("X                           ") + c + c; }
// Empty cells start with a text of their own, so the test notices when a push moves a symbol but
// leaves the receiving cell's old lines.
std::string staleText(int r, int c) { return "Xstale " + std::to_string(r) + " " + std::to_string(c); }

TEST_P(Move, PushesRunAlongLine) {
  const MoveCase& c = GetParam();
  test::TestEditor t;
  t.start();
  Editor& e = t.e;
  auto cellOf = [&](int i, int& r, int& col) {
    r = c.column ? i + 1 : kLineRow;
    col = c.column ? kLineCol : i + 1;
  };
  // Witnesses beside the line, which never move.
  for (int i = 1; i <= (c.column ? kRows : kCols); ++i) {
    if (c.column) {
      e.page.cellSymbol[i][kLineCol - 1] = codeOf('D');
      e.page.cellSymbol[i][kLineCol + 1] = codeOf('D');
    } else {
      e.page.cellSymbol[kLineRow - 1][i] = codeOf('D');
      e.page.cellSymbol[kLineRow + 1][i] = codeOf('D');
    }
  }
  for (size_t i = 0; i < c.line.size(); ++i) {
    int r, col;
    cellOf(static_cast<int>(i), r, col);
    const int n = cellNumber(r, col);
    const char letter = c.line[i];
    e.page.cellSymbol[r][col] = codeOf(letter);
    e.page.cellText[n][1] = TextLine::of(letter == '.' ? staleText(r, col) : letterText(letter));
    e.page.cellText[n][6] = TextLine::of(letter == '.' ? "X" : letterHidden(letter));
  }
  if (c.column)
    test::placeCursor(e, c.cursor, kLineCol);
  else
    test::placeCursor(e, kLineRow, c.cursor);
  // Taken after the cursor is placed and before the command runs, so a later difference comes from
  // the command alone.
  const ChartPage before = e.page;
  queue(t, c.keys);
  queue(t, {kEsc});
  // Set to 1 so that the command's reset to 0 can be seen. Every case queues at least one key
  // before Esc, and 0 is expected even where no cell moves.
  e.st.chartSaved = 1;

  moveCommand(e);

  // An empty queue shows that the command read every key and stopped at Esc, not earlier.
  EXPECT_TRUE(t.keyboard.keys.empty());
  EXPECT_EQ(e.st.chartSaved, 0);
  EXPECT_TRUE(t.tone.tones.empty());
  for (size_t i = 0; i < c.after.size(); ++i) {
    int r, col;
    cellOf(static_cast<int>(i), r, col);
    SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(col));
    const int n = cellNumber(r, col);
    const char letter = c.after[i];
    EXPECT_EQ(e.page.cellSymbol[r][col], codeOf(letter));
    if (letter == '.') {
      // An emptied cell keeps its old lines (after a single push).
      if (c.keys.size() == 1) {
        // After several pushes this would not hold. RepeatedLeftStopsAtEdge goes from "..AB" over
        // ".AB." to "AB..", so column 3 ends up empty with the lines of B, though it began with
        // those of A.
        EXPECT_EQ(e.page.cellText[n], before.cellText[n]);
      }
    } else {
      EXPECT_EQ(lineText(e.page.cellText[n][1]), lineText(TextLine::of(letterText(letter))));
      EXPECT_EQ(lineText(e.page.cellText[n][6]), lineText(TextLine::of(letterHidden(letter))));
    }
  }
  for (int r = 1; r <= kRows; ++r)
    for (int col = 1; col <= kCols; ++col)
      if (c.column ? col != kLineCol : r != kLineRow) {
        EXPECT_EQ(e.page.cellSymbol[r][col], before.cellSymbol[r][col]);
      }
  if (c.redrawLeft != 0) {
    EXPECT_EQ(e.st.redrawLeft, c.redrawLeft);
    EXPECT_EQ(e.st.redrawTop, c.redrawTop);
    EXPECT_EQ(e.st.redrawRight, c.redrawRight);
    EXPECT_EQ(e.st.redrawBottom, c.redrawBottom);
  }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(MoveCommand, Move, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A few pushes as the user sees them: the page on the screen matches a fresh
// drawing of the moved page, with the cursor cell selected.
TEST(MoveCommand, ScreenShowsMovedCells) {
  // Each string is read as exactly four columns, and the first one is row 1 of the page.
  struct Case {
    std::vector<std::string> rows;
    int row, col;
    Key key;
  };
  const Case cases[] = {
      {{"....", ".ABC"}, 2, 3, kLeft},
      {{"A...", "....", "....", "....", "F..."}, 12, 1, kUp},
      {{"..B.", "..C.", "..E."}, 1, 3, kDown},
      {{"EF..", "AAAA"}, 1, 1, kRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows[0]);
    test::TestEditor t;
    t.start();
    Editor& e = t.e;
    for (size_t r = 0; r < c.rows.size(); ++r)
      for (size_t col = 0; col < 4; ++col) {
        e.page.cellSymbol[r + 1][col + 1] = codeOf(c.rows[r][col]);
        e.page.cellText[cellNumber(static_cast<int>(r + 1), static_cast<int>(col + 1))][1] =
            TextLine::of("X    moved " + std::string(1, c.rows[r][col]));
      }
    test::placeCursor(e, c.row, c.col);
    // The screen has to show the page as it was before the move, because setting cells in the page
    // draws nothing by itself.
    redrawWholePage(e);
    const auto before = e.page.cellSymbol;
    queue(t, {c.key, kEsc});
    moveCommand(e);
    // Without a real move the comparison of the screen would prove nothing about redrawing.
    EXPECT_NE(e.page.cellSymbol, before);
    EXPECT_EQ(differenceFromFreshDrawing(e), 0);
  }
}

TEST(MoveCommand, PromptShowsArrowsAndEscAloneKeepsChartSaved) {
  test::TestEditor t;
  t.start();
  Editor& e = t.e;
  e.page.cellSymbol[1][2] = codeOf('A');
  const ChartPage before = e.page;
  queue(t, {kEsc});
  moveCommand(e);
  const std::string prompt = "\x1B  \x1A  \x18  \x19  or  Esc";
  EXPECT_EQ(e.st.promptText, prompt);
  EXPECT_EQ(e.scr.textAt(kPromptRow, 3, static_cast<int>(prompt.size())), prompt);
  EXPECT_EQ(e.st.chartSaved, 1);
  EXPECT_EQ(e.page.cellSymbol, before.cellSymbol);
}

// The copy loops fill each receiving cell before its source is overwritten.
TEST(MoveCommand, ShiftLoopsCopyWholeCellsInOrder) {
  test::TestEditor t;
  t.start();
  Editor& e = t.e;
  for (int col = 1; col <= 4; ++col) {
    e.page.cellSymbol[5][col] = static_cast<SymbolCode>(col);
    for (int k = 1; k <= 6; ++k) e.page.cellText[cellNumber(5, col)][k] = TextLine::of("X" + std::to_string(col * 10 + k));
  }
  // The receiving cells run from 4 towards 1, with 1 itself left out, and each takes from the cell
  // one step on. In the opposite order column 1 would be copied into all three.
  shiftRowCells(e, 5, 4, 1, -1);  // columns 4, 3, 2 take from 3, 2, 1
  for (int col = 2; col <= 4; ++col) {
    EXPECT_EQ(e.page.cellSymbol[5][col], col - 1);
    for (int k = 1; k <= 6; ++k)
      EXPECT_EQ(lineText(e.page.cellText[cellNumber(5, col)][k]), lineText(TextLine::of("X" + std::to_string((col - 1) * 10 + k))));
  }
  EXPECT_EQ(e.page.cellSymbol[5][1], 1);  // the source itself is left to the caller

  for (int row = 1; row <= 12; ++row) e.page.cellSymbol[row][3] = static_cast<SymbolCode>(row);
  // Here the step is +1, so the rows are filled upwards from 1 and row 4 is only read.
  shiftColumnCells(e, 3, 1, 4, 1);  // rows 1, 2, 3 take from 2, 3, 4
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(e.page.cellSymbol[row][3], row + 1);
  EXPECT_EQ(e.page.cellSymbol[4][3], 4);
}

}  // namespace
}  // namespace kestra
