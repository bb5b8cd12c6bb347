// The full chart the print and render benchmarks use: 20 pages, a symbol in
// every cell and a text on every line, kept in scratch page files.
#pragma once

#include <string>

#include "model/editor.h"
#include "model/model.h"
#include "frontends/headless/scratch_page_files.h"
#include "frontends/headless/unattended.h"
#include "store/page_store.h"
#include "ui/workspace.h"

namespace kestra {

// Fills every page and stores it; page 1 is left in the working page.
inline void fillFullChart(Editor& e) {
  for (int p = 1; p <= kMaxPages; ++p) {
    for (int col = 1; col <= kCols; ++col)
      for (int row = 1; row <= kRows; ++row) {
        const int n = cellNumber(row, col);
        e.page.cellSymbol[row][col] = static_cast<SymbolCode>(1 + (p + n) % (kSymbolCount - 1));
        for (int k = 1; k <= kLinesPerCell; ++k) e.page.cellText[n][k] = TextLine::of("XPAGE TEXT FOR THE PRINT BENCH");
      }
    storePage(e, e.pageFileName[p]);
  }
  e.st.pageCount = kMaxPages;
  e.st.currentPage = 1;
  fetchPage(e, 1);
}

template <typename PrinterType>
struct FullChartEditor : UnattendedEditor<PrinterType> {
  ScratchPageFiles files{this->e};
  FullChartEditor() { fillFullChart(this->e); }
};

}  // namespace kestra
