// Start-up, the title screen and the loop that starts a fresh chart.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "chart/document.h"
#include "model/editor.h"

namespace kestra {

// Told why the chart named at the start could not be opened.
using StartChartFailed = std::function<void(const std::string& why)>;

// The program's entry; ends only by throwing ProgramEnd. A chart named
// here is loaded into page 1 right after the title screen, as LOAD would.
// With e.journal set, a chart left by a crash is offered back first, and
// every pass journals its chart. A chart given instead starts as a new,
// unsaved one.
[[noreturn]] void runControlLoop(Editor& e, std::string_view startChart = {}, const StartChartFailed& failed = nullptr,
                                 const ChartDocument* newChart = nullptr);
void checkColorAdapter(Editor& e);
void showTitleScreen(Editor& e);
// LOAD of the named chart without asking for the name. Unlike LOAD, a chart
// opened whole counts as saved under its name, and the empty chart left by
// a failure as unchanged; failed (when given) is told why it failed.
void loadStartChart(Editor& e, std::string_view name, const StartChartFailed& failed = nullptr);

}  // namespace kestra
