// Mermaid flowcharts read into a text graph: `flowchart` or `graph` with any
// direction, node shapes in brackets and in the @{ shape: ... } form, quoted
// and markdown labels with entity codes and <br> breaks, the edges -->, ---,
// -.->, -.-, ==> with their texts, chains and & lists, subgraphs and %%
// comments. What a chart cannot hold (styles, classes, clicks, HTML, other
// shapes) is skipped with a warning naming its line.
#pragma once

#include <string_view>

#include "chart/text_graph.h"

namespace kestra {

// Throws GraphTextError for text that is not a Mermaid flowchart.
TextGraph readMermaid(std::string_view text);

// The label text of Mermaid or DOT as lines: entity codes and <br> breaks
// read, other HTML tags dropped (htmlDropped says so), each line trimmed,
// blank lines left out.
std::vector<std::string> labelLines(std::string_view text, bool* htmlDropped = nullptr);

}  // namespace kestra
