// A chart file as vector pages, drawn by the program's own PRINT routines,
// and as its flow graph.
#pragma once

#include <string>
#include <vector>

#include "chart/document.h"
#include "chart/flow_graph.h"
#include "export/vector_output.h"
#include "export/vector_page.h"

namespace kestra {

// Pages first..last (0, 0: every page) as PRINT draws them, kept as shapes
// and text (nothing is printed). Throws RenderFailure as printChartFile does.
std::vector<VectorPage> vectorChartPages(const std::string& chart, int first, int last);

// The flow graph of pages first..last (0, 0: every page). Throws RenderFailure.
FlowGraph chartFlowGraph(const std::string& chart, int first, int last);

// The outline of pages first..last (0, 0: every page) under the chart's
// title: its first terminal's text, else the file's name.
std::string chartOutlineText(const std::string& chart, int first, int last);

// What the vector pages of pages first..last say about them: the title,
// each page's outline and cell labels, and the links between connectors.
ChartWords chartWords(const std::string& chart, int first, int last);

// The same three for a chart in memory (a graph laid out on the grid), pages
// first..last (both given), name standing for the file's name in a title.
std::vector<VectorPage> vectorDocumentPages(const ChartDocument& doc, int first, int last);
std::string documentOutlineText(const ChartDocument& doc, const std::string& name, int first, int last);
ChartWords documentWords(const ChartDocument& doc, const std::string& name, int first, int last);

}  // namespace kestra
