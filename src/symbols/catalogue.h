// The 30 symbol codes and their catalogue names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "symbols/text_fields.h"

namespace kestra {

enum Symbol : SymbolCode {
  Process = 1,
  Preparation,
  StripedProcess,
  PredefinedProcess,
  DecisionLeft,
  DecisionRight,
  InputOutput,
  ManualInput,
  Display,
  Document,
  JoinFromLeft,
  JoinFromRight,
  JoinFromBelow,
  JoinFromAbove,
  LineAcross,
  LineDown,
  CornerBottomRight,
  CornerBottomLeft,
  CornerTopRight,
  CornerTopLeft,
  TerminalStart,
  TerminalEnd,
  Connector,
  SplitConnectorAbove,
  SplitConnectorLeft,
  SplitConnectorRight,
  ConnectorJoin,
  Annotation,
  FreeText,
  Empty,
};

// What a symbol's line does at an edge of its cell.
enum class EdgeRole : uint8_t {
  None,     // no line reaches the edge
  In,       // the flow enters the symbol
  Out,      // the flow leaves the symbol
  Wire,     // a line piece, joined to its other edge
  Through,  // the through line of a join
  Merge,    // the branch that a join's arrowhead brings into the through line
};
// How a connector joins the flow by its label.
enum class ConnectorFlow : uint8_t {
  None,
  On,    // the flow goes on from it, below the connector of the same label
  Into,  // the flow goes into it, and on at a connector of the same label
};

// Every fact about a symbol but its text fields (the field list below, in
// its own form) and its drawn forms (symbols/draw.h): one row per code.
struct SymbolFacts {
  std::string_view name;   // catalogue name
  std::string_view words;  // what it is called in a sentence ("Start terminal")
  // Fields 5 and 6 are its exit labels (bottom, then the side), not its text.
  bool decision = false;
  bool flowNode = false;   // a node of the flow graph
  bool linePiece = false;  // a line that a flow must run through
  std::array<EdgeRole, 4> edges{};  // top, bottom, left, right
  ConnectorFlow connector = ConnectorFlow::None;
  // Mermaid: the node between open and close, or else the shape named here
  // in the id@{ shape: ... } form. DOT: the node's attributes.
  std::string_view mermaidOpen, mermaidClose, mermaidShape;
  std::string_view dotAttributes;
};

// The row of a code 1..30; any other code reads as the empty cell's.
const SymbolFacts& symbolFacts(SymbolCode code);
// The catalogue name of a code 1..30 ("Process" .. "Empty"); "" for others.
std::string_view symbolName(SymbolCode code);

}  // namespace kestra
