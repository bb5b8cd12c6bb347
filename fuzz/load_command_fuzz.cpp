// LOAD of an arbitrary file into a chart of arbitrary page count and current
// page, through the real command: the name is typed at "Filename: " and any
// "Press any key" wait is answered. Runs in a scratch folder of its own.
//
// Input: byte 0 picks the page count (1..20), byte 1 the current page, the
// rest is the chart file.
//
// Checked after every LOAD: the editor's invariants (tests/support), the page
// count only grows, pages before the current one are not touched. After a
// LOAD without a disk error, what SAVE then writes must load back and save
// again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontends/headless/unattended.h"
#include "fuzz_support.h"
#include "model/editor.h"
#include "model/model.h"
#include "store/chart_files.h"
#include "store/page_store.h"
#include "support/invariants.h"
#include "ui/workspace.h"

namespace {

using namespace kestra;

// Every wait but the typed name is answered with Enter.
fuzz::KeyedEditor* rig = nullptr;
std::string folder;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A broken invariant: said on stderr, then a crash libFuzzer keeps.
#define check(ok) ((ok) ? void() : fuzz::brokenCheck("load_command_fuzz", __LINE__, #ok))

void checkChart(const Editor& e) { fuzz::checkInvariants("load_command_fuzz", e); }

// A fresh chart of pages pages, page p marked with its own symbol and text,
// current page current.
void startChart(Editor& e, int pages, int current) {
  initEditorState(e);
  e.st.hasColorAdapter = 1;
  buildTables(e);
  drawWorkspace(e);
  for (int p = 1; p <= pages; ++p) {
    clearGrid(e);
    clearAllText(e);
    e.page.cellSymbol[1][1] = static_cast<SymbolCode>(1 + p % 10);
    e.page.cellText[1][1].put(2, "PAGE " + std::to_string(p));
    if (!storePage(e, e.pageFileName[p])) __builtin_trap();
  }
  e.st.pageCount = static_cast<int16_t>(pages);
  e.st.currentPage = static_cast<int16_t>(current);
  if (!fetchPage(e, current)) __builtin_trap();
  redrawCells(e, kWholePage);
}

void load(fuzz::KeyedEditor& r, const std::string& name) {
  r.keyboard.reads = 0;
  r.keyboard.typeName(name);
  loadChart(r.e);
}

void save(fuzz::KeyedEditor& r, const std::string& name) {
  r.keyboard.reads = 0;
  r.keyboard.typeName(name);
  saveChart(r.e);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fuzz::makeScratchFolder("kestra-fuzz-chart-XXXXXX");
  rig = new fuzz::KeyedEditor({13, 0x1C}, 1000);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Each input runs inside the scratch folder.
  const fuzz::InFolder inFolder(folder);
  fuzz::KeyedEditor& r = *rig;
  Editor& e = r.e;
  const int pages = 1 + data[0] % kMaxPages;
  const int current = 1 + data[1] % pages;
  startChart(e, pages, current);
  std::string before[kMaxPages + 1];
  for (int p = 1; p < current; ++p) before[p] = readFile(e.pageFileName[p]);
  fuzz::writeInputFile("CHART.KES", data + 2, size - 2);

  load(r, "CHART.KES");
  checkChart(e);
  check(e.st.pageCount >= pages);
  check(e.st.currentPage == current);
  for (int p = 1; p < current; ++p) check(readFile(e.pageFileName[p]) == before[p]);
  if (e.st.diskError) return 0;

  // What was loaded saves, loads into an empty chart and saves again unchanged.
  save(r, "FIRST.KES");
  check(e.st.diskError == 0);
  checkChart(e);
  startChart(e, 1, 1);
  load(r, "FIRST.KES");
  check(e.st.diskError == 0);
  checkChart(e);
  save(r, "SECOND.KES");
  check(e.st.diskError == 0);
  check(readFile("FIRST.KES") == readFile("SECOND.KES"));
  return 0;
}
