// ERASE marks a block of cells with the cell cursor and empties it, keeping a
// copy; UNERASE pastes that copy with its upper-left corner at the cursor.
#include "edit/erase.h"

#include <algorithm>

#include "model/keyboard.h"
#include "platform/keys.h"
#include "ui/cursor.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

// Drawn in colour 0 into the highlighted first corner: top edge, left edge and
// a filled triangle in the top-left corner.
void drawCornerMark(Editor& e) {
  const int x = e.st.cellX;
  const int y = e.st.cellY;
  drawLine(e.scr, x, y, x + kCellWidth - 1, y, 0);
  drawLine(e.scr, x, y, x, y + kCellHeight - 1, 0);
  drawLine(e.scr, x + 16, y, x, y + 8, 0);
  fillArea(e.scr, x + 1, y + 1, 0, 0);
}

void eraseMarkedBlock(Editor& e) {
  for (int col = e.st.markLeft; col <= e.st.markRight; ++col)
    for (int row = e.st.markTop; row <= e.st.markBottom; ++row) {
      e.erasedSymbol[row][col] = e.page.cellSymbol[row][col];
      e.page.cellSymbol[row][col] = kEmptySymbol;
      const int n = cellNumber(row, col);
      for (int k = 1; k <= kLinesPerCell; ++k) e.erasedText[n][k] = e.page.cellText[n][k];
    }
}

// Enter while marking: the first corner, then the second.
void markStep(Editor& e) {
  if (e.st.markState == 0) {
    e.st.markState = 1;
    e.st.markTop = e.st.cursorRow;
    e.st.markLeft = e.st.cursorCol;
    drawCornerMark(e);
    showPrompt(e, "Mark Lower Right");
    return;
  }
  if (e.st.markTop > e.st.cursorRow || e.st.markLeft > e.st.cursorCol) {
    beep(e);
    return;
  }
  e.st.markState = 2;
  e.st.markBottom = e.st.cursorRow;
  e.st.markRight = e.st.cursorCol;
  eraseMarkedBlock(e);
}

bool blockHoldsSymbols(const Editor& e) {
  for (int col = e.st.markLeft; col <= e.st.markRight; ++col)
    for (int row = e.st.markTop; row <= e.st.markBottom; ++row)
      if (e.erasedSymbol[row][col] != kEmptySymbol) return true;
  return false;
}

}  // namespace

void eraseCommand(Editor& e) {
  e.st.markState = 0;
  showPrompt(e, "Mark Upper Left");
  for (;;) {
    readKey(e);
    if (e.st.keyScan == kScanEnter) markStep(e);
    if (e.st.keyScan == kScanEsc) break;
    if (e.st.markState == 2) {
      e.st.chartSaved = 0;
      break;
    }
    if (const auto key = cursorKeyOf(e.st.keyScan)) moveCellCursor(e, *key);  // Shift or not
  }
  e.st.markState = 0;
  // The corner mark left colour 0 as the drawing colour; the outlines drawn
  // next need colour 1. The frame pixel at (0, 0) is already set.
  setPixel(e.scr, 0, 0, 1);
  redrawCells(e, {e.st.markLeft, e.st.markTop, e.st.markRight, e.st.markBottom});
}

void unEraseCommand(Editor& e) {
  if (!blockHoldsSymbols(e)) return;
  e.st.chartSaved = 0;
  int toCol = e.st.cursorCol;
  for (int col = e.st.markLeft; col <= e.st.markRight && toCol <= kCols; ++col, ++toCol) {
    int toRow = e.st.cursorRow;
    for (int row = e.st.markTop; row <= e.st.markBottom && toRow <= kRows; ++row, ++toRow) {
      e.page.cellSymbol[toRow][toCol] = e.erasedSymbol[row][col];
      const int from = cellNumber(row, col);
      const int to = cellNumber(toRow, toCol);
      for (int k = 1; k <= kLinesPerCell; ++k) e.page.cellText[to][k] = e.erasedText[from][k];
    }
  }
  const EditorState& st = e.st;
  redrawCells(e, {st.cursorCol, st.cursorRow, std::min(kCols, st.cursorCol + st.markRight - st.markLeft),
                  std::min(kRows, st.cursorRow + st.markBottom - st.markTop)});
}

}  // namespace kestra
