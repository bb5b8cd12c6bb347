// Start-up, the title screen and the loop that starts a fresh chart.
#pragma once

#include <string_view>

#include "model/editor.h"

namespace kestra {

// The program's entry; ends only by throwing ProgramEnd. A chart named
// here is loaded into page 1 right after the title screen, as LOAD would.
[[noreturn]] void runControlLoop(Editor& e, std::string_view startChart = {});
void checkColorAdapter(Editor& e);
void showTitleScreen(Editor& e);
// LOAD of the named chart without asking for the name.
void loadStartChart(Editor& e, std::string_view name);

}  // namespace kestra
