// The flow graph of a chart read off its grid: one node per symbol that
// takes part in the flow, edges along the flow lines, corners and joins in
// the direction of the flow, and connectors joined by their labels.
#pragma once

#include <string>
#include <vector>

#include "chart/document.h"

namespace kestra {

struct FlowNode {
  std::string id;  // "p1r3c2": page, row, column
  int page = 0, row = 0, col = 0;
  SymbolCode symbol = kEmptySymbol;
  // The cell's shown text lines (code page 437), blank ones left out; the
  // symbol's name when all are blank.
  std::vector<std::string> lines;
};

struct FlowEdge {
  enum class Kind { Flow, Connector, Note };
  int from = 0;  // indexes into nodes
  int to = 0;
  Kind kind = Kind::Flow;
  std::string label;  // a decision's exit label
};

struct FlowWarning {
  int page = 0, row = 0, col = 0;
  std::string text;
};

struct FlowGraph {
  std::vector<FlowNode> nodes;
  std::vector<FlowEdge> edges;
  std::vector<FlowWarning> warnings;
  bool multiPage = false;
};

// The graph of pages first..last of chart (last 0: its last page); nodes
// and warnings carry the chart's page numbers.
FlowGraph buildFlowGraph(const ChartDocument& chart, int first = 1, int last = 0);

// "page 1, row 3, column 2: TEXT"
std::string describe(const FlowWarning& w);

// The edges of its cell a symbol's lines reach: bit 0 top, 1 bottom, 2 left, 3 right.
unsigned edgesReached(SymbolCode code);

}  // namespace kestra
