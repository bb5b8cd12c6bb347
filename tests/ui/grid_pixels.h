// Pixel checks on the editing screen shared by the workspace and cursor tests.
#pragma once

#include <memory>

#include "model/editor.h"
#include "symbols/draw.h"

namespace kestra::test {

// True when every pixel of (x1, y1)-(x2, y2) has the value v.
inline bool areaIs(const Screen& s, int x1, int y1, int x2, int y2, int v) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (s.pixel(x, y) != v) return false;
  return true;
}

// Number of pixels of (x1, y1)-(x2, y2) where a and b differ; with inverted,
// where a differs from the inverse of b.
inline int areaDiff(const Screen& a, const Screen& b, int x1, int y1, int x2, int y2,
                    bool inverted = false) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.pixel(x, y) != (inverted ? 1 - b.pixel(x, y) : b.pixel(x, y))) ++n;
  return n;
}

inline bool cellIs(const Screen& s, int row, int col, int v) {
  const int x = cellCornerX(col), y = cellCornerY(row);
  return areaIs(s, x, y, x + 89, y + 15, v);
}

// Cells of the grid whose every pixel is set.
inline int solidCells(const Screen& s) {
  int n = 0;
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) n += cellIs(s, row, col, 1);
  return n;
}

// A blank screen with the small form of code drawn at (x, y).
inline std::unique_ptr<Screen> outlineAt(SymbolCode code, int x, int y) {
  auto s = std::make_unique<Screen>();
  if (code != kEmptySymbol) drawCellOutline(*s, code, x, y);
  return s;
}

// Number of pixels where the cell (row, col) differs from code's small form,
// inverted when the cell is highlighted.
inline int cellDiff(const Screen& s, int row, int col, SymbolCode code, bool highlighted) {
  const int x = cellCornerX(col), y = cellCornerY(row);
  const auto ref = outlineAt(code, x, y);
  return areaDiff(s, *ref, x, y, x + 89, y + 15, highlighted);
}

}  // namespace kestra::test
