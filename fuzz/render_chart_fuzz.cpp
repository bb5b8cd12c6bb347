// kestra-render's chart path on an arbitrary file: the chart it reads from
// the file must be exactly the one the chart reader makes of the same bytes
// in memory, page by page as LOAD's record reader reads them, and a file
// that reader refuses (or one of more than 20 pages) must be refused.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "chart/chart_file.h"
#include "chart/page_record.h"
#include "frontends/headless/chart_render.h"
#include "fuzz_support.h"

namespace {

using namespace kestra;

std::string folder;

#define check(ok) ((ok) ? void() : fuzz::brokenCheck("render_chart_fuzz", __LINE__, #ok))

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fuzz::makeScratchFolder("kestra-fuzz-render-XXXXXX");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = folder + "/CHART.KES";
  fuzz::writeInputFile(path, data, size);

  // What LOAD's readers make of it, in memory.
  TextIn in;
  in.openText(std::string_view(reinterpret_cast<const char*>(data), size));
  ChartDocument expected;
  expected.pages.clear();
  bool readable = true;
  try {
    const long count = readChartHeader(in);
    if (count > kMaxPages) throw DiskFailure{};
    for (long p = 1; p <= count; ++p) readPageRecord(in, expected.pages.emplace_back());
  } catch (const DiskFailure&) {
    readable = false;
  }

  ChartDocument got;
  bool rendered = true;
  try {
    got = openChartDocument(path);
  } catch (const RenderFailure&) {
    rendered = false;
  }
  check(rendered == readable);
  if (!rendered) return 0;
  check(got == expected);
  return 0;
}
