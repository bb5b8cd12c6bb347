// STUB: to be implemented.
#include "ui/cursor.h"

namespace kestra {

void moveCellCursor(Editor&) {}
void selectCursorCell(Editor&) {}
void moveTextCursor(Editor&) {}
void changePage(Editor&) {}

}  // namespace kestra
