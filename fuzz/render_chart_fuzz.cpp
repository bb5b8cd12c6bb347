// kestra-render's chart path on an arbitrary file: the pages it reads must be
// exactly those LOAD's reader reads, and a file LOAD's reader refuses (or
// one of more than 20 pages) must be refused.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "frontends/headless/chart_render.h"
#include "frontends/headless/unattended.h"
#include "fuzz_support.h"
#include "model/model.h"
#include "store/chart_files.h"
#include "store/page_store.h"

namespace {

using namespace kestra;

std::string folder;
UnattendedEditor<>* rig = nullptr;

#define check(ok) ((ok) ? void() : fuzz::brokenCheck("render_chart_fuzz", __LINE__, #ok))

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fuzz::makeScratchFolder("kestra-fuzz-render-XXXXXX");
  rig = new UnattendedEditor<>;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = folder + "/CHART.KES";
  fuzz::writeInputFile(path, data, size);

  // What LOAD's reader makes of it, in memory.
  Editor& e = rig->e;
  clearGrid(e);
  clearAllText(e);
  TextIn in;
  in.openText(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<ChartPage> expected;
  bool readable = true;
  try {
    const long count = readChartHeader(in);
    if (count > kMaxPages) throw DiskFailure{};
    for (long p = 1; p <= count; ++p) {
      readPageRecord(e, in);
      expected.push_back(e.page);
    }
  } catch (const DiskFailure&) {
    readable = false;
  }

  std::vector<ChartPage> got;
  bool rendered = true;
  try {
    got = readChartPages(path, 0, 0);
  } catch (const RenderFailure&) {
    rendered = false;
  }
  check(rendered == readable);
  if (!rendered) return 0;
  check(got.size() == expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    check(got[i].cellSymbol == expected[i].cellSymbol);
    for (int n = 1; n <= kCells; ++n) check(got[i].cellText[n] == expected[i].cellText[n]);
  }
  return 0;
}
