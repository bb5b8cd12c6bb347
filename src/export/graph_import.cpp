/*
 * Picks the reader by kind, Mermaid or else DOT, and lays out its graph.
 */
#include "export/graph_import.h"

#include "chart/mermaid_reader.h"
#include "export/dot_reader.h"

namespace kestra {

GridLayout importGraph(std::string_view text, GraphKind kind) {
  return layOutGraph(kind == GraphKind::Mermaid ? readMermaid(text) : readDot(text));
}

}  // namespace kestra
