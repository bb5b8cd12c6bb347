// Rendering without a window: a chart file read into a document and printed
// by the program's own page printing into a printer in memory, on a screen
// nobody sees; the user's folder is left alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/document.h"
#include "platform/raster.h"
#include "printer/dot_matrix.h"

namespace kestra {

// Why a chart or stream could not be rendered, for a person to read.
struct RenderFailure {
  std::string message;
};

// The printer bytes of pages first..last of a document, as PRINT sends them.
std::vector<uint8_t> printDocument(const ChartDocument& doc, int first, int last, DrawSink* sink = nullptr);
// The printer bytes of pages first..last of a chart file (0, 0: every page).
// Throws RenderFailure for a file that is not a readable chart. A sink, when
// given, hears every primitive the print draws.
std::vector<uint8_t> printChartFile(const std::string& chart, int first, int last, DrawSink* sink = nullptr);

// A chart file as LOAD reads it. Throws RenderFailure for a file that is not
// a readable chart of at most 20 pages.
ChartDocument openChartDocument(const std::string& chart);
// An open range (0: the first or the last page) filled in; a page the chart
// lacks throws RenderFailure.
void fillInRange(const ChartDocument& doc, const std::string& chart, int& first, int& last);

// Feeds a saved printer stream, an ordinary file, to paper a piece at a
// time, up to the end of the file or of the paper: memory stays bounded
// whatever the file holds. Throws RenderFailure.
void feedPrinterStream(const std::string& path, DotMatrixPrinter& paper);

}  // namespace kestra
