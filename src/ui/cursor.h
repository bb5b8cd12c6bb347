// Cell cursor, text cursor, page keys and symbol keys.
#pragma once

#include "model/editor.h"

namespace kestra {

void moveCellCursor(Editor& e);
void selectCursorCell(Editor& e);
void moveTextCursor(Editor& e);
// The Left key's step of the text cursor, without drawing: one column left,
// from a field's first column to the last column of the previous field, from
// field 1 to the last field. Expects a symbol that takes text.
void stepTextCursorLeft(Editor& e);
void placeSymbol(Editor& e);
void saveRecoverCell(Editor& e);

// Real-time length of the cell cursor's repeat window in the window front end.
constexpr int kRepeatWindowMs = 120;

}  // namespace kestra
