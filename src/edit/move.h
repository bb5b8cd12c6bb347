// MOVE: pushing runs of cells along a row or column.
#pragma once

#include "model/editor.h"

namespace kestra {

enum class PushDirection { Left, Right, Up, Down };

void moveCommand(Editor& e);
void pushCells(Editor& e, PushDirection dir);
// Copy loops: cell at g receives from g + step, ... up to s - step (columns / rows).
void shiftRowCells(Editor& e, int line, int g, int s, int step);
void shiftColumnCells(Editor& e, int line, int g, int s, int step);

}  // namespace kestra
