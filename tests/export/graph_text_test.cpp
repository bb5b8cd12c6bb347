// The flow graph as Mermaid and DOT text: shapes, edges, and labels that
// survive any characters a cell can hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "export/graph_text.h"
#include "support/temp_folder.h"
#include "symbols/catalogue.h"

namespace kestra {
namespace {

// The edge's 0 and 1 are indexes into nodes, so the tested node must be pushed first. Its id
// p1r1c1 is page 1, row 1, column 1, and the tests below search the output for that id.
FlowGraph twoNodes(SymbolCode first, std::vector<std::string> lines, std::string label = {}) {
  FlowGraph g;
  g.nodes.push_back({"p1r1c1", 1, 1, 1, first, std::move(lines)});
  g.nodes.push_back({"p1r2c1", 1, 2, 1, Process, {"next"}});
  g.edges.push_back({0, 1, FlowEdge::Kind::Flow, std::move(label)});
  return g;
}

// The labels no format can take as they are, and code page 437 letters.
const std::vector<std::string> kAwkward = {"say \"hi\" & <go>", "#1 `a` {b|c} \\n", "caf\x82 \x9c"};

TEST(GraphText, MermaidShapesFollowTheSymbols) {
  const struct {
    SymbolCode code;
    const char* text;
  } cases[] = {
      {Process, "p1r1c1[\"x\"]"},          {Preparation, "p1r1c1{{\"x\"}}"},
      {StripedProcess, "p1r1c1@{ shape: div-rect, label: \"x\" }"},
      {PredefinedProcess, "p1r1c1[[\"x\"]]"}, {DecisionLeft, "p1r1c1{\"x\"}"},
      {InputOutput, "p1r1c1[/\"x\"/]"},     {ManualInput, "p1r1c1@{ shape: sl-rect, label: \"x\" }"},
      {Display, "p1r1c1@{ shape: curv-trap, label: \"x\" }"},
      {Document, "p1r1c1@{ shape: doc, label: \"x\" }"},
      {TerminalStart, "p1r1c1([\"x\"])"},   {Connector, "p1r1c1((\"x\"))"},
      {SplitConnectorLeft, "p1r1c1((\"x\"))"}, {Annotation, "p1r1c1@{ shape: brace, label: \"x\" }"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(symbolName(c.code)));
    const std::string text = mermaidText(twoNodes(c.code, {"x"}));
    // rfind with position 0 looks only at the start of the text, so this is a starts-with check.
    EXPECT_EQ(text.rfind("flowchart TD\n", 0), 0u);
    // The indent and the newline pin the whole line, so anything written after the shape fails
    // too.
    EXPECT_NE(text.find("  " + std::string(c.text) + "\n"), std::string::npos) << text;
  }
}

// Mermaid entities open with #, so a # in a cell must itself become #35; or it could start one.
// Braces, the bar and the backslash stay as they are inside the quoted label. The code page 437
// bytes 82 and 9C come out as the UTF-8 pairs C3 A9 and C2 A3.
TEST(GraphText, MermaidEscapesLabelsAndEdgeLabels) {
  const std::string text = mermaidText(twoNodes(DecisionRight, kAwkward, "a\"b"));
  EXPECT_NE(text.find("p1r1c1{\"say #quot;hi#quot; #amp; #lt;go#gt;<br>#35;1 #96;a#96; {b|c} \\n<br>caf\xC3\xA9 \xC2\xA3\"}"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("p1r1c1 -->|\"a#quot;b\"| p1r2c1"), std::string::npos) << text;
}

// DOT needs only the quote and the backslash escaped in a plain label. A typed backslash and n
// becomes two backslashes and n, which keeps it apart from the single-backslash form that joins
// the lines.
TEST(GraphText, DotEscapesLabelsAndRecordFields) {
  const std::string plain = dotText(twoNodes(Process, kAwkward, "a\"b"));
  EXPECT_NE(plain.find("label=\"say \\\"hi\\\" & <go>\\n#1 `a` {b|c} \\\\n\\ncaf\xC3\xA9 \xC2\xA3\""), std::string::npos)
      << plain;
  EXPECT_NE(plain.find("p1r1c1 -> p1r2c1 [label=\"a\\\"b\"];"), std::string::npos) << plain;
  // A striped process is a record: its first line in the stripe.
  const std::string record = dotText(twoNodes(StripedProcess, {"TOP {x}", "body|y"}));
  // Braces and bars divide a record into fields, so in record text they are escaped, while the
  // plain label above leaves them alone.
  EXPECT_NE(record.find("shape=record, label=\"{TOP \\{x\\}|body\\|y}\""), std::string::npos) << record;
}

TEST(GraphText, PagesBecomeGroupsAndNotesDottedEdges) {
  FlowGraph g;
  g.multiPage = true;
  g.nodes.push_back({"p1r1c1", 1, 1, 1, SplitConnectorAbove, {"A"}});
  g.nodes.push_back({"p1r1c2", 1, 1, 2, Annotation, {"note"}});
  g.nodes.push_back({"p2r1c1", 2, 1, 1, Connector, {"A"}});
  // Indexes 0 and 2 lie on different pages, so this edge has to be written outside both page
  // groups' node lists.
  g.edges.push_back({0, 2, FlowEdge::Kind::Connector, {}});
  g.edges.push_back({0, 1, FlowEdge::Kind::Note, {}});
  const std::string m = mermaidText(g);
  EXPECT_NE(m.find("  subgraph page1[\"Page 1\"]\n    p1r1c1((\"A\"))\n"), std::string::npos) << m;
  EXPECT_NE(m.find("  end\n  subgraph page2[\"Page 2\"]\n"), std::string::npos) << m;
  EXPECT_NE(m.find("p1r1c1 -.-> p2r1c1"), std::string::npos) << m;
  EXPECT_NE(m.find("p1r1c1 -.- p1r1c2"), std::string::npos) << m;
  const std::string d = dotText(g);
  EXPECT_NE(d.find("subgraph cluster_page2 {\n    label=\"Page 2\";\n"), std::string::npos) << d;
  EXPECT_NE(d.find("p1r1c1 -> p1r1c2 [style=dotted, arrowhead=none];"), std::string::npos) << d;
}

// Graphviz reads every DOT text we write, the awkward labels included.
TEST(GraphText, DotAcceptsEveryShapeAndLabel) {
  test::TempFolder dir;
  for (SymbolCode code = 1; code <= kSymbolCount; ++code) {
    SCOPED_TRACE(std::string(symbolName(code)));
    const auto file = dir.path() / "graph.dot";
    test::writeFileBytes(file, dotText(twoNodes(code, kAwkward, "N\"O")));
    // The shell finds dot on the PATH; without it the status is not 0 and the test fails rather
    // than skips.
    const std::string command = "dot -Tsvg '" + file.string() + "' -o '" + (dir.path() / "graph.svg").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
}

}  // namespace
}  // namespace kestra
