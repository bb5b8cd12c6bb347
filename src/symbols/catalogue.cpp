// The symbol names and the text-field table.
#include "symbols/catalogue.h"

#include <array>
#include <cstddef>

namespace kestra {
namespace {

// One-letter names keep the rows of kSymbols narrow. The four roles in a row stand for top,
// bottom, left, right, so {I, O, O, N} is entered from above and left at the bottom and on the
// left.
constexpr EdgeRole N = EdgeRole::None, I = EdgeRole::In, O = EdgeRole::Out, W = EdgeRole::Wire,
                   T = EdgeRole::Through, M = EdgeRole::Merge;
constexpr ConnectorFlow kOn = ConnectorFlow::On, kInto = ConnectorFlow::Into, kNo = ConnectorFlow::None;

// A node of the flow with a bracketed Mermaid shape, or a named one.
constexpr SymbolFacts node(std::string_view name, std::string_view words, std::array<EdgeRole, 4> edges,
                           std::string_view open, std::string_view close, std::string_view dot, bool decision = false) {
  // The values are positional and must follow the member order of SymbolFacts. Here flowNode is
  // true, linePiece false and mermaidShape empty, since the brackets already give the shape.
  return {name, words, decision, true, false, edges, kNo, open, close, {}, dot};
}
constexpr SymbolFacts shaped(std::string_view name, std::string_view words, std::array<EdgeRole, 4> edges,
                             std::string_view shape, std::string_view dot) {
  // Open and close stay empty and the shape name is filled instead, which selects the id@{ shape:
  // ... } form.
  return {name, words, false, true, false, edges, kNo, {}, {}, shape, dot};
}
// A connector: a node drawn as a circle that joins the flow by its label.
constexpr SymbolFacts connector(std::string_view name, std::string_view words, std::array<EdgeRole, 4> edges,
                                ConnectorFlow flow, bool piece = false) {
  // flowNode is true whatever piece says, so ConnectorJoin, the one row passing true, is both a
  // node of the flow and a line that runs through.
  return {name, words, false, true, piece, edges, flow, "((", "))", {}, "shape=circle"};
}
// A line piece of the flow; as a node of a graph it would be a circle, as
// every symbol that has no shape of its own.
constexpr SymbolFacts piece(std::string_view name, std::string_view words, std::array<EdgeRole, 4> edges) {
  // The reverse of node: flowNode false and linePiece true.
  return {name, words, false, false, true, edges, kNo, "((", "))", {}, "shape=circle"};
}

// Text only, or nothing: no part of the flow.
constexpr SymbolFacts inert(std::string_view name, std::string_view words) {
  return {name, words, false, false, false, {N, N, N, N}, kNo, "((", "))", {}, "shape=circle"};
}

// Indexed by code; row 0 is no symbol's.
constexpr std::array<SymbolFacts, kSymbolCount + 1> kSymbols = {{
    inert("", ""),
    node("Process", "Process", {I, O, N, N}, "[", "]", "shape=box"),
    node("Preparation", "Preparation", {I, O, N, N}, "{{", "}}", "shape=hexagon"),
    shaped("StripedProcess", "Striped process", {I, O, N, N}, "div-rect", "shape=record"),
    node("PredefinedProcess", "Predefined process", {I, O, N, N}, "[[", "]]", "shape=box, peripheries=2"),
    node("DecisionLeft", "Decision", {I, O, O, N}, "{", "}", "shape=diamond", true),
    node("DecisionRight", "Decision", {I, O, N, O}, "{", "}", "shape=diamond", true),
    node("InputOutput", "Input/output", {I, O, N, N}, "[/", "/]", "shape=parallelogram"),
    shaped("ManualInput", "Manual input", {I, O, N, N}, "sl-rect", "shape=invtrapezium"),
    shaped("Display", "Display", {I, O, N, N}, "curv-trap", "shape=oval"),
    shaped("Document", "Document", {I, O, N, N}, "doc", "shape=note"),
    piece("JoinFromLeft", "Join from the left", {T, T, M, N}),
    piece("JoinFromRight", "Join from the right", {T, T, N, M}),
    piece("JoinFromBelow", "Join from below", {N, M, T, T}),
    piece("JoinFromAbove", "Join from above", {M, N, T, T}),
    piece("LineAcross", "Line across", {N, N, W, W}),
    piece("LineDown", "Line down", {W, W, N, N}),
    piece("CornerBottomRight", "Corner from the bottom to the right", {N, W, N, W}),
    piece("CornerBottomLeft", "Corner from the bottom to the left", {N, W, W, N}),
    piece("CornerTopRight", "Corner from the top to the right", {W, N, N, W}),
    piece("CornerTopLeft", "Corner from the top to the left", {W, N, W, N}),
    node("TerminalStart", "Start terminal", {N, O, N, N}, "([", "])", "shape=box, style=rounded"),
    node("TerminalEnd", "End terminal", {I, N, N, N}, "([", "])", "shape=box, style=rounded"),
    connector("Connector", "Connector", {N, O, N, N}, kOn),
    connector("SplitConnectorAbove", "Connector from above", {I, N, N, N}, kInto),
    connector("SplitConnectorLeft", "Connector from the left", {N, N, I, N}, kInto),
    connector("SplitConnectorRight", "Connector from the right", {N, N, N, I}, kInto),
    connector("ConnectorJoin", "Connector join", {T, T, N, N}, kOn, true),
    shaped("Annotation", "Annotation", {N, N, N, N}, "brace", "shape=box, style=dotted"),
    inert("FreeText", "Free text"),
    inert("Empty", "Empty"),
}};

// Also stored in the table as the row after a symbol's last field, where fieldCount stops.
constexpr int16_t kEndOfFields = 0;
// Ends the list only where a code is expected; the loader's reader also returns it once the array
// is used up.
constexpr int16_t kEndOfList = 9999;

// Each symbol: its code, up to six triples row, column, length, then a row of
// 0 (fewer than six fields) or 999 (no text) alone; after a sixth triple the
// next code follows at once. 9999 ends the list.
constexpr int16_t kTextFieldList[] = {
    1,  5, 6, 22,  6, 6, 22,  7, 6, 22,  0,
    2,  5, 8, 18,  6, 8, 18,  7, 8, 18,  0,
    3,  4, 6, 22,  6, 6, 22,  7, 6, 22,  8, 6, 22,  0,
    4,  5, 7, 20,  6, 7, 20,  7, 7, 20,  0,
    5,  4, 13, 8,  5, 9, 16,  6, 9, 16,  7, 13, 8,  9, 18, 3,  5, 2, 3,
    6,  4, 13, 8,  5, 9, 16,  6, 9, 16,  7, 13, 8,  9, 18, 3,  5, 29, 3,
    7,  5, 9, 16,  6, 9, 16,  7, 9, 16,  0,
    8,  6, 6, 22,  7, 6, 22,  8, 6, 22,  0,
    9,  4, 12, 14,  5, 12, 14,  6, 12, 14,  7, 12, 14,  0,
    10, 4, 6, 22,  5, 6, 22,  6, 6, 22,  0,
    11, 999,
    12, 999,
    13, 999,
    14, 999,
    15, 999,
    16, 999,
    17, 999,
    18, 999,
    19, 999,
    20, 999,
    21, 6, 8, 18,  0,
    22, 6, 8, 18,  0,
    23, 6, 15, 4,  0,
    24, 5, 15, 4,  7, 16, 2,  0,
    25, 5, 15, 4,  7, 16, 2,  0,
    26, 5, 15, 4,  7, 16, 2,  0,
    27, 6, 6, 4,  0,
    28, 4, 5, 26,  5, 5, 26,  6, 5, 26,  7, 5, 26,  8, 5, 26,  0,
    29, 4, 2, 30,  5, 2, 30,  6, 2, 30,  7, 2, 30,  8, 2, 30,  9, 2, 30,
    30, 999,
    9999,
};

}  // namespace

const SymbolFacts& symbolFacts(SymbolCode code) {
  // The range is tested before indexing, so 0 and 31 both land on the row of kEmptySymbol. The
  // reference is to a constant table and stays valid.
  return kSymbols[static_cast<size_t>(code >= 1 && code <= kSymbolCount ? code : kEmptySymbol)];
}

std::string_view symbolName(SymbolCode code) {
  // Unlike symbolFacts, a code out of range does not fall back to the empty cell here, so callers
  // can tell it from a real symbol by the empty name.
  if (code < 1 || code > kSymbolCount) return "";
  return kSymbols[static_cast<size_t>(code)].name;
}

void loadTextFieldTable(TextFieldTable& t) {
  // Clearing first means that nothing from an earlier load survives for codes or fields the list
  // does not set.
  t = TextFieldTable{};
  constexpr size_t n = std::size(kTextFieldList);
  size_t i = 0;
  // Each call hands out one value and moves on, so the order of the calls is the format of the
  // list. It never reads past the array.
  auto next = [&] { return i < n ? kTextFieldList[i++] : kEndOfList; };
  for (int16_t code = next(); code != kEndOfList; code = next()) {
    // The code is used as an index below, so it has to be checked first.
    if (code < 1 || code > kSymbolCount) break;  // a broken list: keep what was read
    // For code 21 the first round stores row 6, column 8, length 18, and the second reads 0 and
    // stops. Code 5 has six triples and no 0, so the count ends the loop and the next value read
    // is code 6.
    for (int j = 1; j <= kLinesPerCell; ++j) {
      const int16_t row = next();
      t.fieldRow[code][j] = row;
      // The marker is already stored when this stops: takesText and fieldCount look for it in
      // fieldRow. Stopping before the column and length matters, as a marker stands alone and two
      // more reads would swallow the next code.
      if (row == kNoTextRow || row == kEndOfFields) break;
      t.fieldCol[code][j] = next();
      t.fieldLen[code][j] = next();
    }
  }
}

const TextFieldTable& builtInTextFields() {
  // Built on the first call and shared by later ones; the initialisation of a local static runs
  // once even with several threads.
  static const TextFieldTable table = [] {
    TextFieldTable t;
    loadTextFieldTable(t);
    return t;
  }();
  return table;
}

bool takesText(const TextFieldTable& t, SymbolCode code) {
  // Looking at field 1 is enough, because the no-text marker takes the place of a symbol's first
  // row. The range test comes first and keeps the index valid.
  return code >= 1 && code <= kSymbolCount && t.fieldRow[code][1] != kNoTextRow;
}

int fieldCount(const TextFieldTable& t, SymbolCode code) {
  // This also rejects codes out of range. Without it the no-text marker, not being 0, would be
  // counted as a field.
  if (!takesText(t, code)) return 0;
  // Code 1 has rows 5, 6, 7, 0 and gives 3. Code 5 fills all its fields and has no 0, so the limit
  // kLinesPerCell, tested before the row is read, stops the count; its exit labels are included.
  int count = 0;
  while (count < kLinesPerCell && t.fieldRow[code][count + 1] != kEndOfFields) ++count;
  return count;
}

}  // namespace kestra
