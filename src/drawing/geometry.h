// Where a chart page sits on the 640 x 200 screen: the grid of cells, the
// palette and the zoom window.
#pragma once

#include "chart/chart_size.h"
#include "symbols/text_fields.h"

namespace kestra {

// The zoom window: a cell enlarged, 240 x 64 pixels, its form anchored at
// (zoomCenterX, zoomTop - 1).
constexpr int zoomLeft = 8;
constexpr int zoomRight = 247;
constexpr int zoomTop = 9;
constexpr int zoomBottom = 72;
constexpr int zoomCenterX = 128;
constexpr int zoomCenterY = 40;
constexpr int kZoomWidth = zoomRight - zoomLeft + 1;
constexpr int kZoomHeight = zoomBottom - zoomTop + 1;
constexpr int kZoomRowBytes = kZoomWidth / 8;

// A cell of the grid or the palette is 90 x 16 pixels.
constexpr int kCellWidth = 90;
constexpr int kCellHeight = 16;
// Top-left pixel of cell (row, column).
constexpr int cellCornerX(int col) { return 271 + kCellWidth * (col - 1); }
constexpr int cellCornerY(int row) { return 4 + kCellHeight * (row - 1); }
// Top-left pixel of palette slot k (1..10, keys F1..F10), and the symbol the
// slot shows on palette menu m.
constexpr int paletteCornerX(int k) { return 22 + 124 * ((k - 1) % 2); }
constexpr int paletteCornerY(int k) { return 109 + 18 * ((k - 1) / 2); }
constexpr SymbolCode paletteSymbol(int m, int k) { return static_cast<SymbolCode>(10 * (m - 1) + k); }

// A rectangle of cells: columns left..right, rows top..bottom.
struct CellRect {
  int left, top, right, bottom;
};
constexpr CellRect kWholePage{1, 1, kCols, kRows};

}  // namespace kestra
