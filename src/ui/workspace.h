// The editing screen: frames, palette, cells, highlight, text cursor,
// status line and hotkey line.
#pragma once

#include "model/editor.h"

namespace kestra {

void drawWorkspace(Editor& e);
void drawPalette(Editor& e);
// Blanks the 90 x 16 area at (x, y) and draws the small form of code there.
void drawCellSymbol(Editor& e, int x, int y, SymbolCode code);
// Redraws the redraw rectangle from cellSymbol, then selects the cursor cell.
void redrawCells(Editor& e);
void toggleCellHighlight(Editor& e);
void toggleTextCursor(Editor& e);
void redrawTextCursor(Editor& e);
void showStatusLine(Editor& e);
void showHotkeyLine(Editor& e);
// Tab and Shift+Tab.
void cycleMenu(Editor& e);

}  // namespace kestra
