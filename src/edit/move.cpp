// STUB: to be implemented.
#include "edit/move.h"

namespace kestra {

void moveCommand(Editor&) {}
void pushCells(Editor&, PushDirection) {}
void shiftRowCells(Editor&, int, int, int, int) {}
void shiftColumnCells(Editor&, int, int, int, int) {}

}  // namespace kestra
