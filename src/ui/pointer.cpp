/*
 * Turns a pointer event into what it means on the editing screen, without changing the editor.
 * Presses are tested against the grid first, then against the zoom window, where the field tables
 * of the current symbol decide; wheel turns count only over the grid.
 */
#include "ui/pointer.h"

#include <algorithm>
#include <cstdlib>

namespace kestra {
namespace {

constexpr int kGridLeft = cellCornerX(1);
constexpr int kGridTop = cellCornerY(1);
// Right and bottom edges are the last pixels inside the grid, hence the inclusive comparisons in
// overGrid.
constexpr int kGridRight = cellCornerX(kCols) + kCellWidth - 1;
constexpr int kGridBottom = cellCornerY(kRows) + kCellHeight - 1;

bool overGrid(PointerEvent p) { return p.x >= kGridLeft && p.x <= kGridRight && p.y >= kGridTop && p.y <= kGridBottom; }

bool overZoomWindow(PointerEvent p) { return p.x >= zoomLeft && p.x <= zoomRight && p.y >= zoomTop && p.y <= zoomBottom; }

// The field of the current symbol on the text row touched, the one nearest
// the column touched (two fields can share a row), and the column inside it.
PointerTarget fieldTarget(const Editor& e, PointerEvent p) {
  const SymbolCode s = e.st.currentSymbol;
  // Text positions count from 1 in 8-pixel steps: x = 54 gives 54 / 8 + 1 = column 7.
  const int row = p.y / 8 + 1;
  const int col = p.x / 8 + 1;
  PointerTarget best;
  int bestDistance = 0;
  for (int f = 1; f <= fieldCount(e.fields, s); ++f) {
    if (e.fields.fieldRow[s][f] != row) continue;
    const int first = e.fields.fieldCol[s][f];
    const int last = first + e.fields.fieldLen[s][f] - 1;
    // A field at column 6 of length 4 spans 6..9; a touch at column 12 lands on 9 with distance 3.
    // std::clamp needs a length of at least 1.
    const int at = std::clamp(col, first, last);
    const int distance = std::abs(at - col);
    // The first field on the row is taken at any distance; on a tie the lower-numbered field
    // stays.
    if (best.kind == PointerTarget::None || distance < bestDistance) {
      best = PointerTarget{PointerTarget::Field, row, at, f};
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

PointerTarget pointerTarget(const Editor& e, PointerEvent p) {
  switch (p.kind) {
    case PointerEvent::Press:
      if (overGrid(p))
        return PointerTarget{PointerTarget::Cell, (p.y - kGridTop) / kCellHeight + 1, (p.x - kGridLeft) / kCellWidth + 1};
      if (overZoomWindow(p)) return fieldTarget(e, p);
      return {};
    case PointerEvent::WheelUp:
      return overGrid(p) ? PointerTarget{PointerTarget::PageUp} : PointerTarget{};
    case PointerEvent::WheelDown:
      return overGrid(p) ? PointerTarget{PointerTarget::PageDown} : PointerTarget{};
    case PointerEvent::None:
      break;
  }
  return {};
}

}  // namespace kestra
