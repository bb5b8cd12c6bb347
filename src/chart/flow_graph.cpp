/*
 * Turns the symbols and lines drawn on a range of pages into a graph of nodes and edges, with
 * warnings about flow that does not work out. Builder first numbers the node symbols, then walks
 * from each exit through the line pieces to the symbol where the flow arrives. Connectors are
 * joined by label and annotations are tied to their neighbours afterwards. The passes share the
 * node numbers, the chosen exits of joins and the marks on used pieces, so their order matters.
 */
#include "chart/flow_graph.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <span>
#include <tuple>

#include "symbols/catalogue.h"

namespace kestra {
namespace {

// The values index the edges of symbolFacts and kEdgeName, and they are the bit numbers in
// edgesReached. A change of order has to be made in all of them.
enum Port { Top, Bottom, Left, Right };
constexpr std::array<const char*, 4> kEdgeName = {"top", "bottom", "left", "right"};

using Role = EdgeRole;

bool isNodeSymbol(SymbolCode s) { return symbolFacts(s).flowNode; }
bool isDecision(SymbolCode s) { return symbolFacts(s).decision; }
bool isPiece(SymbolCode s) { return symbolFacts(s).linePiece; }
bool flowsOnFromConnector(SymbolCode s) { return symbolFacts(s).connector == ConnectorFlow::On; }
bool flowsIntoConnector(SymbolCode s) { return symbolFacts(s).connector == ConnectorFlow::Into; }
// What the line of s does at edge port of its cell.
Role roleOf(SymbolCode s, int port) { return symbolFacts(s).edges[static_cast<size_t>(port)]; }

constexpr Port opposite(int p) {
  return p == Top ? Bottom : p == Bottom ? Top : p == Left ? Right : Left;
}

// node is valid only for Kind::Node. For Nowhere, row and col give the last cell the flow left;
// for HeadOn and Unresolved they give the cell it ran into.
struct Reach {
  enum class Kind { Node, Nowhere, HeadOn, Circle, Unresolved };
  Kind kind = Kind::Nowhere;
  int node = -1;
  int row = 0, col = 0;  // where it went wrong
};

std::string trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// Changes only a to z, whatever the locale; other bytes stay as they are.
std::string folded(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return s;
}

// Good for one build, which moves the graph out. It keeps a view of the pages, not a copy, so they
// must outlive it. Pages are indexed from 0 here (pi), while rows and columns count from 1 and
// leave slot 0 of each grid unused.
class Builder {
 public:
  Builder(std::span<const DocumentPage> pages, int firstPage)
      : pages_(pages), firstPage_(firstPage), fields_(builtInTextFields()) {
    nodeAt_.assign(pages.size(), {});
    used_.assign(pages.size(), {});
    exitCache_.assign(pages.size(), {});
    // The zeros left by assign would read as a decided exit at Top, so each entry has to be set to
    // kUnknown.
    for (auto& p : exitCache_)
      for (auto& row : p) row.fill(kUnknown);
  }

  FlowGraph build() {
    g_.multiPage = pages_.size() > 1;
    // Must come first, because the later passes look symbols up in nodeAt_ or go through the list
    // of nodes.
    makeNodes();
    checkLineEnds();
    for (size_t i = 0; i < g_.nodes.size(); ++i) followExits(static_cast<int>(i));
    joinConnectors();
    linkAnnotations();
    // Has to follow the walks of followExits, which mark the pieces that carry flow.
    checkUnusedPieces();
    // Sorted by place for the reader; a stable sort keeps warnings about the same cell in the
    // order they were found.
    std::stable_sort(g_.warnings.begin(), g_.warnings.end(), [](const FlowWarning& a, const FlowWarning& b) {
      return std::tie(a.page, a.row, a.col) < std::tie(b.page, b.row, b.col);
    });
    return std::move(g_);
  }

 private:
  // All three are negative, so they cannot be mistaken for a port, 0 to 3.
  static constexpr int kUnknown = -3;
  static constexpr int kInProgress = -2;
  static constexpr int kNoExit = -1;

  SymbolCode symbolAt(size_t pi, int row, int col) const {
    // Cells beyond the page read as empty, so callers may step over an edge without a test. Codes
    // outside 1 to kSymbolCount read as empty too, which keeps the table lookups in range.
    if (row < 1 || row > kRows || col < 1 || col > kCols) return kEmptySymbol;
    const SymbolCode s = pages_[pi].cell(row, col).symbol;
    return s >= 1 && s <= kSymbolCount ? s : kEmptySymbol;
  }
  Role roleAt(size_t pi, int row, int col, int port) const {
    return roleOf(symbolAt(pi, row, col), port);
  }
  int pageNumber(size_t pi) const { return firstPage_ + static_cast<int>(pi); }

  void warn(size_t pi, int row, int col, std::string text) {
    // Several walks can meet the same trouble, such as two lines that reach one exit, and it is
    // reported once.
    for (const FlowWarning& w : g_.warnings)
      if (w.page == pageNumber(pi) && w.row == row && w.col == col && w.text == text) return;
    g_.warnings.push_back({pageNumber(pi), row, col, std::move(text)});
  }

  // Field j of a cell, as the zoom window shows it, without the blanks around it.
  std::string fieldText(size_t pi, int row, int col, int j) const {
    const SymbolCode s = symbolAt(pi, row, col);
    const int c = fields_.fieldCol[static_cast<size_t>(s)][static_cast<size_t>(j)];
    const int len = fields_.fieldLen[static_cast<size_t>(s)][static_cast<size_t>(j)];
    // A field that is absent or would run past the end of the line counts as empty. The last
    // column is c + len - 1: a field at 5 of length 10 ends at 14.
    if (c < 1 || len < 1 || c + len - 1 > kLineLength) return {};
    return trimmed(pages_[pi].cell(row, col).line(j).view(c, len));
  }

  void makeNodes() {
    for (size_t pi = 0; pi < pages_.size(); ++pi)
      for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
          // The 0 left by assign is the number of a real node, so cells without a node need -1.
          nodeAt_[pi][row][col] = -1;
          const SymbolCode s = symbolAt(pi, row, col);
          if (!isNodeSymbol(s)) continue;
          FlowNode n;
          n.page = pageNumber(pi);
          n.row = row;
          n.col = col;
          n.symbol = s;
          // Row 3, column 1 of page 2 gives "p2r3c1".
          n.id = "p" + std::to_string(n.page) + "r" + std::to_string(row) + "c" + std::to_string(col);
          // A decision's fields 5 and 6 are its exit labels, not its text.
          const int shown = isDecision(s) ? 4 : fieldCount(fields_, s);
          for (int j = 1; j <= shown; ++j) {
            std::string t = fieldText(pi, row, col, j);
            if (!t.empty()) n.lines.push_back(std::move(t));
          }
          // A node without text shows the name of its symbol, so lines is never empty.
          if (n.lines.empty()) n.lines.emplace_back(symbolName(s));
          nodeAt_[pi][row][col] = static_cast<int>(g_.nodes.size());
          g_.nodes.push_back(std::move(n));
        }
  }

  // Every line that reaches an edge of its cell must meet a line of the
  // neighbouring cell there.
  void checkLineEnds() {
    for (size_t pi = 0; pi < pages_.size(); ++pi)
      for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col)
          for (int port = Top; port <= Right; ++port) {
            if (roleAt(pi, row, col, port) == Role::None) continue;
            int nr = row, nc = col;
            step(port, nr, nc);
            // Only a missing line is reported here. A line that meets an exit is left to walk,
            // which knows whether flow really arrives there.
            if (roleAt(pi, nr, nc, opposite(port)) == Role::None)
              warn(pi, row, col, std::string("the line at the ") + kEdgeName[static_cast<size_t>(port)] + " edge leads nowhere");
          }
  }

  static void step(int port, int& row, int& col) {
    if (port == Top) --row;
    if (port == Bottom) ++row;
    if (port == Left) --col;
    if (port == Right) ++col;
  }

  // Returns the first matching port in the order top, bottom, left, right. A port of -1 excludes
  // none, which joinExit uses to find the first end.
  static int otherPort(SymbolCode s, int port, Role kind) {
    for (int p = Top; p <= Right; ++p)
      if (p != port && roleOf(s, p) == kind) return p;
    return -1;
  }

  // Follows the flow that leaves cell (row, col) through port to where it
  // arrives. commit: this is the real flow (pieces become used, problems are
  // reported); otherwise a trial.
  Reach walk(size_t pi, int row, int col, int port, bool commit) {
    std::set<std::tuple<int, int, int>> seen;
    // The loop below marks only cells it enters, so a start cell that is itself a piece is marked
    // here.
    if (commit && isPiece(symbolAt(pi, row, col))) used_[pi][row][col] = true;
    for (;;) {
      // The port is part of the key because flow may cross one cell twice by different ways. Only
      // leaving the same cell by the same port again is a circle.
      if (!seen.insert({row, col, port}).second) {
        if (commit) warn(pi, row, col, "the flow line runs in a circle");
        return {Reach::Kind::Circle, -1, row, col};
      }
      int nr = row, nc = col;
      step(port, nr, nc);
      // Flow that leaves row 2 through the bottom enters row 3 at the top. If that cell's wire
      // runs from top to right, port becomes Right and the next cell is one column on.
      const int in = opposite(port);
      const SymbolCode s = symbolAt(pi, nr, nc);
      switch (roleOf(s, in)) {
        case Role::None:
          return {Reach::Kind::Nowhere, -1, row, col};  // reported as a loose line end
        case Role::In:
          return {Reach::Kind::Node, nodeAt_[pi][nr][nc], nr, nc};
        case Role::Out:
          if (commit) warn(pi, nr, nc, "flow arrives at an exit of this symbol");
          return {Reach::Kind::HeadOn, -1, nr, nc};
        case Role::Wire:
          port = otherPort(s, in, Role::Wire);
          break;
        case Role::Through:
          port = otherPort(s, in, Role::Through);
          break;
        case Role::Merge:
          // Flow from the side of a join has no opposite end to follow, so the join decides. This
          // can start further trial walks from inside this one.
          port = joinExit(pi, nr, nc);
          if (port < 0) return {Reach::Kind::Unresolved, -1, nr, nc};
          break;
      }
      // Reached only for cells the flow passes through; a symbol where it arrives has already
      // returned.
      if (commit) used_[pi][nr][nc] = true;
      row = nr;
      col = nc;
    }
  }

  // Where the through line of a join carries the flow that merges into it:
  // towards the end that leads into a symbol. Decided once per join.
  int joinExit(size_t pi, int row, int col) {
    // The reference stays valid through the nested walks, since exitCache_ is not resized after
    // construction.
    int& cached = exitCache_[pi][row][col];
    // A trial walk has come back to a join that is still being decided. Without this answer, joins
    // that feed each other would recurse without end.
    if (cached == kInProgress) return kNoExit;
    if (cached != kUnknown) return cached;
    cached = kInProgress;
    const SymbolCode s = symbolAt(pi, row, col);
    const int a = otherPort(s, -1, Role::Through);
    const int b = otherPort(s, a, Role::Through);
    // Trial walks, so the end that is not chosen leaves no pieces marked as used.
    const bool toA = walk(pi, row, col, a, false).kind == Reach::Kind::Node;
    const bool toB = walk(pi, row, col, b, false).kind == Reach::Kind::Node;
    int exit = kNoExit;
    if (toA != toB) {
      exit = toA ? a : b;
    } else if (toA) {
      // Both ends lead into symbols: down or to the right, as a chart reads.
      exit = b;
      warn(pi, row, col, std::string("the joined flow could go either way; taken to the ") +
                             kEdgeName[static_cast<size_t>(b)]);
    } else {
      warn(pi, row, col, "the joined flow leads into no symbol");
    }
    cached = exit;
    return exit;
  }

  void addFlow(int from, const Reach& r, std::string label) {
    // Flow that reached no symbol adds no edge; the warnings come from the walk, the join or
    // checkLineEnds.
    if (r.kind == Reach::Kind::Node) g_.edges.push_back({from, r.node, FlowEdge::Kind::Flow, std::move(label)});
  }

  void followExits(int index) {
    const FlowNode& n = g_.nodes[static_cast<size_t>(index)];
    const size_t pi = static_cast<size_t>(n.page - firstPage_);
    const int row = n.row, col = n.col;
    const SymbolCode s = n.symbol;
    // A join sends its flow on through the end joinExit picks, so it is handled before the search
    // for Out edges.
    if (s == ConnectorJoin) {
      const int port = joinExit(pi, row, col);
      if (port >= 0) addFlow(index, walk(pi, row, col, port, true), {});
      return;
    }
    const std::array<Role, 4>& roles = symbolFacts(s).edges;
    for (const int port : {Bottom, Left, Right}) {
      if (roles[static_cast<size_t>(port)] != Role::Out) continue;
      std::string label;
      // Field 5 labels the bottom exit and field 6 the one at either side.
      if (isDecision(s)) label = fieldText(pi, row, col, port == Bottom ? 5 : 6);
      addFlow(index, walk(pi, row, col, port, true), std::move(label));
    }
  }

  // Connectors with the same label (letter case aside) join, across pages.
  void joinConnectors() {
    std::map<std::string, std::vector<int>> onward;  // label -> connectors the flow goes on from
    std::map<std::string, std::vector<int>> into;    // label -> connectors the flow goes into
    for (size_t i = 0; i < g_.nodes.size(); ++i) {
      const FlowNode& n = g_.nodes[i];
      // Symbols that are neither kind of connector take no part and need no label.
      if (!flowsOnFromConnector(n.symbol) && !flowsIntoConnector(n.symbol)) continue;
      const size_t pi = static_cast<size_t>(n.page - firstPage_);
      const std::string label = folded(fieldText(pi, n.row, n.col, 1));
      if (label.empty()) {
        warn(pi, n.row, n.col, "the connector has no label");
        continue;
      }
      (flowsOnFromConnector(n.symbol) ? onward : into)[label].push_back(static_cast<int>(i));
    }
    for (const auto& [label, froms] : into) {
      const auto it = onward.find(label);
      // Each connector that leads in gets an edge to each one that leads on: two in and three on
      // with the same label give six edges.
      for (const int from : froms) {
        const FlowNode& n = g_.nodes[static_cast<size_t>(from)];
        const size_t pi = static_cast<size_t>(n.page - firstPage_);
        if (it == onward.end()) {
          warn(pi, n.row, n.col, "no connector labelled " + label + " takes the flow on");
          continue;
        }
        if (it->second.size() > 1)
          warn(pi, n.row, n.col, std::to_string(it->second.size()) + " connectors labelled " + label + " take the flow on");
        checkNamedPage(pi, n, label, it->second);
        for (const int to : it->second) g_.edges.push_back({from, to, FlowEdge::Kind::Connector, {}});
      }
    }
    for (const auto& [label, tos] : onward) {
      // Labels found on both sides were dealt with above, so only those without a source remain.
      if (into.count(label)) continue;
      for (const int to : tos) {
        const FlowNode& n = g_.nodes[static_cast<size_t>(to)];
        warn(static_cast<size_t>(n.page - firstPage_), n.row, n.col, "no connector labelled " + label + " leads here");
      }
    }
  }

  // A split connector's lower half may name the page the flow goes on at;
  // a partner on another page is worth a word (only pages given are known).
  void checkNamedPage(size_t pi, const FlowNode& n, const std::string& label, const std::vector<int>& partners) {
    const std::string lower = fieldText(pi, n.row, n.col, 2);
    // The lower half may hold any text; only digits alone are taken as a page number.
    if (lower.empty() || lower.find_first_not_of("0123456789") != std::string::npos) return;
    const int page = std::stoi(lower);
    // When pages 3 to 5 are given, a connector that names page 7 passes without a warning.
    if (page < firstPage_ || page >= firstPage_ + static_cast<int>(pages_.size())) return;
    // One partner on the named page is enough, even if others with the label are elsewhere.
    for (const int to : partners)
      if (g_.nodes[static_cast<size_t>(to)].page == page) return;
    warn(pi, n.row, n.col, "the connector names page " + lower + ", but the connector labelled " + label +
                               " is on page " + std::to_string(g_.nodes[static_cast<size_t>(partners[0])].page));
  }

  // An annotation's leader points to the symbol on its left.
  void linkAnnotations() {
    for (size_t i = 0; i < g_.nodes.size(); ++i) {
      const FlowNode& n = g_.nodes[i];
      if (n.symbol != Annotation) continue;
      const size_t pi = static_cast<size_t>(n.page - firstPage_);
      // In column 1 there is no cell to the left, and a line piece that is not a node gives -1 as
      // well.
      const int left = n.col > 1 ? nodeAt_[pi][n.row][n.col - 1] : -1;
      if (left < 0 || g_.nodes[static_cast<size_t>(left)].symbol == Annotation) {
        warn(pi, n.row, n.col, "the annotation has no symbol on its left");
        continue;
      }
      // The edge runs from the symbol to its note, against the direction of the leader.
      g_.edges.push_back({left, static_cast<int>(i), FlowEdge::Kind::Note, {}});
    }
  }

  // Reports pieces that no committed walk passed, including lines drawn between cells that no exit
  // feeds.
  void checkUnusedPieces() {
    for (size_t pi = 0; pi < pages_.size(); ++pi)
      for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col)
          if (isPiece(symbolAt(pi, row, col)) && !used_[pi][row][col])
            warn(pi, row, col, "no flow runs through this line");
  }

  const std::span<const DocumentPage> pages_;
  const int firstPage_;
  const TextFieldTable& fields_;
  FlowGraph g_;
  using PerCell = std::array<std::array<int, kCols + 1>, kRows + 1>;
  std::vector<PerCell> nodeAt_;
  std::vector<PerCell> exitCache_;
  std::vector<std::array<std::array<bool, kCols + 1>, kRows + 1>> used_;
};

}  // namespace

// Both ends are clamped to the chart, and a last of 0 means its final page. With 5 pages, first 2
// and last 9 give pages 2 to 5. Builder is told the first page so that ids and warnings keep the
// chart's own page numbers. A range that holds no page gives an empty graph.
FlowGraph buildFlowGraph(const ChartDocument& chart, int first, int last) {
  if (last == 0) last = chart.pageCount();
  first = std::max(first, 1);
  last = std::min(last, chart.pageCount());
  if (last < first) return {};
  const std::span<const DocumentPage> pages(chart.pages);
  return Builder(pages.subspan(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)), first).build();
}

std::string describe(const FlowWarning& w) {
  return "page " + std::to_string(w.page) + ", row " + std::to_string(w.row) + ", column " + std::to_string(w.col) +
         ": " + w.text;
}

unsigned edgesReached(SymbolCode code) {
  if (code < 1 || code > kSymbolCount) return 0;
  unsigned mask = 0;
  for (int p = Top; p <= Right; ++p)
    if (roleOf(code, p) != Role::None) mask |= 1u << p;
  return mask;
}

}  // namespace kestra
