#include "chart/grid_layout.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <tuple>

#include "chart/flow_graph.h"
#include "chart/outline.h"
#include "platform/cp437.h"
#include "symbols/catalogue.h"

namespace kestra {
namespace {

enum Side { Top, Bottom, Left, Right };
constexpr std::array<int, 4> kRowStep = {-1, 1, 0, 0};
constexpr std::array<int, 4> kColStep = {0, 0, -1, 1};
constexpr int opposite(int s) { return s == Top ? Bottom : s == Bottom ? Top : s == Left ? Right : Left; }
bool reaches(SymbolCode s, int side) { return (edgesReached(s) >> side) & 1u; }

// The line piece that joins two edges of a cell.
SymbolCode pieceFor(int a, int b) {
  const unsigned m = (1u << a) | (1u << b);
  for (SymbolCode s = LineAcross; s <= CornerTopLeft; ++s)
    if (edgesReached(s) == m) return s;
  return kEmptySymbol;
}

bool isDecision(SymbolCode s) { return s == DecisionLeft || s == DecisionRight; }
bool isSplit(SymbolCode s) { return s >= SplitConnectorAbove && s <= SplitConnectorRight; }

std::string folded(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return s;
}

// UTF-8 as code page 437; a character it lacks becomes "?".
std::string toCp437(const std::string& utf8, bool& lost) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    const auto u = nextUtf8(p, end);
    const int b = u ? unicodeToCp437(*u) : -1;
    if (b < 0) lost = true;
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}

std::vector<std::string> words(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    size_t i = 0;
    while (i < l.size()) {
      while (i < l.size() && l[i] == ' ') ++i;
      const size_t start = i;
      while (i < l.size() && l[i] != ' ') ++i;
      if (i > start) out.push_back(l.substr(start, i - start));
    }
  }
  return out;
}

// Lines (code page 437) into fields of the given lengths: each line in a
// field of its own where they fit, else word-wrapped; placed in the middle.
// The fields' texts, and false when something was cut.
std::pair<std::vector<std::string>, bool> fitFields(const std::vector<std::string>& lines, const std::vector<int>& len) {
  const int k = static_cast<int>(len.size());
  std::vector<std::string> out(static_cast<size_t>(k));
  if (lines.empty() || k == 0) return {out, lines.empty()};
  const double centre = (k - 1) / 2.0;
  // As given: the order-keeping choice of fields nearest the middle.
  const int n = static_cast<int>(lines.size());
  int best = -1;
  double bestScore = 1e9;
  for (int mask = 0; mask < (1 << k); ++mask) {
    if (__builtin_popcount(static_cast<unsigned>(mask)) != n) continue;
    int li = 0;
    bool fits = true;
    double score = 0, first = -1, last = 0;
    for (int f = 0; f < k && fits; ++f) {
      if (!(mask & (1 << f))) continue;
      fits = static_cast<int>(lines[static_cast<size_t>(li++)].size()) <= len[static_cast<size_t>(f)];
      if (first < 0) first = f;
      last = f;
    }
    if (!fits) continue;
    score = std::abs((first + last) / 2.0 - centre) + (last - first - (n - 1));
    if (score < bestScore) {
      bestScore = score;
      best = mask;
    }
  }
  if (best >= 0) {
    for (int f = 0, li = 0; f < k; ++f)
      if (best & (1 << f)) out[static_cast<size_t>(f)] = lines[static_cast<size_t>(li++)];
    return {out, true};
  }
  // Word-wrapped from the field that leaves the text in the middle.
  const std::vector<std::string> ws = words(lines);
  auto wrapFrom = [&](int start, std::vector<std::string>& fields) {
    fields.assign(static_cast<size_t>(k), {});
    int f = start;
    for (std::string w : ws) {
      for (;;) {
        if (f >= k) return false;
        std::string& cur = fields[static_cast<size_t>(f)];
        const size_t room = static_cast<size_t>(len[static_cast<size_t>(f)]);
        const size_t need = cur.empty() ? w.size() : cur.size() + 1 + w.size();
        if (need <= room) {
          cur += (cur.empty() ? "" : " ") + w;
          break;
        }
        if (cur.empty()) {  // a word longer than the field is broken
          cur = w.substr(0, room);
          w = w.substr(room);
        }
        ++f;
      }
    }
    return true;
  };
  std::vector<std::string> fields;
  int chosen = -1;
  bestScore = 1e9;
  for (int start = 0; start < k; ++start) {
    if (!wrapFrom(start, fields)) continue;
    int last = start;
    for (int f = 0; f < k; ++f)
      if (!fields[static_cast<size_t>(f)].empty()) last = f;
    const double score = std::abs((start + last) / 2.0 - centre);
    if (score < bestScore) {
      bestScore = score;
      chosen = start;
    }
  }
  if (chosen >= 0) {
    wrapFrom(chosen, fields);
    return {fields, true};
  }
  wrapFrom(0, fields);
  return {fields, false};
}

// A node's label as the fields of its symbol hold it.
struct PlacedNode {
  SymbolCode symbol = Process;
  int page = 0, row = 0, col = 0;  // 0: not placed
  int bottom = -1, side = -1;      // flow edges out (indexes into flows_)
  int inFlows = 0;
  int onward = -1;      // a connector's partner that the flow comes from (node)
  int annotation = -1;  // the note beside it
  int noteOf = -1;      // for a note: the node it belongs to
  std::string label;    // a connector's label, code page 437
  bool fromInput = true;
  bool sideRight = true;
};

struct Flow {
  int from = 0, to = 0;
  std::string label;  // an exit label, code page 437
  std::string where;
  bool routed = false;
  bool yes = false;  // an exit labelled yes or true
};

struct Reservation {
  int node;
  int side;
};

size_t at(int row, int col) { return static_cast<size_t>(kRows * (col - 1) + row - 1); }

struct PageGrid {
  std::array<int, kCells> node;         // node in the cell, -1
  std::array<SymbolCode, kCells> piece;  // line piece in the cell
  std::array<int, kCells> owner;        // the node a line piece leads to, -1
  std::array<std::vector<Reservation>, kCells> reserved;
  PageGrid() {
    node.fill(-1);
    piece.fill(kEmptySymbol);
    owner.fill(-1);
  }
  bool pieceAt(int row, int col) const { return piece[at(row, col)] != kEmptySymbol; }
};
bool inGrid(int row, int col) { return row >= 1 && row <= kRows && col >= 1 && col <= kCols; }

// One step of a route: the cell and the edges the piece there joins.
struct Step {
  int row, col, in, out;
};

struct Route {
  std::vector<Step> steps;
  enum class End { Direct, Merge, Split } end = End::Direct;
  int row = 0, col = 0, side = 0;  // where it ends: the cell and the edge it enters by
};

// Free cells a page keeps once it holds symbols.
constexpr int kRoomKept = 8;

class Layout {
 public:
  explicit Layout(const TextGraph& g) : g_(g) {}

  GridLayout run() {
    out_.warnings = g_.warnings;
    exactIds_ = namedCells();
    classify();
    if (exactIds_)
      placeExactly();
    else
      placeInFlow();
    if (pages_.size() > static_cast<size_t>(kMaxPages))
      throw GraphTextError{"the graph needs " + std::to_string(pages_.size()) +
                           " pages; a chart holds at most 20"};
    chooseDecisionSides();
    routeAll();
    writeCells();
    if (exactIds_) writeFreeTexts();
    for (size_t i = 0; i < g_.nodes.size(); ++i) {
      const PlacedNode& p = nodes_[i];
      out_.cells.push_back("p" + std::to_string(p.page) + "r" + std::to_string(p.row) + "c" + std::to_string(p.col));
    }
    return std::move(out_);
  }

 private:
  void warn(std::string text) { out_.warnings.push_back(std::move(text)); }
  std::string nodeName(int n) const { return "node " + g_.nodes[static_cast<size_t>(n)].id; }
  std::string edgeName(const TextEdge& e) const {
    return e.where + ": edge " + g_.nodes[static_cast<size_t>(e.from)].id + " --> " +
           g_.nodes[static_cast<size_t>(e.to)].id;
  }

  std::string labelOf(int n, size_t line) {
    const auto& lines = g_.nodes[static_cast<size_t>(n)].lines;
    if (line >= lines.size()) return {};
    bool lost = false;
    return toCp437(lines[line], lost);
  }

  // Symbols from the shapes and the edges around them; flows, notes and
  // connector pairs apart.
  void classify() {
    const size_t n = g_.nodes.size();
    nodes_.resize(n);
    std::vector<int> flowIn(n, 0), flowOut(n, 0);
    std::vector<bool> pairFrom(n, false), pairTo(n, false);
    std::vector<const TextEdge*> flowEdges;
    for (const TextEdge& e : g_.edges) {
      const NodeShape a = g_.nodes[static_cast<size_t>(e.from)].shape;
      const NodeShape b = g_.nodes[static_cast<size_t>(e.to)].shape;
      if (a == NodeShape::Brace || b == NodeShape::Brace) {
        const int note = b == NodeShape::Brace ? e.to : e.from;
        const int of = b == NodeShape::Brace ? e.from : e.to;
        if (a == b || nodes_[static_cast<size_t>(note)].noteOf >= 0 || nodes_[static_cast<size_t>(of)].annotation >= 0) {
          warn(edgeName(e) + ": a note belongs to one symbol; skipped");
          continue;
        }
        nodes_[static_cast<size_t>(note)].noteOf = of;
        nodes_[static_cast<size_t>(of)].annotation = note;
        continue;
      }
      if (e.dashed && e.arrow && a == NodeShape::Circle && b == NodeShape::Circle && e.from != e.to &&
          !pairFrom[static_cast<size_t>(e.to)] && !pairTo[static_cast<size_t>(e.from)]) {
        pairFrom[static_cast<size_t>(e.from)] = true;
        pairTo[static_cast<size_t>(e.to)] = true;
        nodes_[static_cast<size_t>(e.to)].onward = e.from;
        if (!e.label.empty()) warn(edgeName(e) + ": the text of a connector link has no place in a chart; dropped");
        continue;
      }
      flowEdges.push_back(&e);
      ++flowIn[static_cast<size_t>(e.to)];
      ++flowOut[static_cast<size_t>(e.from)];
    }
    for (size_t i = 0; i < n; ++i) {
      PlacedNode& p = nodes_[i];
      const TextNode& t = g_.nodes[i];
      switch (t.shape) {
        case NodeShape::Rectangle: p.symbol = Process; break;
        case NodeShape::Hexagon: p.symbol = Preparation; break;
        case NodeShape::DividedRectangle: p.symbol = StripedProcess; break;
        case NodeShape::Subroutine: p.symbol = PredefinedProcess; break;
        case NodeShape::Diamond: p.symbol = DecisionRight; break;
        case NodeShape::Parallelogram: p.symbol = InputOutput; break;
        case NodeShape::SlopedRectangle: p.symbol = ManualInput; break;
        case NodeShape::CurvedTrapezoid: p.symbol = Display; break;
        case NodeShape::Document: p.symbol = Document; break;
        case NodeShape::Brace: p.symbol = Annotation; break;
        case NodeShape::Stadium:
          if (const SymbolCode said = describedKind(i); said == TerminalStart || said == TerminalEnd) {
            p.symbol = said;
          } else if (flowIn[i] == 0) {
            p.symbol = TerminalStart;
          } else if (flowOut[i] == 0) {
            p.symbol = TerminalEnd;
          } else {
            p.symbol = Process;
            warn(nodeName(static_cast<int>(i)) + ": a terminal that flows both in and out is drawn as a process");
          }
          break;
        case NodeShape::Circle:
          if (const SymbolCode said = describedKind(i);
              !pairFrom[i] && !pairTo[i] && (said == Connector || isSplit(said))) {
            p.symbol = said;  // a connector on its own, as the chart had it
          } else if (pairFrom[i]) {
            p.symbol = SplitConnectorAbove;
          } else if (pairTo[i]) {
            p.symbol = Connector;
          } else if (flowIn[i] == 0 || flowOut[i] == 0) {
            p.symbol = flowIn[i] == 0 ? TerminalStart : TerminalEnd;
            warn(nodeName(static_cast<int>(i)) + ": a circle on its own is drawn as a terminal (a chart's circles are connectors)");
          } else {
            p.symbol = Process;
            warn(nodeName(static_cast<int>(i)) + ": a circle in the flow is drawn as a process (a chart's circles are connectors)");
          }
          break;
      }
    }
    // A connector pair shares one label.
    for (size_t i = 0; i < n; ++i) {
      PlacedNode& p = nodes_[i];
      if (!isSplit(p.symbol) && p.symbol != Connector) continue;
      p.label = labelOf(static_cast<int>(i), 0).substr(0, 4);
      while (!p.label.empty() && p.label.back() == ' ') p.label.pop_back();
      usedLabels_.insert(folded(p.label));
    }
    for (size_t i = 0; i < n; ++i) {
      PlacedNode& p = nodes_[i];
      if (p.onward < 0) continue;
      const PlacedNode& from = nodes_[static_cast<size_t>(p.onward)];
      if (folded(from.label) != folded(p.label)) {
        warn(nodeName(static_cast<int>(i)) + ": takes the label " + from.label + " of the connector it continues");
        p.label = from.label;
      }
    }
    for (const TextEdge* e : flowEdges) addFlow(*e);
  }

  // A graph this program wrote says which symbol a shape stands for in each
  // cell: a start or an end terminal, which connector. kEmptySymbol: not said.
  SymbolCode describedKind(size_t n) const {
    if (!exactIds_) return kEmptySymbol;
    for (const TextNote& k : g_.kinds) {
      if (k.page != named_[n][0] || k.row != named_[n][1] || k.col != named_[n][2]) continue;
      for (SymbolCode s = TerminalStart; s <= SplitConnectorRight; ++s)
        if (kindName(s) == k.text) return s;
    }
    return kEmptySymbol;
  }

  bool hasEntry(SymbolCode s) const { return reaches(s, Top) || isSplit(s); }

  void addFlow(const TextEdge& e) {
    PlacedNode& from = nodes_[static_cast<size_t>(e.from)];
    PlacedNode& to = nodes_[static_cast<size_t>(e.to)];
    if (!hasEntry(to.symbol)) {
      warn(edgeName(e) + ": " + g_.nodes[static_cast<size_t>(e.to)].id + " takes no flow in; skipped");
      return;
    }
    const int index = static_cast<int>(flows_.size());
    Flow f{e.from, e.to, {}, e.where};
    bool lost = false;
    std::string label = toCp437(e.label, lost);
    if (isDecision(from.symbol)) {
      if (from.bottom >= 0 && from.side >= 0) {
        warn(edgeName(e) + ": a decision has two exits; skipped");
        return;
      }
      f.yes = isYes(label);
      if (from.bottom < 0) {
        from.bottom = index;
      } else {
        from.side = index;
        // Unless the graph names its cells, the exit labelled yes goes down.
        if (!exactIds_ && f.yes && !flows_[static_cast<size_t>(from.bottom)].yes) std::swap(from.bottom, from.side);
      }
      if (label.size() > 3) {
        warn(edgeName(e) + ": the exit text \"" + e.label + "\" is cut to \"" + label.substr(0, 3) + "\"");
        label = label.substr(0, 3);
      }
      f.label = label;
    } else {
      if (!reaches(from.symbol, Bottom)) {
        warn(edgeName(e) + ": " + g_.nodes[static_cast<size_t>(e.from)].id + " has no exit; skipped");
        return;
      }
      if (from.bottom >= 0) {
        warn(edgeName(e) + ": " + g_.nodes[static_cast<size_t>(e.from)].id +
             " has one exit, taken by an edge before; skipped");
        return;
      }
      from.bottom = index;
      if (!e.label.empty()) warn(edgeName(e) + ": the text \"" + e.label + "\" has no place in a chart; dropped");
    }
    ++to.inFlows;
    flows_.push_back(std::move(f));
  }

  static bool isYes(const std::string& label) {
    const std::string l = folded(label);
    return l == "YES" || l == "Y" || l == "TRUE" || l == "OK";
  }

  // A decision's exits in order: down first, then the side.
  std::vector<int> exitsOf(int n) const {
    std::vector<int> out;
    const PlacedNode& p = nodes_[static_cast<size_t>(n)];
    if (p.bottom >= 0) out.push_back(p.bottom);
    if (p.side >= 0) out.push_back(p.side);
    return out;
  }

  PageGrid& grid(int page) {
    while (pages_.size() < static_cast<size_t>(page)) pages_.emplace_back();
    return pages_[static_cast<size_t>(page - 1)];
  }

  // ---- Placement ----

  // Every node named pPrRcC, each in a cell of its own.
  bool namedCells() {
    std::set<std::tuple<int, int, int>> cells;
    for (const TextNode& t : g_.nodes) {
      int p = 0, r = 0, c = 0;
      if (std::sscanf(t.id.c_str(), "p%dr%dc%d", &p, &r, &c) != 3 || p < 1 || p > kMaxPages || !inGrid(r, c) ||
          !cells.insert({p, r, c}).second ||
          t.id != "p" + std::to_string(p) + "r" + std::to_string(r) + "c" + std::to_string(c))
        return false;
      named_.push_back({p, r, c});
    }
    return !g_.nodes.empty();
  }

  // Such nodes stay in their cells; their exits were ordered as listed,
  // which is how this program lists them.
  void placeExactly() {
    for (size_t i = 0; i < g_.nodes.size(); ++i) put(static_cast<int>(i), named_[i][0], named_[i][1], named_[i][2]);
    for (size_t i = 0; i < g_.nodes.size(); ++i) reservePorts(static_cast<int>(i));
  }

  void put(int n, int page, int row, int col) {
    PlacedNode& p = nodes_[static_cast<size_t>(n)];
    p.page = page;
    p.row = row;
    p.col = col;
    grid(page).node[at(row, col)] = n;
  }

  // The cells in front of the edges a node's flow uses are kept for it.
  void reservePorts(int n) {
    const PlacedNode& p = nodes_[static_cast<size_t>(n)];
    auto keep = [&](int side) {
      const int r = p.row + kRowStep[static_cast<size_t>(side)], c = p.col + kColStep[static_cast<size_t>(side)];
      if (!inGrid(r, c)) return;
      PageGrid& g = grid(p.page);
      if (g.node[at(r, c)] < 0) g.reserved[at(r, c)].push_back({n, side});
    };
    if (p.bottom >= 0) keep(Bottom);
    if (p.inFlows > 0 && !isSplit(p.symbol)) keep(Top);
    if (p.side >= 0 && isDecision(p.symbol)) keep(p.sideRight ? Right : Left);
  }

  bool reservedAgainst(const PageGrid& g, int row, int col, int n) const {
    for (const Reservation& r : g.reserved[at(row, col)]) {
      if (r.node == n) continue;
      // Directly below the node whose exit leads here, or directly above the one it leads to.
      const PlacedNode& o = nodes_[static_cast<size_t>(r.node)];
      if (r.side == Bottom && o.bottom >= 0 && flows_[static_cast<size_t>(o.bottom)].to == n) continue;
      if (r.side == Top && nodes_[static_cast<size_t>(n)].bottom >= 0 &&
          flows_[static_cast<size_t>(nodes_[static_cast<size_t>(n)].bottom)].to == r.node)
        continue;
      return true;
    }
    return false;
  }

  bool usesPort(int n, int side) const {
    const PlacedNode& p = nodes_[static_cast<size_t>(n)];
    if (side == Bottom) return p.bottom >= 0;
    if (side == Top) return p.inFlows > 0;
    if (isDecision(p.symbol)) return p.side >= 0 && (side == Right) == p.sideRight;
    return false;
  }

  bool flowsDirect(int from, int to) const {
    const int b = nodes_[static_cast<size_t>(from)].bottom;
    return b >= 0 && flows_[static_cast<size_t>(b)].to == to;
  }

  // The node the flow of m that leaves by side goes to, -1 for none.
  int flowVia(int m, int side) const {
    const PlacedNode& p = nodes_[static_cast<size_t>(m)];
    if (side == Bottom && p.bottom >= 0) return flows_[static_cast<size_t>(p.bottom)].to;
    if ((side == Left || side == Right) && isDecision(p.symbol) && p.side >= 0 && (side == Right) == p.sideRight)
      return flows_[static_cast<size_t>(p.side)].to;
    return -1;
  }

  // The edge of its cell at side is a port of node n's symbol.
  bool portOf(int n, int side) const {
    const PlacedNode& p = nodes_[static_cast<size_t>(n)];
    // A decision's side is the one chosen for it, whichever symbol it has yet.
    if (isDecision(p.symbol)) return side == Top || side == Bottom || (side == Right) == p.sideRight;
    return reaches(p.symbol, side);
  }

  // A free cell in front of a used port of n: kept for nobody else, or for
  // a node whose flow runs through it to or from n.
  bool gapFree(const PageGrid& g, int row, int col, int n, int side) const {
    for (const Reservation& r : g.reserved[at(row, col)]) {
      if (r.node == n) continue;
      // The exit of one facing the entry of the other, the flow running between them.
      if (side == Top && r.side != Top && flowVia(r.node, r.side) == n) continue;
      if (side != Top && r.side == Top && flowVia(n, side) == r.node) continue;
      return false;
    }
    return true;
  }

  // Node n may stand in the cell: free, kept for nobody else, and no edge of
  // a neighbour meets one of its own unless the flow runs between them.
  bool fits(int n, int page, int row, int col) {
    PageGrid& g = grid(page);
    if (g.node[at(row, col)] >= 0 || reservedAgainst(g, row, col, n)) return false;
    const PlacedNode& p = nodes_[static_cast<size_t>(n)];
    for (int side = Top; side <= Right; ++side) {
      const int r = row + kRowStep[static_cast<size_t>(side)], c = col + kColStep[static_cast<size_t>(side)];
      const bool mine = portOf(n, side);
      const bool used = mine && usesPort(n, side);
      if (!inGrid(r, c)) {
        if (used) return false;
        continue;
      }
      const int o = g.node[at(r, c)];
      if (o < 0) {
        if (used && !gapFree(g, r, c, n, side)) return false;
        continue;
      }
      const bool theirs = portOf(o, opposite(side));
      // Flows merge in a free cell before a symbol's entry, never at the symbol itself.
      if ((side == Top && p.inFlows > 1) || (side == Bottom && theirs && nodes_[static_cast<size_t>(o)].inFlows > 1))
        return false;
      if (mine && theirs) {
        if (side == Bottom && flowsDirect(n, o)) continue;
        if (side == Top && flowsDirect(o, n)) continue;
        return false;
      }
      if (used || (theirs && usesPort(o, opposite(side)))) return false;
    }
    return true;
  }

  // Where a node goes when its cell is not named: below the one before it
  // in its column, or on the side of its decision; in another column, or on
  // a new page, where that is full.
  void placeInFlow() {
    std::vector<bool> seen(nodes_.size(), false);
    std::vector<int> groupSize(g_.groups.size(), 0);
    std::vector<bool> groupStarted(g_.groups.size(), false);
    for (const TextNode& t : g_.nodes)
      if (t.group >= 0) ++groupSize[static_cast<size_t>(t.group)];
    struct Visit {
      int node, col, minRow, page;
    };
    std::vector<Visit> stack;
    std::vector<std::vector<int>> continuers(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].onward >= 0) continuers[static_cast<size_t>(nodes_[i].onward)].push_back(static_cast<int>(i));
    std::vector<bool> placed(nodes_.size(), false);
    auto place = [&](int n, int col, int minRow, int fromPage) {
      placed[static_cast<size_t>(n)] = true;
      const int group = g_.nodes[static_cast<size_t>(n)].group;
      if (group >= 0 && !groupStarted[static_cast<size_t>(group)]) {
        groupStarted[static_cast<size_t>(group)] = true;
        const int size = groupSize[static_cast<size_t>(group)];
        if (size <= 24 && freeCells(page_) < 2 * size + 4 && freeCells(page_) < kCells) ++page_;
      }
      placeOne(n, col, fromPage == page_ ? minRow : 1);
      const PlacedNode& p = nodes_[static_cast<size_t>(n)];
      if (p.annotation >= 0 && !placed[static_cast<size_t>(p.annotation)]) {
        placed[static_cast<size_t>(p.annotation)] = true;
        seen[static_cast<size_t>(p.annotation)] = true;
        if (p.col < kCols && grid(p.page).node[at(p.row, p.col + 1)] < 0 &&
            grid(p.page).reserved[at(p.row, p.col + 1)].empty())
          put(p.annotation, p.page, p.row, p.col + 1);
        else
          placeOne(p.annotation, p.col, p.row);
      }
    };
    auto below = [&](const PlacedNode& p, int to) { return p.row + 1 + (nodes_[static_cast<size_t>(to)].inFlows > 1); };
    auto visitFrom = [&](int root) {
      stack.push_back({root, 2, 1, 0});
      while (!stack.empty()) {
        const Visit v = stack.back();
        stack.pop_back();
        if (seen[static_cast<size_t>(v.node)]) continue;
        seen[static_cast<size_t>(v.node)] = true;
        if (!placed[static_cast<size_t>(v.node)]) place(v.node, v.col, v.minRow, v.page);
        const PlacedNode& p = nodes_[static_cast<size_t>(v.node)];
        // A decision's side goes beside it at once; what follows it is laid
        // out after the way down.
        if (p.side >= 0) {
          const int to = flows_[static_cast<size_t>(p.side)].to;
          if (!placed[static_cast<size_t>(to)]) place(to, p.sideRight ? p.col + 1 : p.col - 1, below(p, to), p.page);
          stack.push_back({to, 0, 0, 0});
        }
        const PlacedNode& q = nodes_[static_cast<size_t>(v.node)];
        if (q.bottom >= 0) {
          const int to = flows_[static_cast<size_t>(q.bottom)].to;
          stack.push_back({to, q.col, below(q, to), q.page});
        }
        // A connector pair of the input: the flow goes on from its partner.
        for (const int next : continuers[static_cast<size_t>(v.node)]) stack.push_back({next, q.col, 1, -1});
      }
    };
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].inFlows == 0 && nodes_[i].onward < 0 && nodes_[i].noteOf < 0 && !placed[i]) visitFrom(static_cast<int>(i));
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (!placed[i] && nodes_[i].noteOf < 0) visitFrom(static_cast<int>(i));
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (!placed[i]) visitFrom(static_cast<int>(i));
    if (pages_.empty()) grid(1);
  }

  int freeCells(int page) {
    const PageGrid& g = grid(page);
    int n = 0;
    for (size_t i = 0; i < kCells; ++i) n += g.node[i] < 0 && g.reserved[i].empty();
    return n;
  }

  void placeOne(int n, int col, int minRow) {
    PlacedNode& p = nodes_[static_cast<size_t>(n)];
    const bool note = p.annotation >= 0;
    col = std::clamp(col, 1, note ? kCols - 1 : kCols);
    if (isDecision(p.symbol)) p.sideRight = true;
    auto tryAt = [&](int page, int c, int from) {
      if (note && c == kCols) return false;
      // A page keeps room for the lines and connectors between its symbols.
      if (freeCells(page) < kRoomKept) return false;
      for (int r = std::max(from, 1); r <= kRows; ++r) {
        if (note && (grid(page).node[at(r, c + 1)] >= 0 || !grid(page).reserved[at(r, c + 1)].empty())) continue;
        if (isDecision(p.symbol) && p.side >= 0) {
          p.sideRight = !note && c < kCols;
          if (!fits(n, page, r, c)) {
            if (c == 1) continue;
            p.sideRight = false;
            if (!fits(n, page, r, c)) continue;
          }
        } else if (!fits(n, page, r, c)) {
          continue;
        }
        put(n, page, r, c);
        reservePorts(n);
        return true;
      }
      return false;
    };
    if (tryAt(page_, col, minRow)) return;
    const int start = p.inFlows > 0 ? 2 : 1;
    for (int c = col + 1; c <= kCols; ++c)
      if (tryAt(page_, c, start)) return;
    for (int c = col - 1; c >= 1; --c)
      if (tryAt(page_, c, start)) return;
    for (;;) {
      ++page_;
      for (int c = 0; c < kCols; ++c)
        if (tryAt(page_, (col - 1 + c) % kCols + 1, start)) return;
    }
  }

  // A decision's side exit goes towards the symbol it leads to.
  void chooseDecisionSides() {
    for (size_t i = 0; i < nodes_.size(); ++i) {
      PlacedNode& p = nodes_[i];
      if (!isDecision(p.symbol)) continue;
      p.symbol = p.sideRight ? DecisionRight : DecisionLeft;
      if (!exactIds_ || p.side < 0) continue;
      const PlacedNode& t = nodes_[static_cast<size_t>(flows_[static_cast<size_t>(p.side)].to)];
      const bool right = t.page == p.page && t.col != p.col ? t.col > p.col : p.col < kCols;
      if (right != p.sideRight) {
        p.sideRight = right;
        p.symbol = right ? DecisionRight : DecisionLeft;
        // The cell kept for the side exit moves with it.
        for (auto& list : grid(p.page).reserved)
          std::erase_if(list, [&](const Reservation& r) {
            return r.node == static_cast<int>(i) && (r.side == Left || r.side == Right);
          });
        reservePorts(static_cast<int>(i));
      }
    }
  }

  // ---- Routes ----

  bool usableFor(const PageGrid& g, int row, int col, int from, int exitSide, int to) const {
    if (g.node[at(row, col)] >= 0 || g.owner[at(row, col)] >= 0 || g.pieceAt(row, col)) return false;
    if (&g == blockedGrid_ && at(row, col) == blockedCell_) return false;
    for (const Reservation& r : g.reserved[at(row, col)]) {
      if (r.node == from && r.side == exitSide) continue;
      if (r.node == to && to >= 0 && r.side == Top) continue;
      return false;
    }
    return true;
  }

  // The shortest way from a node's exit to node `to` (-1: to any cell that
  // can take a split connector), through free cells, into its entry or into
  // a line that already leads there.
  std::optional<Route> findRoute(int page, int fromRow, int fromCol, int exitSide, int from, int to) {
    PageGrid& g = grid(page);
    constexpr int kInf = 1 << 20;
    std::array<std::array<int, 4>, kCells> cost;
    std::array<std::array<int, 4>, kCells> back;  // the side the step before moved by, or -1 at the start
    for (auto& c : cost) c.fill(kInf);
    using State = std::tuple<int, int, int, int>;  // cost, row, col, moving side
    std::priority_queue<State, std::vector<State>, std::greater<>> queue;
    const int r0 = fromRow + kRowStep[static_cast<size_t>(exitSide)], c0 = fromCol + kColStep[static_cast<size_t>(exitSide)];
    if (!inGrid(r0, c0)) return std::nullopt;
    cost[at(r0, c0)][static_cast<size_t>(exitSide)] = 0;
    back[at(r0, c0)][static_cast<size_t>(exitSide)] = -1;
    queue.push({0, r0, c0, exitSide});
    while (!queue.empty()) {
      const auto [d, r, c, move] = queue.top();
      queue.pop();
      if (d != cost[at(r, c)][static_cast<size_t>(move)]) continue;
      const int entry = opposite(move);
      std::optional<Route> end;
      const int here = g.node[at(r, c)];
      if (here >= 0) {
        if (here == to && entersBy(to, entry)) end = Route{{}, Route::End::Direct, r, c, entry};
        const PlacedNode& q = nodes_[static_cast<size_t>(here)];
        if (!end && to >= 0 && q.symbol == Connector && entry == Top && q.bottom >= 0 &&
            flows_[static_cast<size_t>(q.bottom)].to == to && flows_[static_cast<size_t>(q.bottom)].routed)
          end = Route{{}, Route::End::Merge, r, c, entry};
        if (!end) continue;
      } else if (to >= 0 && g.owner[at(r, c)] == to) {
        const SymbolCode s = g.piece[at(r, c)];
        const bool across = s == LineAcross && (entry == Top || entry == Bottom);
        const bool down = s == LineDown && (entry == Left || entry == Right);
        if (!across && !down) continue;
        end = Route{{}, Route::End::Merge, r, c, entry};
      } else if (!usableFor(g, r, c, from, exitSide, to)) {
        continue;
      } else if (to < 0 && entry != Bottom) {
        end = Route{{}, Route::End::Split, r, c, entry};
      }
      if (end) {
        // Back along the steps to the exit.
        int row = r, col = c, m = move;
        std::vector<Step> steps;
        std::set<size_t> cells;
        while (back[at(row, col)][static_cast<size_t>(m)] != -1) {
          const int prevMove = back[at(row, col)][static_cast<size_t>(m)];
          const int pr = row - kRowStep[static_cast<size_t>(m)], pc = col - kColStep[static_cast<size_t>(m)];
          steps.push_back({pr, pc, opposite(prevMove), m});
          if (!cells.insert(at(pr, pc)).second) return std::nullopt;
          row = pr;
          col = pc;
          m = prevMove;
        }
        std::reverse(steps.begin(), steps.end());
        end->steps = std::move(steps);
        return end;
      }
      for (int o = Top; o <= Right; ++o) {
        if (o == entry) continue;
        const int nr = r + kRowStep[static_cast<size_t>(o)], nc = c + kColStep[static_cast<size_t>(o)];
        if (!inGrid(nr, nc)) continue;
        const int nd = d + 2 + (o != move ? 1 : 0);
        int& best = cost[at(nr, nc)][static_cast<size_t>(o)];
        if (nd < best) {
          best = nd;
          back[at(nr, nc)][static_cast<size_t>(o)] = move;
          queue.push({nd, nr, nc, o});
        }
      }
    }
    return std::nullopt;
  }

  bool entersBy(int n, int side) const {
    const SymbolCode s = nodes_[static_cast<size_t>(n)].symbol;
    if (isSplit(s)) return side != Bottom;
    return side == Top && reaches(s, Top);
  }

  void commit(int page, const Route& route, int to) {
    PageGrid& g = grid(page);
    for (const Step& s : route.steps) {
      g.piece[at(s.row, s.col)] = pieceFor(s.in, s.out);
      g.owner[at(s.row, s.col)] = to;
    }
    if (route.end == Route::End::Merge) {
      SymbolCode& s = g.piece[at(route.row, route.col)];
      const int n = g.node[at(route.row, route.col)];
      if (n >= 0)
        nodes_[static_cast<size_t>(n)].symbol = ConnectorJoin;
      else if (s == LineDown)
        s = route.side == Left ? JoinFromLeft : JoinFromRight;
      else
        s = route.side == Top ? JoinFromAbove : JoinFromBelow;
    } else if (route.end == Route::End::Direct && to >= 0 && isSplit(nodes_[static_cast<size_t>(to)].symbol)) {
      nodes_[static_cast<size_t>(to)].symbol = splitFor(route.side);
    }
  }

  static SymbolCode splitFor(int entry) {
    return entry == Top ? SplitConnectorAbove : entry == Left ? SplitConnectorLeft : SplitConnectorRight;
  }

  int exitSideOf(const Flow& f, int index) const {
    const PlacedNode& p = nodes_[static_cast<size_t>(f.from)];
    if (p.side == index) return p.sideRight ? Right : Left;
    return Bottom;
  }

  bool routeFlow(int index) {
    Flow& f = flows_[static_cast<size_t>(index)];
    const PlacedNode& a = nodes_[static_cast<size_t>(f.from)];
    const PlacedNode& b = nodes_[static_cast<size_t>(f.to)];
    if (a.page != b.page) return false;
    const auto route = findRoute(a.page, a.row, a.col, exitSideOf(f, index), f.from, f.to);
    if (!route) return false;
    commit(a.page, *route, f.to);
    f.routed = true;
    return true;
  }

  void routeAll() {
    std::vector<int> order;
    for (size_t n = 0; n < nodes_.size(); ++n)
      for (const int e : exitsOf(static_cast<int>(n))) order.push_back(e);
    // Page by page, top to bottom: the routes of a chart read down.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
      const PlacedNode& a = nodes_[static_cast<size_t>(flows_[static_cast<size_t>(x)].from)];
      const PlacedNode& b = nodes_[static_cast<size_t>(flows_[static_cast<size_t>(y)].from)];
      return std::tie(a.page, a.row, a.col) < std::tie(b.page, b.row, b.col);
    });
    std::vector<int> left;
    for (const int e : order)
      if (!routeFlow(e)) left.push_back(e);
    std::vector<int> still;
    for (const int e : left)
      if (!routeFlow(e)) still.push_back(e);
    for (const int e : still) connectorPair(e);
  }

  std::string nextLabel() {
    for (;;) {
      int k = labelCounter_++;
      std::string s;
      do {
        s.insert(s.begin(), static_cast<char>('A' + k % 26));
        k = k / 26 - 1;
      } while (k >= 0);
      if (!usedLabels_.count(s)) {
        usedLabels_.insert(s);
        return s;
      }
    }
  }

  int addNode(SymbolCode symbol, int page, int row, int col, std::string label) {
    PlacedNode p;
    p.symbol = symbol;
    p.label = std::move(label);
    p.fromInput = false;
    nodes_.push_back(p);
    const int n = static_cast<int>(nodes_.size()) - 1;
    put(n, page, row, col);
    return n;
  }

  // The flow into a split connector next to the exit, and on from a
  // connector with the same label near the symbol it leads to.
  void connectorPair(int index) {
    const Flow f = flows_[static_cast<size_t>(index)];
    const PlacedNode a = nodes_[static_cast<size_t>(f.from)];
    const PlacedNode b = nodes_[static_cast<size_t>(f.to)];
    const auto into = findRoute(a.page, a.row, a.col, exitSideOf(f, index), f.from, -1);
    auto failed = [&] {
      warn(f.where + ": edge " + g_.nodes[static_cast<size_t>(f.from)].id + " --> " +
           g_.nodes[static_cast<size_t>(f.to)].id + ": no room on the page for its connectors; not drawn");
    };
    if (!into) return failed();
    auto intoConnector = [&](const std::string& label, int page) {
      const int split = addNode(splitFor(into->side), a.page, into->row, into->col, label);
      if (a.page != page) nodes_[static_cast<size_t>(split)].label += "\n" + std::to_string(page);
      commit(a.page, *into, split);
    };
    // A connector that already takes a flow on to the same symbol takes this one too.
    if (const auto known = onwardTo_.find(f.to); known != onwardTo_.end()) {
      intoConnector(known->second.first, known->second.second);
      flows_[static_cast<size_t>(index)].routed = true;
      return;
    }
    const PageGrid before = grid(a.page);
    const size_t nodeCount = nodes_.size();
    const std::string label = nextLabel();
    intoConnector(label, b.page);
    onwardTo_[f.to] = {label, b.page};
    // The onward connector: the free cell nearest the entry with a way in.
    PageGrid& g = grid(b.page);
    std::vector<std::pair<int, int>> cells;
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c)
        if (g.node[at(r, c)] < 0 && !g.pieceAt(r, c) && reservedOnlyFor(g, r, c, f.to)) cells.push_back({r, c});
    auto distance = [&](const std::pair<int, int>& p) {
      return std::abs(p.first - (b.row - 1)) * 2 + std::abs(p.second - b.col) * 3;
    };
    std::stable_sort(cells.begin(), cells.end(), [&](const auto& x, const auto& y) { return distance(x) < distance(y); });
    for (const auto& [r, c] : cells) {
      blockedGrid_ = &g;
      blockedCell_ = at(r, c);
      const auto route = findRoute(b.page, r, c, Bottom, -2, f.to);
      blockedGrid_ = nullptr;
      if (!route) continue;
      const int conn = addNode(Connector, b.page, r, c, label);
      nodes_[static_cast<size_t>(conn)].bottom = index;
      commit(b.page, *route, f.to);
      flows_[static_cast<size_t>(index)].routed = true;
      return;
    }
    // Else a connector join in a line that already leads there.
    int best = -1, bestDistance = 0;
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c)
        if (g.piece[at(r, c)] == LineDown && g.owner[at(r, c)] == f.to &&
            (best < 0 || distance({r, c}) < bestDistance)) {
          best = static_cast<int>(at(r, c));
          bestDistance = distance({r, c});
        }
    if (best >= 0) {
      const int r = best % kRows + 1, c = best / kRows + 1;
      g.piece[at(r, c)] = kEmptySymbol;
      const int join = addNode(ConnectorJoin, b.page, r, c, label);
      nodes_[static_cast<size_t>(join)].bottom = index;
      flows_[static_cast<size_t>(index)].routed = true;
      return;
    }
    grid(a.page) = before;
    nodes_.resize(nodeCount);
    onwardTo_.erase(f.to);
    if (!gatherAtEntry(f.to)) return failed();
    connectorPair(index);
  }

  // The last way in: every route into node t on its page is taken up and a
  // connector goes in front of its entry; the flows it carried come to it
  // by split connectors with its label, which their exits always have room
  // for once their lines are gone. False when the entry is not free.
  bool gatherAtEntry(int t) {
    const PlacedNode b = nodes_[static_cast<size_t>(t)];
    if (b.row == 1 || isSplit(b.symbol)) return false;
    PageGrid& g = grid(b.page);
    const size_t entry = at(b.row - 1, b.col);
    if (g.node[entry] >= 0 || (g.pieceAt(b.row - 1, b.col) && g.owner[entry] != t)) return false;
    std::vector<int> redo;
    for (size_t i = 0; i < flows_.size(); ++i) {
      const Flow& f = flows_[i];
      if (f.to == t && f.routed && nodes_[static_cast<size_t>(f.from)].page == b.page) redo.push_back(static_cast<int>(i));
    }
    for (size_t c = 0; c < kCells; ++c)
      if (g.owner[c] == t && g.node[c] < 0) {
        g.piece[c] = kEmptySymbol;
        g.owner[c] = -1;
      }
    for (PlacedNode& n : nodes_)
      if (n.symbol == ConnectorJoin && n.page == b.page && n.bottom >= 0 && flows_[static_cast<size_t>(n.bottom)].to == t)
        n.symbol = Connector;
    const std::string label = nextLabel();
    const int conn = addNode(Connector, b.page, b.row - 1, b.col, label);
    onwardTo_[t] = {label, b.page};
    nodes_[static_cast<size_t>(conn)].bottom = redo.empty() ? -1 : redo.front();
    for (const int i : redo) {
      flows_[static_cast<size_t>(i)].routed = false;
      connectorPair(i);
    }
    if (redo.empty()) return true;
    nodes_[static_cast<size_t>(conn)].bottom = redo.front();
    return true;
  }

  bool reservedOnlyFor(const PageGrid& g, int r, int c, int to) const {
    for (const Reservation& x : g.reserved[at(r, c)])
      if (!(x.node == to && x.side == Top)) return false;
    return true;
  }

  // ---- Cells ----

  void writeText(DocumentCell& cell, SymbolCode s, int field, const std::string& text) {
    const TextFieldTable& t = builtInTextFields();
    const int col = t.fieldCol[static_cast<size_t>(s)][static_cast<size_t>(field)];
    const int len = t.fieldLen[static_cast<size_t>(s)][static_cast<size_t>(field)];
    const std::string shown = text.substr(0, static_cast<size_t>(len));
    cell.line(field).put(col + (len - static_cast<int>(shown.size())) / 2, shown);
  }

  void writeCells() {
    out_.chart.pages.assign(std::max<size_t>(pages_.size(), 1), DocumentPage{});
    for (size_t p = 0; p < pages_.size(); ++p)
      for (size_t i = 0; i < kCells; ++i)
        if (pages_[p].piece[i] != kEmptySymbol) out_.chart.pages[p].cells[i].symbol = pages_[p].piece[i];
    const TextFieldTable& t = builtInTextFields();
    for (size_t i = 0; i < nodes_.size(); ++i) {
      const PlacedNode& p = nodes_[i];
      if (p.page == 0) continue;
      DocumentCell& cell = out_.chart.page(p.page).cell(p.row, p.col);
      cell.symbol = p.symbol;
      const int fields = fieldCount(t, p.symbol);
      if (!p.label.empty() || !p.fromInput) {
        // A connector: its label, and the page of its partner below it.
        const size_t cut = p.label.find('\n');
        writeText(cell, p.symbol, 1, p.label.substr(0, cut));
        if (cut != std::string::npos && fields >= 2) writeText(cell, p.symbol, 2, p.label.substr(cut + 1));
        if (p.fromInput && isSplit(p.symbol) && fields >= 2) writeText(cell, p.symbol, 2, labelOf(static_cast<int>(i), 1));
        continue;
      }
      const int shown = isDecision(p.symbol) ? 4 : fields;
      std::vector<int> lens;
      for (int j = 1; j <= shown; ++j) lens.push_back(t.fieldLen[static_cast<size_t>(p.symbol)][static_cast<size_t>(j)]);
      std::vector<std::string> lines;
      bool lost = false;
      for (const std::string& l : g_.nodes[i].lines) lines.push_back(toCp437(l, lost));
      if (lost) warn(nodeName(static_cast<int>(i)) + ": characters code page 437 lacks are shown as ?");
      const auto [texts, whole] = fitFields(lines, lens);
      if (!whole) {
        std::string kept;
        for (const std::string& s : texts)
          if (!s.empty()) kept += (kept.empty() ? "" : " ") + s;
        warn(nodeName(static_cast<int>(i)) + ": the label does not fit; kept \"" + kept + "\"");
      }
      for (int j = 1; j <= shown; ++j) writeText(cell, p.symbol, j, texts[static_cast<size_t>(j - 1)]);
      if (isDecision(p.symbol)) {
        if (p.bottom >= 0) writeText(cell, p.symbol, 5, flows_[static_cast<size_t>(p.bottom)].label);
        if (p.side >= 0) writeText(cell, p.symbol, 6, flows_[static_cast<size_t>(p.side)].label);
      }
    }
  }

  // Free texts where a chart this program described had them, in cells
  // nothing else took.
  void writeFreeTexts() {
    const TextFieldTable& t = builtInTextFields();
    std::vector<int> lens;
    for (int j = 1; j <= fieldCount(t, FreeText); ++j) lens.push_back(t.fieldLen[FreeText][static_cast<size_t>(j)]);
    for (const TextNote& note : g_.freeTexts) {
      if (note.page < 1 || note.page > out_.chart.pageCount() || !inGrid(note.row, note.col)) continue;
      DocumentCell& cell = out_.chart.page(note.page).cell(note.row, note.col);
      if (cell.symbol != kEmptySymbol) continue;
      bool lost = false;
      const auto [texts, whole] = fitFields({toCp437(note.text, lost)}, lens);
      cell.symbol = FreeText;
      for (size_t j = 0; j < texts.size(); ++j) writeText(cell, FreeText, static_cast<int>(j) + 1, texts[j]);
    }
  }

  const TextGraph& g_;
  GridLayout out_;
  std::vector<PlacedNode> nodes_;
  std::vector<Flow> flows_;
  std::vector<PageGrid> pages_;
  std::set<std::string> usedLabels_;
  // The label and page of the connector the layout made for a symbol.
  std::map<int, std::pair<std::string, int>> onwardTo_;
  int labelCounter_ = 0;
  int page_ = 1;
  bool exactIds_ = false;
  std::vector<std::array<int, 3>> named_;
  // A cell a route may not use: where the connector it starts from will stand.
  const PageGrid* blockedGrid_ = nullptr;
  size_t blockedCell_ = 0;
};

}  // namespace

GridLayout layOutGraph(const TextGraph& graph) { return Layout(graph).run(); }

}  // namespace kestra
