// SAVE and LOAD of chart files.
#pragma once

#include <string>

#include "chart/document.h"
#include "model/editor.h"

namespace kestra {

void askFileName(Editor& e);
void saveChart(Editor& e);
void loadChart(Editor& e);
// SAVE and LOAD after the name was asked: the file named by chartFileName.
void writeChartFile(Editor& e);
void readChartFile(Editor& e);
// LOAD of a path the person gave on the command line: used as it stands,
// wherever it is.
void readChartFileAt(Editor& e, const std::string& path);
// A chart made elsewhere (laid out from a graph) as a new chart, unsaved
// and with no name yet, its first page shown.
void takeNewChart(Editor& e, const ChartDocument& chart);

}  // namespace kestra
