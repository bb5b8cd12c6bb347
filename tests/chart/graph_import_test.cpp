// Mermaid read into a graph and laid out on the grid: what is read, and that
// the chart's own flow graph gives the graph back with no warning the layout
// made, for a table of graphs and for random flowcharts; a graph this
// program wrote comes back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "chart/chart_file.h"
#include "chart/flow_graph.h"
#include "chart/grid_layout.h"
#include "chart/mermaid_reader.h"
#include "chart/outline.h"
#include "export/graph_text.h"
#include "support/replay_support.h"
#include "symbols/catalogue.h"

namespace kestra {
namespace {

// The separator is put in once some text has been gathered, so blank entries at the front add
// nothing: "", "ok" gives "ok".
std::string joined(const std::vector<std::string>& lines, const char* by = " ") {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : by) + l;
  return out;
}

// True if part occurs anywhere inside one of the entries. An empty list gives false, even for an
// empty part.
bool contains(const std::vector<std::string>& list, const std::string& part) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

// ---- What the reader reads ----

std::string nodeList(const TextGraph& g) {
  // Every node ends with a space, so the expected texts in the table end with one too. Nodes keep
  // the graph's order, which shows where each was first met.
  std::string out;
  for (const TextNode& n : g.nodes) out += n.id + ":" + std::to_string(static_cast<int>(n.shape)) + ":" + joined(n.lines, "|") + " ";
  return out;
}

std::string edgeList(const TextGraph& g) {
  std::string out;
  for (const TextEdge& e : g.edges) {
    // The link is rebuilt from the two flags dashed and arrow. A thick link such as ==> is neither
    // dashed nor without arrow and so appears as -->.
    out += g.nodes[static_cast<size_t>(e.from)].id + (e.dashed ? (e.arrow ? "-.->" : "-.-") : e.arrow ? "-->" : "---") +
           g.nodes[static_cast<size_t>(e.to)].id;
    if (!e.label.empty()) out += "[" + e.label + "]";
    out += " ";
  }
  return out;
}

// An empty warning is a demand of its own: the reader must then give no warning at all. Otherwise
// the text must occur in at least one of the warnings.
struct ReadCase {
  const char* text;
  const char* nodes;  // id:shape:line|line ..., shapes as NodeShape numbers
  const char* edges;
  const char* warning = "";
};

TEST(MermaidReader, ReadsShapesLabelsAndLinks) {
  // A node that is named without a label gets its id as text and shape 0. The line a & b --> c & d
  // stands for every pairing, so it gives four edges. Unknown shapes and statements cost a warning
  // and the rest is still read, with lines counted from the start of the text, header included. A
  // line that breaks off is dropped whole: in the last case neither a nor b is kept although a -->
  // b came before the fault, and d is the one node left.
  const ReadCase cases[] = {
      {"flowchart TD\n a[A] --> b(B) --> c([C])\n", "a:0:A b:0:B c:9:C ", "a-->b b-->c "},
      {"graph LR\n a[[S]] --- b[(D)]\n", "a:3:S b:0:D ", "a---b ", "cylinder of node b"},
      {"flowchart\n h{{H}} -.-> d{D} ==> p[/P/] -.- q[\\Q\\]\n", "h:1:H d:4:D p:5:P q:5:Q ", "h-.->d d-->p p-.-q "},
      {"flowchart TD\n c((C)) --> cc(((CC)))\n", "c:10:C cc:10:CC ", "c-->cc "},
      {"flowchart TD\n a@{ shape: doc, label: \"Doc\" } --> b@{ shape: sl-rect }\n  c@{shape: curv-trap}\n"
       "  d@{ shape: div-rect, label: \"X<br>Y\" } & e@{ shape: brace }",
       "a:8:Doc b:6:b c:7:c d:2:X|Y e:11:e ", "a-->b "},
      {"flowchart TD\n a[\"Say #quot;hi#quot; &amp; #35;1 #lt;b#gt;\"]", "a:0:Say \"hi\" & #1 <b> ", ""},
      {"flowchart TD\n a[\"`**Bold**\nnext`\"] --> b[\"one<br/>two <BR> three\"]", "a:0:Bold|next b:0:one|two|three ",
       "a-->b "},
      {"flowchart TD\n a -- yes --> b\n a -->|no| c\n a -. maybe .-> d\n a == sure ==> e\n a ---|\"x\"| f",
       "a:0:a b:0:b c:0:c d:0:d e:0:e f:0:f ", "a-->b[yes] a-->c[no] a-.->d[maybe] a-->e[sure] a---f[x] "},
      {"flowchart TD\n a & b --> c & d", "a:0:a b:0:b c:0:c d:0:d ", "a-->c a-->d b-->c b-->d "},
      {"flowchart TD\n %% a comment\n a --> b %% trailing\n b --> c; c --> a", "a:0:a b:0:b c:0:c ",
       "a-->b b-->c c-->a "},
      {"flowchart TD\n subgraph one [First]\n a --> b\n end\n b --> c", "a:0:a b:0:b c:0:c ", "a-->b b-->c "},
      {"flowchart TD\n a --> b\n classDef x fill:#f00\n class a x", "a:0:a b:0:b ", "a-->b ", "line 3: classDef skipped"},
      {"flowchart TD\n a@{ shape: cyl } --> b:::hot", "a:0:a b:0:b ", "a-->b ", "shape cyl of node a"},
      {"flowchart TD\n a[\"<b>bold</b>\"]", "a:0:bold ", "", "HTML in the label of node a"},
      {"flowchart TD\n a --> b\n click a callback", "a:0:a b:0:b ", "a-->b ", "line 3: click skipped"},
      {"flowchart TD\n a --> b\n this is -- not ok", "a:0:a b:0:b ", "a-->b ", "line 3: not understood"},
      {"---\ntitle: T\n---\nflowchart TD\n a --> b", "a:0:a b:0:b ", "a-->b ", "front matter skipped"},
      {"flowchart TD\n a --> b --> c[unclosed\n d", "d:0:d ", "", "line 2: not understood"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TextGraph g = readMermaid(c.text);
    EXPECT_EQ(nodeList(g), c.nodes);
    EXPECT_EQ(edgeList(g), c.edges);
    if (*c.warning) {
      EXPECT_TRUE(contains(g.warnings, c.warning)) << joined(g.warnings, "\n");
    } else {
      EXPECT_TRUE(g.warnings.empty()) << joined(g.warnings, "\n");
    }
  }
}

TEST(MermaidReader, TextThatIsNoFlowchartIsAnErrorNamingTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "line 1: the text is empty"},
      {"\n\n%% only a comment\n", "line 4: the text is empty"},
      {"sequenceDiagram\n A->>B: hi", "line 1: not a Mermaid flowchart (it starts with \"sequenceDiagram\""},
      {"\n\npie title Pets", "line 3: not a Mermaid flowchart (it starts with \"pie title Pets\""},
      {"---\ntitle: x\n", "line 1: the front matter that starts here does not end"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      readMermaid(text);
      ADD_FAILURE() << "read as a flowchart";
    } catch (const GraphTextError& e) {
      EXPECT_NE(e.message.find(message), std::string::npos) << e.message;
    }
  }
}

// ---- The layout gives the graph back ----

// The symbol shapes as the reader names them.
NodeShape shapeOfSymbol(SymbolCode s) {
  // Several symbols share a shape: both decisions are diamonds and both terminals stadiums,
  // because a graph's text does not say on which side an exit leaves or whether a terminal opens
  // or closes the flow.
  switch (s) {
    case Process: return NodeShape::Rectangle;
    case Preparation: return NodeShape::Hexagon;
    case StripedProcess: return NodeShape::DividedRectangle;
    case PredefinedProcess: return NodeShape::Subroutine;
    case DecisionLeft:
    case DecisionRight: return NodeShape::Diamond;
    case InputOutput: return NodeShape::Parallelogram;
    case ManualInput: return NodeShape::SlopedRectangle;
    case Display: return NodeShape::CurvedTrapezoid;
    case Document: return NodeShape::Document;
    case TerminalStart:
    case TerminalEnd: return NodeShape::Stadium;
    case Annotation: return NodeShape::Brace;
    // Connectors come here, but so does every code not named above, so a circle does not prove
    // that the symbol is a connector.
    default: return NodeShape::Circle;
  }
}

// What compare found. An empty problems list means the graph came back; layoutConnectors counts
// nodes of the chart that belong to no node of the input.
struct Comparison {
  std::vector<std::string> problems;
  int pages = 0;
  int layoutConnectors = 0;
};

// The chart's flow graph against the graph it was laid out from: every node
// with its shape and words, every flow edge (through the layout's connector
// pairs) with a decision's exit label, and no warning but the open stub of
// a node that starts or ends a flow.
Comparison compare(const TextGraph& in, const GridLayout& laid) {
  Comparison c;
  c.pages = laid.chart.pageCount();
  const FlowGraph out = buildFlowGraph(laid.chart);
  // Ids such as p1r1c2 link the two graphs. The layout gives in cells[i] the id of the cell that
  // holds input node i, and this map turns that id into an index of the chart's graph.
  std::map<std::string, int> outIndex;
  for (size_t i = 0; i < out.nodes.size(); ++i) outIndex[out.nodes[i].id] = static_cast<int>(i);
  std::map<int, int> inOf;  // out node -> in node
  for (size_t i = 0; i < in.nodes.size(); ++i) {
    const auto it = outIndex.find(laid.cells[i]);
    if (it == outIndex.end()) {
      // A missing node is noted and the comparison goes on, so one failure lists everything that
      // differs.
      c.problems.push_back("node " + in.nodes[i].id + " is not in the chart");
      continue;
    }
    inOf[it->second] = static_cast<int>(i);
    const FlowNode& n = out.nodes[static_cast<size_t>(it->second)];
    const bool circle = in.nodes[i].shape == NodeShape::Circle;  // drawn as a terminal where it has no partner
    if (shapeOfSymbol(n.symbol) != in.nodes[i].shape && !circle)
      c.problems.push_back("node " + in.nodes[i].id + " has the wrong symbol " + std::string(symbolName(n.symbol)));
    std::string words = joined(n.lines);
    // A node without text shows its symbol's name in the chart's graph, and that name must not
    // count as a wrong label.
    if (in.nodes[i].lines.empty()) words.clear();
    // The lines are joined with spaces before they are compared, because the layout may break a
    // label at other places than the input did. A label that the layout warned about may differ,
    // and a circle's words are not compared.
    if (words != joined(in.nodes[i].lines) && !circle && !contains(laid.warnings, "node " + in.nodes[i].id + ": the label"))
      c.problems.push_back("node " + in.nodes[i].id + " reads \"" + words + "\"");
  }
  // The nodes left over are those the layout added by itself to carry a flow from one place to
  // another.
  c.layoutConnectors = static_cast<int>(out.nodes.size() - inOf.size());
  // Edges, with the layout's connector pairs followed through.
  std::map<int, std::vector<int>> pairs;
  for (const FlowEdge& e : out.edges)
    if (e.kind == FlowEdge::Kind::Connector) pairs[e.from].push_back(e.to);
  // One target is kept per node, and a later edge replaces an earlier one. That is enough for
  // connectors, the only nodes looked up here; a decision with two exits would lose one.
  std::map<int, int> onFrom;
  for (const FlowEdge& e : out.edges)
    if (e.kind == FlowEdge::Kind::Flow) onFrom[e.from] = e.to;
  std::multiset<std::string> got, want;
  for (const FlowEdge& e : out.edges) {
    // Edges that start at an added connector are passed over here, since the loop below reaches
    // them from the real node in front of it.
    if (e.kind != FlowEdge::Kind::Flow || !inOf.count(e.from)) continue;
    int to = e.to;
    // An edge a to b that was split by a pair appears as a to c1, c1 to its partner c2, c2 to b.
    // From c1 the pair leads to c2 and onFrom leads on to b, which is an input node and ends the
    // loop. A connector with no partner, or with several, stops the walk, and four hops are the
    // limit so that connectors leading back to each other cannot keep it going.
    for (int hops = 0; !inOf.count(to) && hops < 4; ++hops) {
      const auto p = pairs.find(to);
      if (p == pairs.end() || p->second.size() != 1 || !onFrom.count(p->second[0])) break;
      to = onFrom[p->second[0]];
    }
    if (!inOf.count(to)) {
      c.problems.push_back("an edge from " + out.nodes[static_cast<size_t>(e.from)].id + " leads to no node of the graph");
      continue;
    }
    // An edge becomes a text such as "d>b:yes". Multisets compare these without regard to order
    // but still notice when one of two equal edges is lost.
    got.insert(in.nodes[static_cast<size_t>(inOf[e.from])].id + ">" + in.nodes[static_cast<size_t>(inOf[to])].id + ":" + e.label);
  }
  std::set<int> startsOrEnds;
  // Counts of the edges that should arrive at and leave each input node. The warnings check
  // further down uses them to tell an intended loose end from a broken line.
  std::vector<int> ins(in.nodes.size()), outs(in.nodes.size());
  for (const TextEdge& e : in.edges) {
    const bool note = in.nodes[static_cast<size_t>(e.to)].shape == NodeShape::Brace;
    const bool pair = e.dashed && in.nodes[static_cast<size_t>(e.from)].shape == NodeShape::Circle &&
                      in.nodes[static_cast<size_t>(e.to)].shape == NodeShape::Circle;
    // Links to a brace are notes and dashed links between circles are connector pairs. Neither
    // comes back as an edge of kind Flow, so they must not be expected in got.
    if (note || pair) continue;
    const bool decision = in.nodes[static_cast<size_t>(e.from)].shape == NodeShape::Diamond;
    // A warning that begins with this edge means that it was left out, and it is then neither
    // expected nor counted. Warnings that merely drop an edge's text begin the same way although
    // the edge stays, hence the second test. It looks at the whole list of warnings, so one such
    // text anywhere keeps every edge expected.
    if (contains(laid.warnings, e.where + ": edge " + in.nodes[static_cast<size_t>(e.from)].id + " --> " +
                                    in.nodes[static_cast<size_t>(e.to)].id + ": ") &&
        !contains(laid.warnings, "has no place in a chart"))
      continue;  // dropped, with a warning that says so
    ++ins[static_cast<size_t>(e.to)];
    ++outs[static_cast<size_t>(e.from)];
    // An exit of a decision has room for three characters, so a longer label is expected cut to
    // its first three. Other symbols have no place for a label and are expected without one.
    want.insert(in.nodes[static_cast<size_t>(e.from)].id + ">" + in.nodes[static_cast<size_t>(e.to)].id + ":" +
                (decision ? e.label.substr(0, 3) : ""));
  }
  if (got != want) {
    std::string g, w;
    for (const auto& s : got) g += s + " ";
    for (const auto& s : want) w += s + " ";
    c.problems.push_back("edges " + g + "instead of " + w);
  }
  // Warnings: only the open stubs of symbols that start or end a flow.
  for (const FlowWarning& w : out.warnings) {
    // The warning's place is written in the form of a node id. If no input node sits there, as
    // with a piece of line or an added connector, n is -1 and the warning is a problem whatever
    // its text.
    const std::string id = "p" + std::to_string(w.page) + "r" + std::to_string(w.row) + "c" + std::to_string(w.col);
    const auto it = outIndex.find(id);
    const int n = it != outIndex.end() && inOf.count(it->second) ? inOf[it->second] : -1;
    // An open top is allowed where no edge arrives and an open bottom where none leaves. A diamond
    // has two exits, so with fewer than two edges leaving it any open edge is accepted.
    const bool stub = n >= 0 && ((w.text == "the line at the top edge leads nowhere" && ins[static_cast<size_t>(n)] == 0) ||
                                 (w.text == "the line at the bottom edge leads nowhere" && outs[static_cast<size_t>(n)] == 0) ||
                                 (w.text.find("edge leads nowhere") != std::string::npos &&
                                  in.nodes[static_cast<size_t>(n)].shape == NodeShape::Diamond && outs[static_cast<size_t>(n)] < 2));
    if (!stub) c.problems.push_back("export warning: " + describe(w));
  }
  return c;
}

// Unlike in ReadCase, an empty warning checks nothing here: the layout may warn, as long as
// compare finds no problem.
struct LayoutCase {
  const char* name;
  std::string text;
  int pages = 1;
  const char* warning = "";
};

// A flowchart of n nodes in a row, header included, with n - 1 edges. The text ends with a line
// end, so further edges can be appended as the table below does.
std::string chain(int n, const std::string& from = "n") {
  std::string s = "flowchart TD\n";
  for (int i = 1; i < n; ++i) s += " " + from + std::to_string(i) + " --> " + from + std::to_string(i + 1) + "\n";
  return s;
}

TEST(GridLayout, TableOfGraphsComesBack) {
  // The graphs pick out what the grid makes hard. A process has one exit, so "fan out" loses its
  // second edge but c still gets a cell. Edges that jump back over a page have to go through
  // connector pairs. The input's own pair x and y must survive next to any that the layout adds,
  // and flowchart BT is laid out downwards like the others.
  const LayoutCase cases[] = {
      {"chain", chain(8)},
      {"chain over two pages", chain(60), 2},
      {"tree", "flowchart TD\n r{R} --> a{A}\n r --> b{B}\n a --> c\n a --> d\n b --> e\n b --> f"},
      {"decision, yes second", "flowchart TD\n s([S]) --> d{Ok?}\n d -->|no| x[Fix]\n d -->|yes| y([Done])\n x --> y"},
      {"decision, yes first", "flowchart TD\n s([S]) --> d{Ok?}\n d -->|Yes| y([Done])\n d -->|No| x[Fix]\n x --> d"},
      {"loop back", "flowchart TD\n a([Go]) --> b[Step] --> c{More?}\n c -->|yes| b\n c -->|no| e([End])"},
      {"merges", "flowchart TD\n a --> m\n b --> m\n c --> m\n m --> z([Z])"},
      {"subgraphs", "flowchart TD\n subgraph one\n a --> b --> c\n end\n subgraph two\n d --> e --> f\n end\n c --> d"},
      {"edges across pages", chain(40) + " n40 --> n1\n n35 --> n3\n", 2},
      {"label too long",
       "flowchart TD\n a[\"This label has far too many words to go into the three lines of a process symbol at all\"] --> b",
       1, "node a: the label does not fit; kept"},
      {"fan out", "flowchart TD\n a --> b\n a --> c", 1, "a has one exit, taken by an edge before"},
      {"edge text dropped", "flowchart TD\n a -->|why| b", 1, "the text \"why\" has no place in a chart"},
      {"connectors of the input", "flowchart TD\n a --> x((X))\n x -.-> y((X))\n y --> b"},
      {"note", "flowchart TD\n a[Work] --> b\n a -.- n@{ shape: brace, label: \"a note\" }"},
      {"self loop", "flowchart TD\n a([In]) --> b[Again]\n b --> b"},
      {"every direction is down", "flowchart BT\n a --> b --> c"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TextGraph g = readMermaid(c.text);
    const GridLayout laid = layOutGraph(g);
    const Comparison r = compare(g, laid);
    EXPECT_TRUE(r.problems.empty()) << joined(r.problems, "\n") << "\n" << mermaidText(buildFlowGraph(laid.chart));
    EXPECT_EQ(r.pages, c.pages);
    if (*c.warning) {
      EXPECT_TRUE(contains(laid.warnings, c.warning)) << joined(laid.warnings, "\n");
    }
  }
}

TEST(GridLayout, AGraphTooBigIsAnErrorNamingThePagesItNeeds) {
  try {
    // Twenty pages of 48 cells hold 960 symbols, so 1200 nodes cannot fit however tightly they are
    // packed.
    layOutGraph(readMermaid(chain(1200)));
    ADD_FAILURE() << "laid out";
  } catch (const GraphTextError& e) {
    // The number of pages between the two pieces of text is left open, so the test does not depend
    // on how densely the layout fills a page.
    EXPECT_NE(e.message.find("the graph needs "), std::string::npos) << e.message;
    EXPECT_NE(e.message.find(" pages; a chart holds at most 20"), std::string::npos) << e.message;
  }
}

TEST(GridLayout, ExitsOfADecisionTakeTheirLabelsAndYesGoesDown) {
  // The no edge is written first on purpose: the label and not the order of the edges must decide
  // that yes leaves at the bottom.
  const GridLayout laid = layOutGraph(readMermaid("flowchart TD\n d{Ok?} -->|no| a\n d -->|yes| b"));
  const FlowGraph out = buildFlowGraph(laid.chart);
  // Cells follow the order in which the reader met the nodes, here d, a, b. The test stops if d
  // lies elsewhere, because the next lines read its fields straight from row 1, column 2.
  ASSERT_EQ(laid.cells[0], "p1r1c2");
  const DocumentCell& d = laid.chart.page(1).cell(1, 2);
  EXPECT_EQ(d.symbol, DecisionRight);
  // Field 5 is the bottom exit and field 6 the side exit, at the columns a DecisionRight uses. The
  // view is three characters wide, so "no" comes back with a blank behind it.
  EXPECT_EQ(d.line(5).view(18, 3), "yes");
  EXPECT_EQ(d.line(6).view(29, 3), "no ");
  EXPECT_EQ(laid.cells[2], "p1r2c2");  // b, the yes exit, below
}

// A graph this program wrote comes back exactly: the examples and the rules.
TEST(GridLayout, GraphsThisProgramWroteComeBackByteForByte) {
  // Each example exists as a chart and as the text written from it. Here the text goes through
  // reader, layout, flow graph and writer, and any difference in cell ids, order or wording shows
  // up as a changed byte.
  for (const char* name : {"morning", "search", "order"}) {
    SCOPED_TRACE(name);
    const auto text = test::fileBytes(std::filesystem::path(KESTRA_SOURCE_DIR) / "examples" / (std::string(name) + ".mmd"));
    ASSERT_TRUE(text);
    const GridLayout laid = layOutGraph(readMermaid(*text));
    EXPECT_TRUE(laid.warnings.empty()) << joined(laid.warnings, "\n");
    const FlowGraph out = buildFlowGraph(laid.chart);
    // With the title and the outline, as kestra-render writes it.
    const std::string title = chartTitle(out, std::string(name) + ".mmd");
    // The title goes to both the outline and the writer, and the outline covers every page, so the
    // result can be compared with the file as a whole.
    EXPECT_EQ(mermaidText(out, title, chartOutline(laid.chart, out, 1, laid.chart.pageCount(), title)), *text);
    EXPECT_TRUE(out.warnings.empty());
  }
}

// The rules chart of the flow graph's documentation, loose pieces and all:
// its nodes and edges come back; the pieces no flow runs through, which no
// graph names, do not.
TEST(GridLayout, TheFlowGraphRulesChartComesBackNodeForNode) {
  const auto bytes = test::fileBytes(std::filesystem::path(KESTRA_SOURCE_DIR) / "docs" / "flow-graph" / "rules.kes");
  ASSERT_TRUE(bytes);
  const ChartDocument chart = chartFromBytes(*bytes);
  // Both charts go through the same steps with the same file name, so a difference between the
  // texts comes from the charts themselves.
  auto mermaidOf = [](const ChartDocument& c) {
    const FlowGraph g = buildFlowGraph(c);
    const std::string title = chartTitle(g, "rules.kes");
    return mermaidText(g, title, chartOutline(c, g, 1, c.pageCount(), title));
  };
  const std::string text = mermaidOf(chart);
  const std::string back = mermaidOf(layOutGraph(readMermaid(text)).chart);
  // Keeps everything from the first closing brace line on. If that mark is missing, find gives
  // npos and substr throws, so the test fails instead of comparing nothing.
  auto graphPart = [](const std::string& t) { return t.substr(t.find("\n  }\n")); };
  EXPECT_EQ(graphPart(back), graphPart(text));
  // Keeps everything up to the warnings heading, or the whole text if there is none. The loose
  // pieces do not come back and their warnings go with them, so the two texts cannot be compared
  // in one go.
  auto beforeWarnings = [](const std::string& t) { return t.substr(0, t.find("## Warnings")); };
  EXPECT_EQ(beforeWarnings(back), beforeWarnings(text));
}

// Random flowcharts of statements, choices and loops, nested.
class RandomChart {
 public:
  // The sequence of mt19937 is fixed by the C++ standard, so a seed names the same chart on every
  // platform and a failure can be repeated.
  explicit RandomChart(unsigned seed) : rng_(seed) {}

  std::string text() {
    // Starts the text anew, but the generator and the node counter run on, so a second call on the
    // same object gives another chart.
    out_ = "flowchart TD\n  s([Start])\n";
    // The block has to be written before the edge to the end is added, because it both appends to
    // out_ and returns the node that edge starts from. It has 2 to 7 statements.
    const std::string last = block("s", 0, 2 + pick(6));
    out_ += "  " + last + " --> e([End])\n";
    return out_;
  }

 private:
  // A number from 0 to n - 1; n must be above 0. A plain remainder is used because the results of
  // the standard distributions may differ between libraries.
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  std::string word() {
    static const char* kWords[] = {"read", "the", "next", "value", "sum", "check", "print", "total", "count", "list"};
    std::string s;
    // One to four words with single spaces between them, so a label is never empty.
    for (int i = pick(4) + 1; i > 0; --i) s += std::string(s.empty() ? "" : " ") + kWords[pick(10)];
    return s;
  }
  // Ids n1, n2 and so on are unique within the chart and cannot clash with s and e of the frame.
  std::string fresh() { return "n" + std::to_string(++count_); }

  // Statements after node `from`; the last node of the block.
  std::string block(std::string from, int depth, int length) {
    for (int i = 0; i < length; ++i) {
      // Out of five draws three give a plain statement, one a choice and one a loop. From depth 2
      // on everything is a plain statement, which ends the recursion.
      const int kind = depth < 2 ? pick(5) : 0;
      const std::string n = fresh();
      if (kind <= 2) {
        out_ += "  " + from + " --> " + n + "[\"" + word() + "\"]\n";
        from = n;
      } else if (kind == 3) {  // if then else, merged
        out_ += "  " + from + " --> " + n + "{\"" + word() + "?\"}\n";
        const std::string a = fresh(), b = fresh();
        out_ += "  " + n + " -->|yes| " + a + "[\"" + word() + "\"]\n";
        out_ += "  " + n + " -->|no| " + b + "[\"" + word() + "\"]\n";
        // A length of 0 writes nothing and returns the start node itself, so a branch may be a
        // single statement. The two calls run in this order, the yes branch first.
        const std::string endA = block(a, depth + 1, pick(3)), endB = block(b, depth + 1, pick(2));
        const std::string m = fresh();
        // The first edge brings the label of m along and the second refers to it by id, so m is
        // defined once and has two edges arriving.
        out_ += "  " + endA + " --> " + m + "[\"" + word() + "\"]\n  " + endB + " --> " + m + "\n";
        from = m;
      } else {  // loop while
        const std::string body = fresh();
        out_ += "  " + from + " --> " + n + "{\"" + word() + "?\"}\n";
        out_ += "  " + n + " -->|yes| " + body + "[\"" + word() + "\"]\n";
        const std::string endBody = block(body, depth + 1, pick(3));
        // The edge back to the test closes the loop and is the upward flow the layout has to
        // route.
        out_ += "  " + endBody + " --> " + n + "\n";
        // The diamond's two exits are now used up by body and after, so the chart goes on from
        // after, a statement whose single exit is still free.
        const std::string after = fresh();
        out_ += "  " + n + " -->|no| " + after + "[\"" + word() + "\"]\n";
        from = after;
      }
    }
    return from;
  }

  std::mt19937 rng_;
  std::string out_;
  int count_ = 0;
};

TEST(GridLayout, RandomFlowchartsComeBackWithoutWarnings) {
  int connectors = 0;
  for (unsigned seed = 1; seed <= 500; ++seed) {
    const std::string text = RandomChart(seed).text();
    // A failure prints the whole flowchart, which can then be used as a case of its own in the
    // table above.
    SCOPED_TRACE(text);
    const TextGraph g = readMermaid(text);
    // The generator writes nothing the reader should stumble over; if it did, the comparison below
    // would be against the wrong graph, so the test stops here.
    ASSERT_TRUE(g.warnings.empty());
    const GridLayout laid = layOutGraph(g);
    EXPECT_TRUE(laid.warnings.empty()) << joined(laid.warnings, "\n");
    const Comparison r = compare(g, laid);
    ASSERT_TRUE(r.problems.empty()) << joined(r.problems, "\n") << "\n" << mermaidText(buildFlowGraph(laid.chart));
    // Summed over all seeds because a single small chart may need no pair. A total of 0 would mean
    // that following pairs in compare was never put to use.
    connectors += r.layoutConnectors;
    // The chart file holds what was laid out.
    EXPECT_EQ(chartFromBytes(chartFileBytes(laid.chart)), laid.chart);
  }
  EXPECT_GT(connectors, 0);  // some flows needed connector pairs
}

}  // namespace
}  // namespace kestra
