// The small and enlarged forms of the 30 symbols.
#pragma once

#include "platform/raster.h"
#include "symbols/text_fields.h"

namespace kestra {

enum class ArrowDir { Left, Right, Up, Down };
enum class ArrowSize { Small, Large };

// The small form of code with its cell origin at (x, y); the cell must be clear.
void drawCellOutline(Screen& s, SymbolCode code, int x, int y);
// The enlarged form alone; expects the current point at the anchor (128, 8).
void drawZoomOutline(Screen& s, SymbolCode code);
// An arrowhead with its tip at (x, y).
void drawArrowhead(Screen& s, ArrowDir dir, ArrowSize size, int x, int y);

}  // namespace kestra
