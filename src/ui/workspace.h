// The editing screen: frames, palette, cells, highlight, text cursor,
// status line and hotkey line.
#pragma once

#include "model/editor.h"

namespace kestra {

void drawWorkspace(Editor& e);
void drawPalette(Editor& e);
// Blanks the 90 x 16 area at (x, y) and draws the small form of code there.
void drawCellSymbol(Editor& e, int x, int y, SymbolCode code);
// Redraws the cells from cellSymbol, then selects the cursor cell; the cells
// become the redraw rectangle.
void redrawCells(Editor& e, CellRect cells);
// The facts about the current cell (its symbol, number, first field and
// text cursor), refreshed when the cursor lands on it.
void refreshCurrentCell(Editor& e);
// The cursor's cell as the current one: highlighted, in the zoom window,
// with its text cursor.
void selectCursorCell(Editor& e);
// Cursor to the top-left cell and the whole page redrawn.
void showWholePage(Editor& e);
void toggleCellHighlight(Editor& e);
void toggleTextCursor(Editor& e);
void redrawTextCursor(Editor& e);
void showStatusLine(Editor& e);
void showHotkeyLine(Editor& e);
// Tab and Shift+Tab.
void cycleMenu(Editor& e);

}  // namespace kestra
