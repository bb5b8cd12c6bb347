// The Mermaid reader and the grid layout on any text.
//
// Input: the text of a Mermaid file, as it comes.
//
// Checked: text that is read gives nodes and edges that point at nodes; the
// layout either refuses the graph (more than 20 pages) or gives a chart of
// 1..20 pages whose every cell holds a code of the catalogue, with a cell
// named for every node, and whose flow graph and chart file can be written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chart/chart_file.h"
#include "chart/flow_graph.h"
#include "chart/grid_layout.h"
#include "chart/mermaid_reader.h"
#include "export/graph_text.h"

namespace {

using namespace kestra;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TextGraph g;
  try {
    g = readMermaid(text);
  } catch (const GraphTextError& e) {
    check(e.message.rfind("line ", 0) == 0);
    return 0;
  }
  for (const TextEdge& e : g.edges) {
    check(e.from >= 0 && static_cast<size_t>(e.from) < g.nodes.size());
    check(e.to >= 0 && static_cast<size_t>(e.to) < g.nodes.size());
  }
  GridLayout laid;
  try {
    laid = layOutGraph(g);
  } catch (const GraphTextError& e) {
    check(e.message.find("pages; a chart holds at most 20") != std::string::npos);
    return 0;
  }
  check(laid.chart.pageCount() >= 1 && laid.chart.pageCount() <= kMaxPages);
  check(laid.cells.size() == g.nodes.size());
  for (const DocumentPage& p : laid.chart.pages)
    for (const DocumentCell& c : p.cells) check(c.symbol >= 1 && c.symbol <= kSymbolCount);
  const FlowGraph out = buildFlowGraph(laid.chart);
  check(mermaidText(out).rfind("flowchart TD\n", 0) == 0);
  check(chartFromBytes(chartFileBytes(laid.chart)) == laid.chart);
  return 0;
}
