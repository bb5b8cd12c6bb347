// SAVE and LOAD of chart files.
#pragma once

#include <string>

#include "model/editor.h"
#include "platform/files.h"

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
// The page count at the start of a chart file, read as LOAD reads it: a line
// holding one whole number of at least 1. Throws DiskFailure otherwise.
long readChartHeader(TextIn& in);

}  // namespace kestra
