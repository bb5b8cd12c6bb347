// LOAD's chart reader on arbitrary bytes, in memory (no file is touched):
// the header and the page records as LOAD reads them. Checked: every page
// read holds codes 1..30, "X" in position 1 of each line and blank lines
// beyond its symbol's fields; the editor keeps its invariants; a chart read
// whole writes back as records that read again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "chart/chart_file.h"
#include "chart/page_record.h"
#include "frontends/headless/unattended.h"
#include "fuzz_support.h"
#include "model/model.h"
#include "store/chart_files.h"
#include "store/page_store.h"
#include "support/invariants.h"
#include "symbols/catalogue.h"

namespace {

using namespace kestra;

UnattendedEditor<>* rig = nullptr;

#define check(ok) ((ok) ? void() : fuzz::brokenCheck("chart_file_fuzz", __LINE__, #ok))

// What every page read keeps: codes 1..30, "X" at position 1 of every text
// line, and the lines beyond a symbol's fields blank.
void checkPage(const Editor& e) {
  for (int col = 1; col <= kCols; ++col)
    for (int row = 1; row <= kRows; ++row) {
      const SymbolCode code = e.page.cellSymbol[row][col];
      check(code >= 1 && code <= kSymbolCount);
      const int n = cellNumber(row, col);
      const int fields = fieldCount(e.fields, code);
      for (int k = 1; k <= kLinesPerCell; ++k) {
        check(e.page.cellText[n][k].at(1) == 'X');
        if (k > fields) check(e.page.cellText[n][k] == e.st.blankLine);
      }
    }
}

// The editor's invariants as a whole, once an input is done.
void checkEditor(const Editor& e) { fuzz::checkInvariants("chart_file_fuzz", e); }

// Reads a chart from text as LOAD does and writes every page read back as a
// record; the number of pages read whole, or -1 for no header.
int readAll(Editor& e, std::string_view text, std::string& written, long& count) {
  TextIn in;
  in.openText(text);
  try {
    count = readChartHeader(in);
  } catch (const DiskFailure&) {
    return -1;
  }
  const int pages = static_cast<int>(std::min<long>(count, kMaxPages));
  written = numberLine(pages);
  TextOut out;
  out.captureInto(written);
  for (int p = 1; p <= pages; ++p) {
    DocumentPage page = documentPage(e.page);
    try {
      readPageRecord(in, page);
    } catch (const DiskFailure&) {
      putDocumentPage(e.page, page);
      return p - 1;
    }
    putDocumentPage(e.page, page);
    checkPage(e);
    out.write(pageRecord(page));
  }
  out.close();
  return pages;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rig = new UnattendedEditor<>;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Editor& e = rig->e;
  clearGrid(e);
  clearAllText(e);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string written;
  long count = 0;
  const int pages = readAll(e, text, written, count);
  checkEditor(e);
  if (pages < 0) return 0;
  check(count >= 1);
  if (pages < std::min<long>(count, kMaxPages)) return 0;

  std::string again;
  long countAgain = 0;
  check(readAll(e, written, again, countAgain) == pages);
  check(countAgain == pages);
  check(again == written);
  return 0;
}
