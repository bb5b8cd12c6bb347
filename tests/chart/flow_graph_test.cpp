// The flow graph read off the grid: nodes, edges in the direction of the
// flow, exit labels, connectors and the warnings about loose pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/flow_graph.h"
#include "frontends/headless/chart_render.h"
#include "symbols/catalogue.h"

namespace kestra {
namespace {

struct Placed {
  int page, row, col;
  SymbolCode code;
  std::vector<std::string> lines = {};  // text lines 1.., after the "X"
};

// Placed pages count from page 1 of the chart given to the graph.
ChartDocument chartOf(const std::vector<Placed>& cells) {
  // The chart has at least one page and reaches up to the highest page placed; pages and cells
  // that are not named stay blank.
  int pages = 1;
  for (const Placed& c : cells) pages = std::max(pages, c.page);
  ChartDocument out;
  out.pages.resize(static_cast<size_t>(pages));
  for (const Placed& c : cells) {
    DocumentCell& cell = out.page(c.page).cell(c.row, c.col);
    cell.symbol = c.code;
    for (size_t j = 0; j < c.lines.size(); ++j) cell.line(static_cast<int>(j) + 1) = TextLine::of("X" + c.lines[j]);
  }
  return out;
}

// "from -> to" or "from -> to [label]", dotted for notes, dashed for connectors.
std::vector<std::string> edgeList(const FlowGraph& g) {
  // The order of the graph is kept and not sorted, so the tests below pin the order of the edges
  // as well as the edges themselves.
  std::vector<std::string> out;
  for (const FlowEdge& e : g.edges) {
    std::string s = g.nodes[static_cast<size_t>(e.from)].id;
    s += e.kind == FlowEdge::Kind::Note ? " .. " : e.kind == FlowEdge::Kind::Connector ? " => " : " -> ";
    s += g.nodes[static_cast<size_t>(e.to)].id;
    if (!e.label.empty()) s += " [" + e.label + "]";
    out.push_back(s);
  }
  return out;
}

// Warnings as the user reads them, with page, row and column in front of the text, again in the
// graph's own order.
std::vector<std::string> warningList(const FlowGraph& g) {
  std::vector<std::string> out;
  for (const FlowWarning& w : g.warnings) out.push_back(describe(w));
  return out;
}

// The pages placed, numbered from firstPage on: a chart whose earlier pages are empty.
FlowGraph graphOf(std::vector<Placed> cells, int firstPage = 1) {
  // With firstPage 3 a symbol placed on page 1 moves to page 3, and its id becomes p3r1c1.
  for (Placed& c : cells) c.page += firstPage - 1;
  ChartDocument chart = chartOf(cells);
  // Without any cell chartOf gives a single page, so the chart is lengthened until firstPage
  // exists.
  if (chart.pageCount() < firstPage) chart.pages.resize(static_cast<size_t>(firstPage));
  // With 0 as the last argument the graph does not stop at firstPage: pages 1 and 2 placed from
  // page 4 on give nodes on both p4 and p5.
  return buildFlowGraph(chart, firstPage, 0);
}

using Edges = std::vector<std::string>;

TEST(FlowGraph, TheExampleChartsGiveTheirFlow) {
  // Flow edges come first, page by page and in reading order of the symbol they leave. A
  // decision's bottom exit precedes its side exit whatever the labels say, as in "order", where
  // YES goes down at p1r4c2 and NO goes down at p2r5c2. Connector pairs follow after the last
  // page, and notes come at the end.
  const struct {
    const char* chart;
    Edges edges;
  } cases[] = {
      {"order",
       {"p1r1c2 -> p1r2c2", "p1r2c2 -> p1r3c2", "p1r3c2 -> p1r4c2", "p1r4c2 -> p1r8c2 [YES]",
        "p1r4c2 -> p1r5c3 [NO]", "p1r5c3 -> p1r6c3", "p1r6c3 -> p1r8c2", "p1r8c2 -> p1r9c2", "p2r1c2 -> p2r2c2",
        "p2r2c2 -> p2r3c2", "p2r3c2 -> p2r4c2", "p2r4c2 -> p2r5c2", "p2r5c2 -> p2r8c2 [NO]", "p2r5c2 -> p2r6c1 [YES]",
        "p2r6c1 -> p2r8c2", "p2r8c2 -> p2r9c2", "p3r1c2 -> p3r3c2", "p3r3c2 -> p3r4c2 [YES]", "p3r3c2 -> p3r4c3 [NO]",
        "p3r4c2 -> p3r5c2", "p3r4c3 -> p3r3c2", "p3r5c2 -> p3r6c2", "p1r9c2 => p2r1c2", "p2r9c2 => p3r1c2",
        "p1r9c2 .. p1r9c3"}},
      {"morning",
       {"p1r1c2 -> p1r2c2", "p1r2c2 -> p1r5c2 [NO]", "p1r2c2 -> p1r3c3 [YES]", "p1r3c3 -> p1r5c2", "p1r5c2 -> p1r6c2",
        "p1r6c2 -> p1r9c2 [NO]", "p1r6c2 -> p1r7c1 [YES]", "p1r7c1 -> p1r9c2", "p1r9c2 -> p1r10c2", "p1r10c2 -> p1r11c2",
        "p1r9c2 .. p1r9c3"}},
      {"search",
       {"p1r1c2 -> p1r2c2", "p1r2c2 -> p1r3c2", "p1r3c2 -> p1r5c2", "p1r5c2 -> p1r6c2 [NO]", "p1r5c2 -> p1r6c1 [YES]",
        "p1r6c2 -> p1r7c2", "p1r7c2 -> p1r8c2 [NO]", "p1r7c2 -> p1r8c1 [YES]", "p1r8c2 -> p1r9c2 [NO]",
        "p1r8c2 -> p1r9c3 [YES]", "p1r9c2 -> p1r5c2", "p1r9c3 -> p1r5c2", "p1r6c2 .. p1r6c3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chart);
    const std::string path = std::string(KESTRA_SOURCE_DIR) + "/examples/" + c.chart + ".kes";
    const FlowGraph g = buildFlowGraph(openChartDocument(path));
    EXPECT_EQ(edgeList(g), c.edges);
    // The examples are complete charts, so a single loose end reported here means that the tracing
    // or the example changed.
    EXPECT_EQ(warningList(g), std::vector<std::string>{});
  }
}

TEST(FlowGraph, NodesCarryIdsTextLinesOrTheirSymbolName) {
  // Leading spaces and blank text lines are dropped from a node's lines. The Process without text
  // takes its symbol's name instead, so a node always has something to show here. Starting at page
  // 3 checks that ids carry the chart's page number and not the position in the graph.
  const FlowGraph g = graphOf({
      {1, 1, 1, TerminalStart, {"       START"}},
      {1, 2, 1, Process},
      {1, 3, 1, DecisionRight, {"", "", "           ok?"}},
      {1, 4, 1, TerminalEnd, {"       END"}},
  }, 3);
  ASSERT_EQ(g.nodes.size(), 4u);
  EXPECT_EQ(g.nodes[0].id, "p3r1c1");
  EXPECT_EQ(g.nodes[0].lines, std::vector<std::string>{"START"});
  EXPECT_EQ(g.nodes[1].lines, std::vector<std::string>{"Process"});
  EXPECT_EQ(g.nodes[2].lines, std::vector<std::string>{"ok?"});
  EXPECT_EQ(g.nodes[3].id, "p3r4c1");
}

// Text for a decision's fields: 1-4 inside, 5 the bottom exit, 6 the side exit.
std::vector<std::string> decision(const std::string& bottom, const std::string& side, bool left) {
  // The first four entries must be there even when blank, since chartOf numbers lines by position
  // and the two labels have to land on fields 5 and 6. The flag left has to agree with the symbol
  // placed: true for DecisionLeft, false for DecisionRight.
  std::vector<std::string> lines = {"", "            test", "", ""};
  lines.push_back(std::string(16, ' ') + bottom);                                   // field 5 at column 18
  lines.push_back(left ? side : std::string(27, ' ') + side);                       // field 6 at column 2 or 29
  return lines;
}

TEST(FlowGraph, EdgesFollowLinesCornersAndJoins) {
  // A corner is named after the two edges it links. In the first case the flow leaves (1,1),
  // passes (2,1), turns right at (3,1), crosses (3,2) and turns down at (3,3) into (4,3). In the
  // loop the same pieces are walked the other way: from (3,2) down to row 4, right, then up
  // through the LineDown at (3,3) and back in at the join (2,2). The connector join is passed by
  // the flow from above and is also a node of its own, the place where flow labelled Z enters, so
  // two edges reach (3,1).
  const struct {
    const char* name;
    std::vector<Placed> cells;
    Edges edges;
  } cases[] = {
      {"a line down and a corner across",
       {{1, 1, 1, Process}, {1, 2, 1, LineDown}, {1, 3, 1, CornerTopRight}, {1, 3, 2, LineAcross},
        {1, 3, 3, CornerBottomLeft}, {1, 4, 3, Process}},
       {"p1r1c1 -> p1r4c3"}},
      {"decision exits carry their labels",
       {{1, 1, 2, DecisionLeft, decision("YES", "NO", true)}, {1, 1, 1, CornerBottomRight}, {1, 2, 1, Process},
        {1, 2, 2, Process}},
       {"p1r1c2 -> p1r2c2 [YES]", "p1r1c2 -> p1r2c1 [NO]"}},
      {"a branch merges from the left into the line down",
       {{1, 1, 1, Process}, {1, 2, 1, CornerTopRight}, {1, 1, 2, Process}, {1, 2, 2, JoinFromLeft},
        {1, 3, 2, Process}},
       {"p1r1c1 -> p1r3c2", "p1r1c2 -> p1r3c2"}},
      {"the loop back of a binary search",
       {{1, 1, 2, Process}, {1, 2, 2, JoinFromRight}, {1, 3, 2, Process}, {1, 4, 2, CornerTopRight},
        {1, 4, 3, CornerTopLeft}, {1, 3, 3, LineDown}, {1, 2, 3, CornerBottomLeft}},
       {"p1r1c2 -> p1r3c2", "p1r3c2 -> p1r3c2"}},
      {"a connector join takes a labelled flow into the line",
       {{1, 1, 1, Process}, {1, 2, 1, ConnectorJoin, {"     Z"}}, {1, 3, 1, Process}, {1, 4, 1, SplitConnectorAbove, {"              Z"}}},
       {"p1r1c1 -> p1r3c1", "p1r2c1 -> p1r3c1", "p1r3c1 -> p1r4c1", "p1r4c1 => p1r2c1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Just the edges are compared here; open top edges of the first symbols may give warnings,
    // which the tests below look at.
    EXPECT_EQ(edgeList(graphOf(c.cells)), c.edges);
  }
}

TEST(FlowGraph, AJoinFromBelowTellsWhichWayTheLineRuns) {
  // (1,3) comes down into the corner at (2,3) and runs left along row 2 to
  // the corner at (2,1), which leads down into the end at (3,1). The start
  // at (3,3) leaves at its bottom, turns left at (4,3) and up at (4,2)
  // through (3,2) into the join from below at (2,2): it merges into the
  // line running left.
  const FlowGraph g = graphOf({
      {1, 1, 3, Process}, {1, 2, 3, CornerTopLeft}, {1, 2, 2, JoinFromBelow}, {1, 2, 1, CornerBottomRight},
      {1, 3, 1, TerminalEnd}, {1, 4, 2, CornerTopRight}, {1, 3, 2, LineDown}, {1, 4, 3, CornerTopLeft},
      {1, 3, 3, TerminalStart},
  });
  EXPECT_EQ(edgeList(g), (Edges{"p1r1c3 -> p1r3c1", "p1r3c3 -> p1r3c1"}));
  // The Process in row 1 has a top edge with nothing above it. The start and the ends of the
  // joined lines leave no loose edge, so this is the single warning.
  EXPECT_EQ(warningList(g), std::vector<std::string>{"page 1, row 1, column 3: the line at the top edge leads nowhere"});
}

TEST(FlowGraph, LoosePiecesAreWarningsNamingTheirCell) {
  // An exit that leads nowhere yields a warning and no edge, while sound parts of the same chart
  // still give theirs. In the head-on case both starts run down to row 3 and meet there; each path
  // ends at the other start's bottom, so there is no edge and one warning for each symbol. The
  // annotation in column 3 looks at its left neighbour in column 2, which is empty. A connector
  // that flow enters and one that flow leaves get different wording when no partner carries the
  // same label.
  const struct {
    const char* name;
    std::vector<Placed> cells;
    Edges edges;
    std::vector<std::string> warnings;
  } cases[] = {
      {"an exit into an empty cell", {{1, 1, 1, TerminalStart}, {1, 5, 4, TerminalEnd}, {1, 4, 4, Process}},
       {"p1r4c4 -> p1r5c4"},
       {"page 1, row 1, column 1: the line at the bottom edge leads nowhere",
        "page 1, row 4, column 4: the line at the top edge leads nowhere"}},
      {"a side exit off the page", {{1, 3, 1, DecisionLeft}, {1, 4, 1, TerminalEnd}}, {"p1r3c1 -> p1r4c1"},
       {"page 1, row 3, column 1: the line at the top edge leads nowhere",
        "page 1, row 3, column 1: the line at the left edge leads nowhere"}},
      {"two exits meet head on", {{1, 1, 1, TerminalStart}, {1, 2, 1, LineDown}, {1, 3, 1, CornerTopRight},
                                  {1, 3, 2, CornerTopLeft}, {1, 2, 2, LineDown}, {1, 1, 2, TerminalStart}},
       {},
       {"page 1, row 1, column 1: flow arrives at an exit of this symbol",
        "page 1, row 1, column 2: flow arrives at an exit of this symbol"}},
      {"a line that carries nothing", {{1, 6, 2, LineAcross}}, {},
       {"page 1, row 6, column 2: the line at the left edge leads nowhere",
        "page 1, row 6, column 2: the line at the right edge leads nowhere",
        "page 1, row 6, column 2: no flow runs through this line"}},
      {"a connector without a partner", {{1, 1, 1, Process}, {1, 2, 1, SplitConnectorAbove, {"              Q"}}, {1, 5, 1, Connector, {"              R"}}, {1, 6, 1, TerminalEnd}},
       {"p1r1c1 -> p1r2c1", "p1r5c1 -> p1r6c1"},
       {"page 1, row 1, column 1: the line at the top edge leads nowhere",
        "page 1, row 2, column 1: no connector labelled Q takes the flow on",
        "page 1, row 5, column 1: no connector labelled R leads here"}},
      {"an annotation beside nothing", {{1, 2, 3, Annotation, {"    note"}}}, {},
       {"page 1, row 2, column 3: the annotation has no symbol on its left"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FlowGraph g = graphOf(c.cells);
    EXPECT_EQ(edgeList(g), c.edges);
    EXPECT_EQ(warningList(g), c.warnings);
  }
}

TEST(FlowGraph, ConnectorsJoinAcrossPagesWhateverTheLetterCase) {
  // The labels "ab" and "AB" match although their case differs, and the node keeps the letters as
  // written. The first connector names page 2 while its partner is on p5, the second page of a
  // graph that starts at page 4, and this counts as agreement.
  const FlowGraph g = graphOf({
      {1, 1, 1, TerminalStart}, {1, 2, 1, SplitConnectorAbove, {"              ab", "               2"}},
      {2, 1, 1, Connector, {"              AB"}}, {2, 2, 1, TerminalEnd},
  }, 4);
  EXPECT_EQ(edgeList(g), (Edges{"p4r1c1 -> p4r2c1", "p5r1c1 -> p5r2c1", "p4r2c1 => p5r1c1"}));
  EXPECT_EQ(g.nodes[1].lines, (std::vector<std::string>{"ab", "2"}));
  EXPECT_TRUE(g.multiPage);
  EXPECT_EQ(warningList(g), std::vector<std::string>{});
}

TEST(FlowGraph, AConnectorNamingAnotherPageThanItsPartnersIsWarnedAbout) {
  // The label alone decides the pairing: C is found on page 3, so the edge is made even though the
  // connector names page 2. The wrong page number then costs a warning and not the edge. Page 2
  // holds a complete flow without connectors, so it adds an edge but no possible partner.
  const FlowGraph g = graphOf({
      {1, 1, 1, TerminalStart}, {1, 2, 1, SplitConnectorAbove, {"              C", "               2"}},
      {2, 1, 1, TerminalStart}, {2, 2, 1, TerminalEnd},
      {3, 1, 1, Connector, {"              C"}}, {3, 2, 1, TerminalEnd},
  });
  EXPECT_EQ(edgeList(g), (Edges{"p1r1c1 -> p1r2c1", "p2r1c1 -> p2r2c1", "p3r1c1 -> p3r2c1", "p1r2c1 => p3r1c1"}));
  EXPECT_EQ(warningList(g),
            std::vector<std::string>{"page 1, row 2, column 1: the connector names page 2, but the connector labelled C is on page 3"});
}

}  // namespace
}  // namespace kestra
