// The flow graph as text: Mermaid (flowchart TD) and Graphviz DOT.
#pragma once

#include <string>

#include "chart/flow_graph.h"

namespace kestra {

// With a title and a description (the chart in words), accTitle and accDescr
// for screen readers.
std::string mermaidText(const FlowGraph& g, const std::string& title = {}, const std::string& description = {});
std::string dotText(const FlowGraph& g);

}  // namespace kestra
