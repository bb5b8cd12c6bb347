// The flow graph as text: Mermaid (flowchart TD) and Graphviz DOT.
#pragma once

#include <string>

#include "chart/flow_graph.h"

namespace kestra {

std::string mermaidText(const FlowGraph& g);
std::string dotText(const FlowGraph& g);

}  // namespace kestra
