// What a click, tap or wheel turn over the editing screen stands for.
#pragma once

#include "model/editor.h"

namespace kestra {

struct PointerTarget {
  enum Kind { None, Cell, Field, PageUp, PageDown };
  Kind kind = None;
  int row = 0, col = 0;  // Cell: the grid cell. Field: the text position
  int field = 0;         // Field: the field of the current symbol
  bool operator==(const PointerTarget&) const = default;
};

// A press on a grid cell is that cell; a press on a text field of the zoom
// window is that field, at the column touched (kept inside the field); the
// wheel over the grid turns the page. Anything else is None.
PointerTarget pointerTarget(const Editor& e, PointerEvent p);

}  // namespace kestra
