// The chart in words: the outline that follows the flow page by page, and
// the announcement of what changed on the screen after a key. Both name
// symbols, places and exits the same way, so the text export, the SVG and
// Mermaid descriptions, the browser's panel and live region, the window's
// speech and the replay's log all tell one story.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "chart/document.h"
#include "chart/flow_graph.h"

namespace kestra {

// The spoken name of a symbol's kind: "Process", "Decision", "Line down".
std::string_view kindName(SymbolCode code);

// "page 1, row 3, column 2"
std::string placeWords(int page, int row, int col);

// "Process 'SORT THE FILES'": the kind, and the text lines joined by spaces
// (UTF-8) when the cell has any.
std::string nodeWords(const FlowNode& n);

// The text of the chart's first terminal that has some, else fallback.
std::string chartTitle(const FlowGraph& g, const std::string& fallback);

// Pages first..last of the chart as a structured text that reads as plain
// text and as Markdown: a heading with the title, a heading per page, free
// text, a numbered list per flow (each symbol in flow order with its kind,
// text, notes and where each exit goes), and the graph's warnings at the end.
// The graph is the flow graph of those pages.
std::string chartOutline(const ChartDocument& doc, const FlowGraph& g, int first, int last, const std::string& title);

// The section of one page of chartOutline, heading included.
std::string pageOutline(const ChartDocument& doc, const FlowGraph& g, int page);

// A cell's kind and text: "Process 'SORT'", "Line down"; empty for an
// empty cell.
std::string cellLabel(const ChartDocument& doc, const FlowGraph& g, int page, int row, int col);

// One cell as the announcement names it: "Page 1, row 3, column 2: Process
// 'SORT', from ..., next ...". The graph covers the whole chart.
std::string cellWords(const ChartDocument& doc, const FlowGraph& g, int page, int row, int col);

// What a person has before them while the program waits for a key.
struct ScreenView {
  bool workspace = true;  // false: the title screen or another text screen
  int page = 1, row = 1, col = 1;
  int line = 0;           // the text line the text cursor is on, 0 for none
  std::string message;    // the message line as shown
  std::string prompt;     // the prompt line as shown, with what is typed so far
  std::string screenText; // the whole text of a screen that is not the workspace
  DocumentCell cell;      // what the cell under the cursor holds
  bool operator==(const ScreenView&) const = default;
};

// What changed from before to now, in one sentence or a few: the message,
// the prompt and its answer so far, the cell under the cursor (in full when
// the cursor or the symbol changed, else the text line being typed). Empty
// when nothing a person would notice changed. before is nullptr at the start.
// graph gives the chart's flow graph; it is asked only when the cell is named
// in full.
std::string announcement(const ScreenView* before, const ScreenView& now, const ChartDocument& doc,
                         const std::function<const FlowGraph&()>& graph);

}  // namespace kestra
