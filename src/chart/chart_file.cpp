/*
 * Converts a whole chart to the bytes of its file and back. Reading either returns every page or
 * throws UnreadableChart.
 */
#include "chart/chart_file.h"

#include "chart/page_record.h"

namespace kestra {

std::string chartFileBytes(const ChartDocument& chart) {
  std::string bytes = numberLine(chart.pageCount());
  bytes.reserve(bytes.size() + 4096 * chart.pages.size());
  for (const DocumentPage& page : chart.pages) appendPageRecord(bytes, page);
  return bytes;
}

long readChartHeader(TextIn& in) {
  const long pages = readNumberLine(in);
  if (pages < 1) throw DiskFailure{};  // not a chart this program wrote
  return pages;
}

ChartDocument readChartDocument(TextIn& in) {
  UnreadableChart failure;
  try {
    failure.pageCount = readChartHeader(in);
  } catch (const DiskFailure&) {
    failure.pageCount = 0;
    throw failure;
  }
  // Thrown while page is still 0, which is how tooManyPages recognises it, and before any pages
  // are allocated.
  if (failure.pageCount > kMaxPages) throw failure;
  ChartDocument chart;
  chart.pages.resize(static_cast<size_t>(failure.pageCount));
  for (DocumentPage& page : chart.pages) {
    // Counted before the record is read, so a failure in the first record reports page 1.
    ++failure.page;
    try {
      readPageRecord(in, page);
    } catch (const DiskFailure&) {
      throw failure;
    }
  }
  return chart;
}

ChartDocument chartFromBytes(std::string_view bytes) {
  TextIn in;
  in.openText(bytes);
  return readChartDocument(in);
}

}  // namespace kestra
