// A chart drawn as people draw them, for the side-by-side runs against
// Graphviz: 20 pages of symbols that all take part in the flow, each column
// one chain of 12 steps with text: 960 nodes, 880 edges.
#pragma once

#include <string>

// After the platform headers: Display is a symbol here.
#include "chart/document.h"
#include "symbols/catalogue.h"

namespace kestra {

inline ChartDocument chainedChart(int pages = kMaxPages) {
  constexpr SymbolCode kSteps[] = {Process, Preparation, StripedProcess, PredefinedProcess,
                                   InputOutput, ManualInput, Display, Document};
  ChartDocument chart;
  chart.pages.resize(static_cast<size_t>(pages));
  for (DocumentPage& p : chart.pages)
    for (int col = 1; col <= kCols; ++col)
      for (int row = 1; row <= kRows; ++row) {
        DocumentCell& cell = p.cell(row, col);
        cell.symbol = kSteps[(row + col) % 8];
        const int n = cellNumber(row, col);
        for (int k = 1; k <= kLinesPerCell; ++k)
          cell.line(k) = TextLine::of("X    STEP " + std::to_string(n) + " LINE " + std::to_string(k));
      }
  return chart;
}

}  // namespace kestra
