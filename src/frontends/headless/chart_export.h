// A chart file as vector pages, drawn by the program's own PRINT routines,
// and as its flow graph.
#pragma once

#include <string>
#include <vector>

#include "chart/flow_graph.h"
#include "export/vector_page.h"

namespace kestra {

// Pages first..last (0, 0: every page) as PRINT draws them, kept as shapes
// and text (nothing is printed). Throws RenderFailure as printChartFile does.
std::vector<VectorPage> vectorChartPages(const std::string& chart, int first, int last);

// The flow graph of pages first..last (0, 0: every page). Throws RenderFailure.
FlowGraph chartFlowGraph(const std::string& chart, int first, int last);

}  // namespace kestra
