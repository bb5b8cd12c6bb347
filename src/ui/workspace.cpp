// STUB: to be implemented.
#include "ui/workspace.h"

namespace kestra {

void drawWorkspace(Editor&) {}
void drawPalette(Editor&) {}
void drawCellSymbol(Editor&) {}
void redrawCells(Editor&) {}
void toggleCellHighlight(Editor&) {}
void toggleTextCursor(Editor&) {}
void redrawTextCursor(Editor&) {}
void showStatusLine(Editor&) {}
void showHotkeyLine(Editor&) {}
void cycleMenu(Editor&) {}

}  // namespace kestra
