// Rendering without a window: a chart file printed by the program's own
// PRINT routines into a printer in memory, on a screen nobody sees, with its
// page files in a scratch folder, so the user's folder is left alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/editor.h"

namespace kestra {

// Why a chart or stream could not be rendered, for a person to read.
struct RenderFailure {
  std::string message;
};

// The printer bytes of pages first..last of a chart file (0, 0: every page).
// Throws RenderFailure for a file that is not a readable chart. A sink, when
// given, hears every primitive the print draws.
std::vector<uint8_t> printChartFile(const std::string& chart, int first, int last, DrawSink* sink = nullptr);

// Pages first..last of a chart file (0, 0: every page) as LOAD reads them.
// Throws RenderFailure as printChartFile does.
std::vector<ChartPage> readChartPages(const std::string& chart, int first, int last);

// The bytes of a saved printer stream. Throws RenderFailure.
std::vector<uint8_t> readPrinterStream(const std::string& path);

}  // namespace kestra
