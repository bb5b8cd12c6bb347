// Graphviz DOT read into a text graph by Graphviz's own reader (libcgraph):
// nodes with their shape and label, edges with their label and style,
// clusters as groups. What a chart cannot hold (colours, HTML labels, other
// shapes) is skipped with a warning naming its node or edge.
#pragma once

#include <string_view>

#include "chart/text_graph.h"

namespace kestra {

// Throws GraphTextError for text that is not a DOT graph.
TextGraph readDot(std::string_view text);

}  // namespace kestra
