// The journal reader on arbitrary bytes: what a crash, a torn write or a
// file from elsewhere can leave under the journal's name. Checked: a chart
// read from it keeps the page count, current page, cursor and codes in
// range and a page table of the 20 page-file names; the chart it gives
// back writes a chart file that LOAD reads back and writes again alike.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "chart/chart_file.h"
#include "fuzz_support.h"
#include "store/journal.h"

namespace {

using namespace kestra;

#define check(ok) ((ok) ? void() : fuzz::brokenCheck("journal_fuzz", __LINE__, #ok))

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Pages the journal never saw written are read from the folder: an empty one.
  fuzz::makeScratchFolder("kestra-journal-fuzz-XXXXXX");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InFolder here(fuzz::scratchFolder());
  const JournalReading r = decodeJournal(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!r.found) return 0;
  const JournaledChart& c = r.chart;
  check(c.pageCount >= 1 && c.pageCount <= kMaxPages);
  check(c.currentPage >= 1 && c.currentPage <= c.pageCount);
  check(c.cursorRow >= 1 && c.cursorRow <= kRows && c.cursorCol >= 1 && c.cursorCol <= kCols);
  const std::set<std::string> names(c.pageFileName.begin() + 1, c.pageFileName.end());
  check(names.size() == static_cast<size_t>(kMaxPages));
  for (const auto& cell : c.working.cells) check(cell.symbol >= 1 && cell.symbol <= kSymbolCount);
  const ChartDocument chart = journaledDocument(c);
  check(chart.pageCount() == c.pageCount);
  const std::string bytes = chartFileBytes(chart);
  check(chartFileBytes(chartFromBytes(bytes)) == bytes);
  return 0;
}
