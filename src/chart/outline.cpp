/*
 * Turns a chart document and its flow graph into English text, either as a full outline or as a
 * short statement about one cell or one key press. The outline indexes the graph's edges by node,
 * orders each page's nodes into flows, and prints every node with its arrivals, notes and exits.
 * The announcement compares two screen views and puts only the differences into words. Both paths
 * share the same small phrase builders, so a place or symbol reads alike in each. Chart text is
 * handled in CP437 and converted to UTF-8 as it enters a phrase. Nothing here changes the document
 * or the graph.
 */
#include "chart/outline.h"

#include <array>
#include <vector>

#include "platform/cp437.h"
#include "symbols/catalogue.h"

namespace kestra {
namespace {

// A zero byte becomes a space, so no NUL character gets into the text.
std::string utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char c : cp437) appendUtf8(out, c == 0 ? 0x20 : cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

// Strips spaces only, at both ends; a string of nothing but spaces comes back empty, which callers
// take to mean no text.
std::string trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// The node's text lines joined by spaces; empty when it has none (the graph
// then holds the symbol's catalogue name as its only line).
std::string nodeText(const FlowNode& n) {
  // Without this test a symbol with no text of its own would be named twice, once by its kind and
  // once by the placeholder line.
  if (n.lines.size() == 1 && n.lines[0] == symbolName(n.symbol)) return {};
  std::string s;
  for (const std::string& l : n.lines) {
    if (!s.empty()) s += ' ';
    s += l;
  }
  return utf8(s);
}

// Field j of a cell as the zoom window shows it, without the blanks around it.
std::string fieldText(const DocumentCell& c, int j) {
  // A code outside the catalogue is read as the empty symbol, which keeps the index within the
  // field tables.
  const size_t s = static_cast<size_t>(c.symbol < 1 || c.symbol > kSymbolCount ? kEmptySymbol : c.symbol);
  const int col = builtInTextFields().fieldCol[s][static_cast<size_t>(j)];
  const int len = builtInTextFields().fieldLen[s][static_cast<size_t>(j)];
  // A field must have a start and a length of at least 1 and end within the line. With lines of 31
  // characters, column 30 and length 3 would end at 32, so the field counts as empty.
  if (col < 1 || len < 1 || col + len - 1 > kLineLength) return {};
  return trimmed(c.line(j).view(col, len));
}

// The text of a cell that is no node (free text), fields joined by spaces.
std::string cellText(const DocumentCell& c) {
  std::string s;
  for (int j = 1; j <= fieldCount(builtInTextFields(), c.symbol); ++j) {
    const std::string t = fieldText(c, j);
    if (t.empty()) continue;
    if (!s.empty()) s += ' ';
    s += t;
  }
  return utf8(s);
}

std::string capitalised(std::string s) {
  // Only ASCII letters change: 'p' is 112 and becomes 80, 'P'. The first byte of a longer UTF-8
  // character is left alone, as altering it would break the character.
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
  return s;
}

// The leading space belongs to the result, so callers append it straight to a kind name: SORT
// gives " 'SORT'", and no text leaves no stray space or empty quotes.
std::string quoted(const std::string& text) { return text.empty() ? std::string() : " '" + text + "'"; }

const FlowNode& nodeOf(const FlowGraph& g, int i) { return g.nodes[static_cast<size_t>(i)]; }

// "page 1, row 3, column 2, Process 'SORT'"
std::string targetWords(const FlowNode& n) { return placeWords(n.page, n.row, n.col) + ", " + nodeWords(n); }

// Where a flow that leaves along edge e goes: "YES: page 1, ...".
std::string exitWords(const FlowGraph& g, const FlowEdge& e) {
  const FlowNode& to = nodeOf(g, e.to);
  // A connector is worded as a continuation and its label is not used; other edges use their
  // label, or "Next" without one.
  if (e.kind == FlowEdge::Kind::Connector) return "Continues at " + targetWords(to);
  return (e.label.empty() ? std::string("Next") : utf8(e.label)) + ": " + targetWords(to);
}

// Where a flow that arrives along edge e comes from.
std::string entryWords(const FlowGraph& g, const FlowEdge& e) {
  const FlowNode& from = nodeOf(g, e.from);
  if (e.kind == FlowEdge::Kind::Connector) return "Continued from " + targetWords(from);
  return "From " + targetWords(from) + (e.label.empty() ? std::string() : " (" + utf8(e.label) + ")");
}

// Connectors count as flow here, though flowsOfPage does not follow them. Notes are excluded
// because they are worded separately.
bool carriesFlow(const FlowEdge& e) { return e.kind != FlowEdge::Kind::Note; }

// The edges that leave and that arrive at each node, in the graph's order.
struct Links {
  // The pointers refer to elements of g.edges, so the graph must outlive this object and its edges
  // must not be added to or removed meanwhile.
  std::vector<std::vector<const FlowEdge*>> out, in;
  explicit Links(const FlowGraph& g) : out(g.nodes.size()), in(g.nodes.size()) {
    for (const FlowEdge& e : g.edges) {
      out[static_cast<size_t>(e.from)].push_back(&e);
      in[static_cast<size_t>(e.to)].push_back(&e);
    }
  }
};

// The nodes of one page in the order the outline lists them: flow by flow,
// each flow from a symbol no flow line leads into (or, for a loop with no
// way in, its first symbol in reading order), depth first, down exits
// before side exits. Annotations go with what they annotate.
std::vector<std::vector<int>> flowsOfPage(const FlowGraph& g, const Links& links, int page) {
  std::vector<std::vector<int>> out;
  std::vector<bool> listed(g.nodes.size(), false);
  // Counted over the whole graph, not just this page, and by Flow edges only. A symbol reached
  // just through a connector therefore still starts a flow of its own.
  std::vector<bool> entered(g.nodes.size(), false);
  for (const FlowEdge& e : g.edges)
    if (e.kind == FlowEdge::Kind::Flow) entered[static_cast<size_t>(e.to)] = true;
  // Depth first with an explicit stack, so a long chart does not deepen the call stack. It is only
  // called with a node that is not yet listed, so each flow holds at least its start.
  auto follow = [&](int start) {
    std::vector<int> flow;
    std::vector<int> stack{start};
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      // Nodes are marked when taken off the stack, not when put on, so one where branches meet can
      // be waiting twice. The second copy is dropped here, which also ends loops.
      if (listed[static_cast<size_t>(i)]) continue;
      listed[static_cast<size_t>(i)] = true;
      flow.push_back(i);
      std::vector<int> next;
      for (const FlowEdge* e : links.out[static_cast<size_t>(i)])
        if (e->kind == FlowEdge::Kind::Flow && nodeOf(g, e->to).page == page) next.push_back(e->to);
      // Pushed in reverse so that the first exit is on top. With exits to 1 and then 2, the stack
      // gets 2 and then 1, and everything new reachable through 1 is listed before 2 is taken.
      for (auto it = next.rbegin(); it != next.rend(); ++it) stack.push_back(*it);
    }
    out.push_back(std::move(flow));
  };
  // Asked again before each start, so a node already listed by an earlier flow or pass does not
  // start another. An annotation with a Note edge leading to it is left out because appendPage
  // prints its text under the symbol it belongs to.
  auto skipped = [&](size_t i) {
    const FlowNode& n = g.nodes[i];
    if (n.page != page || listed[i]) return true;
    if (n.symbol != Annotation) return false;
    for (const FlowEdge* e : links.in[i])
      if (e->kind == FlowEdge::Kind::Note) return true;
    return false;
  };
  // Flows first, then loops with no way in, then annotations beside nothing.
  for (const int pass : {0, 1, 2})
    for (size_t i = 0; i < g.nodes.size(); ++i)
      if (!skipped(i) && (pass == 2 || g.nodes[i].symbol != Annotation) && (pass > 0 || !entered[i]))
        follow(static_cast<int>(i));
  return out;
}

void appendPage(std::string& out, const ChartDocument& doc, const FlowGraph& g, const Links& links, int page) {
  out += "## Page " + std::to_string(page) + "\n\n";
  bool any = false;
  // The document is read only for a page it has; for any other number the section is built from
  // the graph alone.
  if (page >= 1 && page <= doc.pageCount()) {
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col) {
        const DocumentCell& c = doc.page(page).cell(row, col);
        if (c.symbol != FreeText) continue;
        const std::string text = cellText(c);
        if (text.empty()) continue;
        out += "Text at row " + std::to_string(row) + ", column " + std::to_string(col) + ": '" + text + "'\n";
        any = true;
      }
    if (any) out += '\n';
  }
  const std::vector<std::vector<int>> flows = flowsOfPage(g, links, page);
  for (const std::vector<int>& flow : flows) {
    const FlowNode& first = nodeOf(g, flow.front());
    out += "### Flow from row " + std::to_string(first.row) + ", column " + std::to_string(first.col) + "\n\n";
    int number = 0;
    // No node has index -1, so the first item of a flow names all its arrivals.
    int previous = -1;
    for (const int i : flow) {
      const FlowNode& n = nodeOf(g, i);
      out += std::to_string(++number) + ". Row " + std::to_string(n.row) + ", column " + std::to_string(n.col) +
             ": " + nodeWords(n) + "\n";
      std::vector<std::string> details;
      const size_t at = static_cast<size_t>(i);
      // An arrival by plain flow from the item just above is left out, since the list order
      // already shows it. With 0 leading to both 1 and 2, listed as 0, 1, 2, item 1 gets no "From"
      // line but item 2 does, because the item above it is 1. Connectors are always named.
      for (const FlowEdge* e : links.in[at])
        if (carriesFlow(*e) && !(e->from == previous && e->kind == FlowEdge::Kind::Flow))
          details.push_back(entryWords(g, *e));
      for (const FlowEdge* e : links.out[at])
        if (e->kind == FlowEdge::Kind::Note) details.push_back("Note: '" + nodeText(nodeOf(g, e->to)) + "'");
      for (const FlowEdge* e : links.out[at])
        if (carriesFlow(*e)) details.push_back(exitWords(g, *e));
      for (const std::string& d : details) out += "   - " + d + "\n";
      previous = i;
    }
    out += '\n';
    any = true;
  }
  if (!any) out += "Nothing on this page.\n\n";
}

}  // namespace

std::string_view kindName(SymbolCode code) {
  return symbolFacts(code).words;
}

std::string placeWords(int page, int row, int col) {
  return "page " + std::to_string(page) + ", row " + std::to_string(row) + ", column " + std::to_string(col);
}

std::string nodeWords(const FlowNode& n) { return std::string(kindName(n.symbol)) + quoted(nodeText(n)); }

// Takes nodes in graph order, start and end terminals alike. A terminal holding just its catalogue
// name has no text for nodeText and is passed over.
std::string chartTitle(const FlowGraph& g, const std::string& fallback) {
  for (const FlowNode& n : g.nodes)
    if (n.symbol == TerminalStart || n.symbol == TerminalEnd) {
      const std::string t = nodeText(n);
      if (!t.empty()) return t;
    }
  return fallback;
}

std::string chartOutline(const ChartDocument& doc, const FlowGraph& g, int first, int last, const std::string& title) {
  std::string out = "# " + title + "\n\n";
  const int pages = last - first + 1;
  out += pages == 1 ? "One page" : std::to_string(pages) + " pages";
  // The range is given only when it is not the whole chart. Pages 2 to 3 of 5 read "2 pages (pages
  // 2 to 3 of 5)".
  if (first != 1 || last != doc.pageCount())
    out += " (" + (pages == 1 ? "page " + std::to_string(first) : "pages " + std::to_string(first) + " to " + std::to_string(last)) +
           " of " + std::to_string(doc.pageCount()) + ")";
  // Counts every node in the graph, so the number fits the heading only if the graph covers just
  // these pages.
  out += ", " + std::to_string(g.nodes.size()) + (g.nodes.size() == 1 ? " symbol" : " symbols") + ".\n\n";
  const Links links(g);
  for (int p = first; p <= last; ++p) appendPage(out, doc, g, links, p);
  if (!g.warnings.empty()) {
    out += "## Warnings\n\n";
    for (const FlowWarning& w : g.warnings) out += "- " + capitalised(describe(w)) + "\n";
    out += '\n';
  }
  // Every section ends with an empty line; dropping one newline leaves the text ending in a single
  // one.
  out.pop_back();
  return out;
}

std::string pageOutline(const ChartDocument& doc, const FlowGraph& g, int page) {
  std::string out;
  // The temporary Links lives until the call returns, which is as long as appendPage needs it.
  appendPage(out, doc, g, Links(g), page);
  out.pop_back();
  return out;
}

namespace {

// Gives the node's index, or -1 where the cell has no node in the graph.
int nodeAt(const FlowGraph& g, int page, int row, int col) {
  for (size_t i = 0; i < g.nodes.size(); ++i) {
    const FlowNode& n = g.nodes[i];
    if (n.page == page && n.row == row && n.col == col) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// The graph's node comes first; the raw cell is read only where there is none, so page, row and
// col must then name a cell of doc.
std::string cellLabel(const ChartDocument& doc, const FlowGraph& g, int page, int row, int col) {
  const int index = nodeAt(g, page, row, col);
  if (index >= 0) return nodeWords(nodeOf(g, index));
  const DocumentCell& c = doc.page(page).cell(row, col);
  const SymbolCode s = c.symbol >= 1 && c.symbol <= kSymbolCount ? c.symbol : kEmptySymbol;
  return s == kEmptySymbol ? std::string() : std::string(kindName(s)) + quoted(cellText(c));
}

// Notes join the first sentence with commas, while each arrival and each exit becomes a sentence
// of its own. The separate loops keep that order whatever the order of the edges.
std::string cellWords(const ChartDocument& doc, const FlowGraph& g, int page, int row, int col) {
  const std::string label = cellLabel(doc, g, page, row, col);
  std::string out = capitalised(placeWords(page, row, col)) + ": " + (label.empty() ? std::string("empty") : label);
  const int index = nodeAt(g, page, row, col);
  if (index < 0) return out + ".";
  for (const FlowEdge& e : g.edges) {
    if (e.to == index && e.kind == FlowEdge::Kind::Note) out += ", a note on " + targetWords(nodeOf(g, e.from));
    if (e.from == index && e.kind == FlowEdge::Kind::Note) out += ", note: '" + nodeText(nodeOf(g, e.to)) + "'";
  }
  for (const FlowEdge& e : g.edges)
    if (e.to == index && carriesFlow(e)) out += ". " + entryWords(g, e);
  for (const FlowEdge& e : g.edges)
    if (e.from == index && carriesFlow(e)) out += ". " + exitWords(g, e);
  return out + ".";
}

std::string announcement(const ScreenView* before, const ScreenView& now, const ChartDocument& doc,
                         const std::function<const FlowGraph&()>& graph) {
  std::vector<std::string> parts;
  if (!now.workspace) {
    if (!before || before->workspace || before->screenText != now.screenText) parts.push_back(now.screenText);
  } else {
    // True also when coming from a text screen. The tests below check it first, so before is not
    // dereferenced while it is null.
    const bool fresh = !before || !before->workspace;
    // A message that has just been cleared is not announced; the same holds for the prompt.
    if (!now.message.empty() && (fresh || before->message != now.message)) parts.push_back(now.message);
    if (!now.prompt.empty() && (fresh || before->prompt != now.prompt)) parts.push_back(now.prompt);
    // A new symbol under a cursor that stayed put counts as a move, because the whole cell then
    // reads differently.
    const bool moved = fresh || before->page != now.page || before->row != now.row || before->col != now.col ||
                       before->cell.symbol != now.cell.symbol;
    if (moved) {
      parts.push_back(cellWords(doc, graph(), now.page, now.row, now.col));
    } else if (now.line > 0 && (before->line != now.line || before->cell.text != now.cell.text)) {
      // Reached only when fresh is false, so before is set. The graph is not asked for here, which
      // spares building it while text is typed.
      const std::string text = utf8(fieldText(now.cell, now.line));
      parts.push_back("Line " + std::to_string(now.line) + ": " + (text.empty() ? std::string("blank") : text));
    }
  }
  // Parts end in a full stop where they have no mark of their own; the last
  // keeps its own end, so a typed answer reads as typed.
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) {
      // "Saved" followed by "Name?" gives "Saved. Name?", while a part ending in a mark gets just
      // the space.
      const char end = out.back();
      if (end != '.' && end != '?' && end != ':' && end != '!') out += '.';
      out += ' ';
    }
    out += p;
  }
  return out;
}

}  // namespace kestra
