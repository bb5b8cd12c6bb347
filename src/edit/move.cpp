// MOVE: each plain arrow pushes the run of occupied cells nearest the cursor
// one cell on, into the first empty cell beyond it; Shift+arrows move the
// cell cursor; Esc ends.
#include "edit/move.h"

#include "model/keyboard.h"
#include "platform/keys.h"
#include "ui/cursor.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

bool occupied(const Editor& e, int row, int col) { return e.page.cellSymbol[row][col] != kEmptySymbol; }

// Cell (toRow, toCol) takes the symbol and all six lines of (fromRow, fromCol).
void copyCell(Editor& e, int toRow, int toCol, int fromRow, int fromCol) {
  e.page.cellSymbol[toRow][toCol] = e.page.cellSymbol[fromRow][fromCol];
  const int to = cellNumber(toRow, toCol);
  const int from = cellNumber(fromRow, fromCol);
  for (int k = 1; k <= kLinesPerCell; ++k) e.page.cellText[to][k] = e.page.cellText[from][k];
}

// Position of the first occupied cell from `from` towards `limit` (inclusive),
// then of the first empty cell beyond it up to `edge`; 0 when there is none.
// at(i) tells whether position i of the line is occupied.
template <typename Occupied>
bool findRunAndGap(int from, int limit, int edge, int dir, Occupied at, int& s, int& g) {
  s = 0;
  for (int i = from; dir < 0 ? i >= limit : i <= limit; i += dir)
    if (at(i)) {
      s = i;
      break;
    }
  if (s == 0) return false;
  g = 0;
  for (int i = s + dir; dir < 0 ? i >= edge : i <= edge; i += dir)
    if (!at(i)) {
      g = i;
      break;
    }
  return g != 0;
}

}  // namespace

void shiftRowCells(Editor& e, int line, int g, int s, int step) {
  for (int j = g; j != s; j += step) copyCell(e, line, j, line, j + step);
}

void shiftColumnCells(Editor& e, int line, int g, int s, int step) {
  for (int i = g; i != s; i += step) copyCell(e, i, line, i + step, line);
}

void pushCells(Editor& e, PushDirection dir) {
  const int row = e.st.cursorRow;
  const int col = e.st.cursorCol;
  int s = 0;
  int g = 0;
  CellRect cells{};
  switch (dir) {
    case PushDirection::Left:
    case PushDirection::Right: {
      const bool left = dir == PushDirection::Left;
      cells.top = cells.bottom = row;
      (left ? cells.right : cells.left) = col;
      auto at = [&](int j) { return occupied(e, row, j); };
      if (!findRunAndGap(col, left ? 2 : 3, left ? 1 : kCols, left ? -1 : 1, at, s, g)) return;
      (left ? cells.left : cells.right) = g;
      shiftRowCells(e, row, g, s, left ? 1 : -1);
      e.page.cellSymbol[row][s] = kEmptySymbol;  // its lines stay stored
      break;
    }
    case PushDirection::Up:
    case PushDirection::Down: {
      const bool up = dir == PushDirection::Up;
      cells.left = cells.right = col;
      (up ? cells.bottom : cells.top) = row;
      auto at = [&](int i) { return occupied(e, i, col); };
      if (!findRunAndGap(row, up ? 2 : 11, up ? 1 : kRows, up ? -1 : 1, at, s, g)) return;
      (up ? cells.top : cells.bottom) = g;
      shiftColumnCells(e, col, g, s, up ? 1 : -1);
      e.page.cellSymbol[s][col] = kEmptySymbol;
      break;
    }
  }
  redrawCells(e, cells);
}

void moveCommand(Editor& e) {
  showPrompt(e, "\x1B  \x1A  \x18  \x19  or  Esc");
  for (;;) {
    readKey(e);
    if (e.st.keyScan == kScanEsc) return;
    e.st.chartSaved = 0;
    if (e.st.keyShift != 0) {
      if (const auto key = cursorKeyOf(e.st.keyScan)) moveCellCursor(e, *key);
      continue;
    }
    switch (e.st.keyScan) {
      case kScanLeft: pushCells(e, PushDirection::Left); break;
      case kScanRight: pushCells(e, PushDirection::Right); break;
      case kScanUp: pushCells(e, PushDirection::Up); break;
      case kScanDown: pushCells(e, PushDirection::Down); break;
      default: break;
    }
  }
}

}  // namespace kestra
