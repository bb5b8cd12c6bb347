// A flowchart read from text (Mermaid or DOT): nodes with a shape and a
// label, edges with their style and text, groups (subgraphs, clusters), and
// what the reader skipped. The grid layout turns it into a chart.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// The shapes a chart has a symbol for.
enum class NodeShape {
  Rectangle,
  Hexagon,
  DividedRectangle,
  Subroutine,
  Diamond,
  Parallelogram,
  SlopedRectangle,
  CurvedTrapezoid,
  Document,
  Stadium,
  Circle,
  Brace,
};

struct TextNode {
  std::string id;
  NodeShape shape = NodeShape::Rectangle;
  std::vector<std::string> lines;  // UTF-8, one per line of the label
  int group = -1;                  // index into groups, -1 for none
};

struct TextEdge {
  int from = 0;  // indexes into nodes
  int to = 0;
  bool dashed = false;  // Mermaid -.-> and -.-, DOT style=dashed or dotted
  bool arrow = true;    // false for --- and -.-, DOT arrowhead=none
  std::string label;    // UTF-8
  std::string where;    // "line 12" or "edge a -> b", for warnings
};

// A chart's free text, or what kind of symbol a cell holds, as this
// program's Mermaid describes them.
struct TextNote {
  int page = 0, row = 0, col = 0;
  std::string text;  // UTF-8
};

struct TextGraph {
  std::vector<TextNode> nodes;
  std::vector<TextEdge> edges;
  std::vector<std::string> groups;
  std::vector<TextNote> freeTexts;
  std::vector<TextNote> kinds;  // the kind of symbol in a cell ("End terminal"), as described
  std::vector<std::string> warnings;  // "line 3: ..." or "node a: ..."
};

// Input that is not a flowchart at all; the message names the line.
struct GraphTextError {
  std::string message;
};

// The two text forms, and the one a file name's extension names (.mmd,
// .mermaid; .dot, .gv), letter case aside.
enum class GraphKind { Mermaid, Dot };
std::optional<GraphKind> graphKindOf(std::string_view path);

}  // namespace kestra
