/*
 * Draws cells in two sizes, each from a cleared background: the small form for the grid and
 * palette, and the zoom window, where the outline goes down first and the field texts follow over
 * it.
 */
#include "drawing/cell_drawing.h"

#include "symbols/draw.h"

namespace kestra {

void drawCellForm(Screen& s, int x, int y, SymbolCode code) {
  // Built once and shared by later calls, as its size is constant.
  static const BlockImage solid = BlockImage::solid(kCellWidth, kCellHeight);
  placeBlock(s, x, y, solid, PlaceMode::InvertedCopy);
  // The area is already blank here, so an empty or unknown code erases what stood there.
  if (code < 1 || code >= kEmptySymbol) return;
  drawCellOutline(s, code, x, y);
}

void drawPageCells(Screen& s, const DocumentPage& page, CellRect rect) {
  for (int col = rect.left; col <= rect.right; ++col)
    for (int row = rect.top; row <= rect.bottom; ++row)
      drawCellForm(s, cellCornerX(col), cellCornerY(row), page.cell(row, col).symbol);
}

void drawZoomForm(Screen& s, SymbolCode symbol, BlockImage& capture) {
  // A capture placed back with exclusive-or where it was taken clears it.
  captureBlock(s, zoomLeft, zoomTop, zoomRight, zoomBottom, capture);
  placeBlock(s, zoomLeft, zoomTop, capture, PlaceMode::Xor);
  setPixel(s, zoomCenterX, zoomTop - 1, 1);  // the anchor becomes the current point
  drawZoomOutline(s, symbol);
}

void drawZoomCell(Screen& s, SymbolCode symbol, CellLines lines, BlockImage& capture) {
  drawZoomForm(s, symbol, capture);
  drawFieldTexts(s, symbol, lines);
}

void drawZoomCell(Screen& s, const DocumentCell& cell, BlockImage& capture) {
  drawZoomCell(s, cell.symbol, cell.text, capture);
}

void drawFieldTexts(Screen& s, SymbolCode symbol, CellLines lines) {
  const TextFieldTable& fields = builtInTextFields();
  if (!takesText(fields, symbol)) return;
  for (int j = 1; j <= kLinesPerCell; ++j) {
    const int row = fields.fieldRow[symbol][j];
    // Fields fill the table from 1 up, so row 0 ends the list.
    if (row == 0) break;
    const int col = fields.fieldCol[symbol][j];
    const int len = fields.fieldLen[symbol][j];
    // Fields count from 1 but the span from 0; a field's screen column is also its position in the
    // line.
    writeText(s, row, col, lines[static_cast<size_t>(j - 1)].view(col, len), true);
  }
}

}  // namespace kestra
