// The flow graph of random grids: any mix of symbols (codes outside 1..30
// included, as a damaged page could hold), any texts, over up to 4 pages.
//
// Input: byte 0 picks the page count (1..4) and the first page's number,
// then one byte per cell for its symbol, then text bytes for the cells'
// lines, as far as the input goes.
//
// Checked: every edge joins two existing nodes, node ids are pPrRcC of
// their cell and unique, warnings name a cell of the pages given, the
// Mermaid and DOT texts are written, and the chart's outline has a heading
// for each page and words for every cell.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "chart/flow_graph.h"
#include "chart/outline.h"
#include "export/graph_text.h"
#include "symbols/catalogue.h"

namespace {

using namespace kestra;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int pageCount = data[0] % 4 + 1;
  const int firstPage = data[0] / 4 % 17 + 1;
  size_t at = 1;
  ChartDocument chart;
  chart.pages.resize(static_cast<size_t>(firstPage + pageCount - 1));
  const std::span<DocumentPage> pages = std::span(chart.pages).subspan(static_cast<size_t>(firstPage - 1));
  for (DocumentPage& p : pages) {
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col) {
        if (at >= size) break;
        const uint8_t b = data[at++];
        // Mostly the codes of the flow; now and then one outside 1..30.
        p.cell(row, col).symbol = b < 240 ? static_cast<SymbolCode>(b % 30 + 1) : static_cast<SymbolCode>(b - 250);
      }
  }
  for (DocumentPage& p : pages)
    for (DocumentCell& cell : p.cells)
      for (int j = 1; j <= kLinesPerCell && at < size; ++j)
        for (int k = 2; k <= kLineLength && at < size; ++k) cell.line(j).at(k) = data[at++];

  const FlowGraph g = buildFlowGraph(chart, firstPage, firstPage + pageCount - 1);
  std::set<std::string> ids;
  for (const FlowNode& n : g.nodes) {
    check(n.page >= firstPage && n.page < firstPage + pageCount);
    check(n.row >= 1 && n.row <= kRows && n.col >= 1 && n.col <= kCols);
    check(n.id == "p" + std::to_string(n.page) + "r" + std::to_string(n.row) + "c" + std::to_string(n.col));
    check(ids.insert(n.id).second);
    check(!n.lines.empty());
  }
  for (const FlowEdge& e : g.edges) {
    check(e.from >= 0 && static_cast<size_t>(e.from) < g.nodes.size());
    check(e.to >= 0 && static_cast<size_t>(e.to) < g.nodes.size());
  }
  for (const FlowWarning& w : g.warnings) {
    check(w.page >= firstPage && w.page < firstPage + pageCount);
    check(w.row >= 1 && w.row <= kRows && w.col >= 1 && w.col <= kCols);
  }
  const int last = firstPage + pageCount - 1;
  const std::string outline = chartOutline(chart, g, firstPage, last, chartTitle(g, "fuzz.kes"));
  check(outline.rfind("# ", 0) == 0);
  for (int p = firstPage; p <= last; ++p) {
    check(outline.find("\n## Page " + std::to_string(p) + "\n") != std::string::npos);
    check(pageOutline(chart, g, p).rfind("## Page " + std::to_string(p) + "\n", 0) == 0);
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col) check(cellWords(chart, g, p, row, col).back() == '.');
  }
  check(mermaidText(g, chartTitle(g, "fuzz.kes"), outline).rfind("flowchart TD\n  accTitle: ", 0) == 0);
  check(mermaidText(g).rfind("flowchart TD\n", 0) == 0);
  check(dotText(g).back() == '\n');
  return 0;
}
