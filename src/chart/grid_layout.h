// A text graph laid out on the grid: each node the symbol of its shape in
// one cell, each edge flow lines, corners and joins through free cells, and
// a pair of connectors with the same label where no route exists or the
// edge crosses a page. The flow runs down; a decision's first exit (or the
// one labelled yes or true) goes down, the other to the side. Nodes named
// pPrRcC go to that cell, so a graph this program wrote comes back exactly.
#pragma once

#include <string>
#include <vector>

#include "chart/document.h"
#include "chart/text_graph.h"

namespace kestra {

struct GridLayout {
  ChartDocument chart;
  std::vector<std::string> warnings;  // what was cut, dropped or moved
  // The cell each node of the graph went to ("p1r3c2"), in the graph's order.
  std::vector<std::string> cells;
};

// Throws GraphTextError when the chart would need more than 20 pages.
GridLayout layOutGraph(const TextGraph& graph);

}  // namespace kestra
