// NEW and QUIT.
#pragma once

#include "model/editor.h"

namespace kestra {

void newChart(Editor& e);
// Ends the program by throwing ProgramEnd unless the user declines.
void quitProgram(Editor& e);

}  // namespace kestra
