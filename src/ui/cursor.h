// Cell cursor, text cursor, page keys and symbol keys.
#pragma once

#include <optional>

#include "model/editor.h"

namespace kestra {

// The six cursor keys, Shift or not.
enum class CursorKey { Home = 1, Up, Left, Right, End, Down };
// The cursor key a scan code stands for: Home, Up, Left, Right, End, Down
// (47h, 48h, 4Bh, 4Dh, 4Fh, 50h); nothing for any other.
std::optional<CursorKey> cursorKeyOf(int scan);

// Shift+cursor key: the cell cursor steps, wrapping inside its row or
// column, and takes the steps of the keys that repeat it.
void moveCellCursor(Editor& e, CursorKey key);
// The cell cursor straight onto (row, column), as the Shift+cursor keys
// that lead there leave the screen; nothing on the current cell.
void moveCellCursorTo(Editor& e, int row, int col);
// A cursor key without Shift: the text cursor through the current symbol's fields.
void moveTextCursor(Editor& e, CursorKey key);
// The text cursor onto field f of the current symbol at text column col
// (one of the field's columns), as the plain cursor keys would leave it.
void placeTextCursor(Editor& e, int field, int col);
// The Left key's step of the text cursor, without drawing: one column left,
// from a field's first column to the last column of the previous field, from
// field 1 to the last field. Expects a symbol that takes text.
void stepTextCursorLeft(Editor& e);
void placeSymbol(Editor& e);
void saveRecoverCell(Editor& e);

// Real-time length of the cell cursor's repeat window in the window front end.
constexpr int kRepeatWindowMs = 120;

}  // namespace kestra
