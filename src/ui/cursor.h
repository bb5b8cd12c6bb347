// Cell cursor, text cursor, page keys and symbol keys.
#pragma once

#include "model/editor.h"

namespace kestra {

void moveCellCursor(Editor& e);
void selectCursorCell(Editor& e);
void moveTextCursor(Editor& e);
void changePage(Editor& e);
void placeSymbol(Editor& e);
void saveRecoverCell(Editor& e);

// Real-time length of the cell cursor's repeat window in the window front end.
constexpr int kRepeatWindowMs = 120;

}  // namespace kestra
