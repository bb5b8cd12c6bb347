// A printed page kept as shapes and text: the enlarged form of each cell as
// the zoom window drew it, 4 across and 12 down.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/editor.h"

namespace kestra {

struct VectorPoint {
  int x;
  int y;
};

// In screen coordinates of the zoom window; a pixel's centre is (x + 0.5, y + 0.5).
struct VectorShape {
  enum class Kind { Path, Arc, Solid, Dot };
  Kind kind = Kind::Path;
  int colour = 1;
  // Path: a polyline; Solid: a closed polygon; Dot: one pixel.
  std::vector<VectorPoint> points;
  // Arc: as drawArc takes it.
  int cx = 0, cy = 0, r = 0;
  float start = 0, end = 0, aspect = 0;
  bool whole = false;
};

// A run of characters (code page 437) from text row, column of the screen.
struct VectorText {
  int row;
  int col;
  std::string text;
};

// The zoom window as one cell was drawn in it.
struct VectorTile {
  std::vector<VectorShape> shapes;
  std::vector<VectorText> texts;
};

struct VectorPage {
  int number = 1;
  // Cell (row, column) is tiles[4 * (row - 1) + column - 1], or tile(row, column).
  std::array<VectorTile, kCells> tiles;

  const VectorTile& tile(int row, int col) const { return tiles[static_cast<size_t>(kCols * (row - 1) + col - 1)]; }
};

constexpr int kTileWidth = zoomRight - zoomLeft + 1;   // 240 units
constexpr int kTileHeight = zoomBottom - zoomTop + 1;  // 64 units
constexpr int kPageUnitsX = kCols * kTileWidth;        // 960
constexpr int kPageUnitsY = kRows * kTileHeight;       // 768

}  // namespace kestra
