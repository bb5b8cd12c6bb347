// A chart's cells drawn on a screen: the small form of a cell in the grid or
// the palette, and a cell enlarged with its texts in the zoom window (as the
// editor shows it and PRINT prints it).
#pragma once

#include <span>

#include "chart/document.h"
#include "drawing/geometry.h"
#include "platform/raster.h"

namespace kestra {

// Blanks the 90 x 16 area at (x, y) and draws the small form of code there;
// the empty cell, and a code outside the catalogue, show nothing.
void drawCellForm(Screen& s, int x, int y, SymbolCode code);
// The cells of rect of page at their places in the grid.
void drawPageCells(Screen& s, const DocumentPage& page, CellRect rect);

// The lines 1..6 of a cell.
using CellLines = std::span<const TextLine, kLinesPerCell>;

// The zoom window cleared (through capture, which holds the window after)
// and symbol drawn enlarged; drawZoomCell adds the texts of its fields.
void drawZoomForm(Screen& s, SymbolCode symbol, BlockImage& capture);
void drawZoomCell(Screen& s, SymbolCode symbol, CellLines lines, BlockImage& capture);
void drawZoomCell(Screen& s, const DocumentCell& cell, BlockImage& capture);
// The texts of symbol's fields alone, over what the window shows.
void drawFieldTexts(Screen& s, SymbolCode symbol, CellLines lines);

}  // namespace kestra
