// The chart file: a line with the page count, then the record of each page.
#pragma once

#include <string>
#include <string_view>

#include "chart/document.h"
#include "platform/files.h"

namespace kestra {

// The bytes SAVE writes for a chart.
std::string chartFileBytes(const ChartDocument& chart);

// The page count at the start of a chart file, read as LOAD reads it: a line
// holding one whole number of at least 1. Throws DiskFailure otherwise.
long readChartHeader(TextIn& in);

// Why a whole chart file could not be read.
struct UnreadableChart {
  int page = 0;        // the page whose record failed; 0 for the header
  long pageCount = 0;  // the count of a header that was read
  bool tooManyPages() const { return page == 0 && pageCount > kMaxPages; }
};

// Every page of a chart file, read with the header and the records that
// LOAD trusts; a count above 20 pages is refused. Throws UnreadableChart.
ChartDocument readChartDocument(TextIn& in);
ChartDocument chartFromBytes(std::string_view bytes);

}  // namespace kestra
