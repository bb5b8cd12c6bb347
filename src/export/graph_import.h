// A flowchart in Mermaid or DOT text laid out on the grid as a chart.
#pragma once

#include <string_view>

#include "chart/grid_layout.h"
#include "chart/text_graph.h"

namespace kestra {

// The reader's and the layout's warnings come with the chart. Throws
// GraphTextError for text that is not a flowchart, or one too big for 20 pages.
GridLayout importGraph(std::string_view text, GraphKind kind);

}  // namespace kestra
