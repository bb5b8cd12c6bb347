// Start-up, the title screen and the loop that starts a fresh chart.
#pragma once

#include "model/editor.h"

namespace kestra {

// The program's entry; ends only by throwing ProgramEnd.
[[noreturn]] void runControlLoop(Editor& e);
void checkColorAdapter(Editor& e);
void showTitleScreen(Editor& e);

}  // namespace kestra
