// DOT read by Graphviz's own reader, and kestra-render taking Mermaid and DOT
// in: a chart file or any other output straight from the text, warnings on
// standard error, and errors that write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "chart/flow_graph.h"
#include "chart/grid_layout.h"
#include "export/dot_reader.h"
#include "export/graph_text.h"
#include "support/replay_support.h"
#include "support/temp_folder.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

// Writes a graph as one line of text, so that a whole case compares as a single string. The shape
// appears as its number in the enumeration, so a new value put among the existing ones changes the
// expected strings.
std::string described(const TextGraph& g) {
  std::string out;
  for (const TextNode& n : g.nodes) {
    out += n.id + ":" + std::to_string(static_cast<int>(n.shape)) + ":";
    for (size_t i = 0; i < n.lines.size(); ++i) out += (i ? "|" : "") + n.lines[i];
    // A negative group means that the node lies in no cluster; otherwise it is an index into the
    // graph's groups.
    out += n.group >= 0 ? ":" + g.groups[static_cast<size_t>(n.group)] + " " : " ";
  }
  for (const TextEdge& e : g.edges) {
    // Line style and arrowhead are independent, which gives four forms: "-->" and "---" solid,
    // "-.->" and "-.-" dashed. The label follows in brackets only if there is one.
    out += g.nodes[static_cast<size_t>(e.from)].id + (e.dashed ? (e.arrow ? "-.->" : "-.-") : e.arrow ? "-->" : "---") +
           g.nodes[static_cast<size_t>(e.to)].id + (e.label.empty() ? "" : "[" + e.label + "]") + " ";
  }
  return out;
}

// Looks for a part of a warning, so the rest of its wording may change without breaking a case.
bool warned(const TextGraph& g, const std::string& part) {
  for (const std::string& w : g.warnings)
    if (w.find(part) != std::string::npos) return true;
  return false;
}

TEST(DotReader, ReadsShapesLabelsEdgesAndClusters) {
  // A node without a shape gets number 0, while a stated oval gets 7, although Graphviz draws both
  // alike. The same box becomes 9 when rounded and 11 when dotted. Both the "|" and the line break
  // of a record label split it into lines, so "{TOP|one\ntwo}" gives three. An unknown shape falls
  // back to 0 and an HTML label to the node's name, each with a warning.
  const struct {
    const char* text;
    const char* graph;  // nodes id:shape:lines[:group], then edges
    const char* warning;
  } cases[] = {
      {"digraph { a -> b -> c }", "a:0:a b:0:b c:0:c a-->b b-->c ", ""},
      {"digraph { a [shape=box, style=rounded, label=\"Go\"]; b [shape=diamond, label=\"Ok?\"]; a -> b;"
       " b -> c [label=\"yes\"] }",
       "a:9:Go b:4:Ok? c:0:c a-->b b-->c[yes] ", ""},
      {"digraph { h [shape=hexagon]; p [shape=box, peripheries=2]; io [shape=parallelogram]; m [shape=invtrapezium];"
       " d [shape=oval]; n [shape=note]; r [shape=record, label=\"{TOP|one\\ntwo}\"]; k [shape=circle] }",
       "h:1:h p:3:p io:5:io m:6:m d:7:d n:8:n r:2:TOP|one|two k:10:k ", ""},
      {"digraph { a [label=\"one\\ntwo\\lthree\"]; a -> n [style=dotted, arrowhead=none]; n [shape=box, style=dotted] }",
       "a:0:one|two|three n:11:n a-.-n ", ""},
      {"digraph { subgraph cluster_x { label=\"Part X\"; a; b } c; a -> c [style=dashed] }",
       "a:0:a:Part X b:0:b:Part X c:0:c a-.->c ", ""},
      {"digraph { a [shape=cylinder, color=red] }", "a:0:a ", "node a: the shape cylinder is no chart symbol"},
      {"digraph { a [label=<<b>bold</b>>] }", "a:0:a ", "node a: its HTML label is skipped"},
      {"graph { a -- b }", "a:0:a b:0:b a---b ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TextGraph g = readDot(c.text);
    EXPECT_EQ(described(g), c.graph);
    // An empty warning text demands that there is no warning at all; a given one has to be among
    // those reported.
    if (*c.warning) {
      EXPECT_TRUE(warned(g, c.warning));
    } else {
      EXPECT_TRUE(g.warnings.empty()) << (g.warnings.empty() ? "" : g.warnings[0]);
    }
  }
}

TEST(DotReader, TextThatIsNoGraphIsAnErrorNamingTheLine) {
  for (const char* text : {"not a graph", "digraph {\n a -> \n}", "\n\ndigraph { a [ }"}) {
    SCOPED_TRACE(text);
    try {
      readDot(text);
      // Reached only if readDot returns, which would mean that it took the text for a graph.
      ADD_FAILURE() << "read as a graph";
    } catch (const GraphTextError& e) {
      // Only the prefix is checked here; an exact line number is checked through kestra-render
      // with bad.dot.
      EXPECT_EQ(e.message.rfind("line ", 0), 0u) << e.message;
      EXPECT_NE(e.message.find("not a Graphviz DOT graph"), std::string::npos) << e.message;
    }
  }
}

// ---- kestra-render ----

using Ran = test::ShellRun;

// kestra-render run in the folder.
Ran render(const test::TempFolder& dir, const std::string& args) {
  // The change of folder lets the tests use bare file names, which the messages then repeat. The
  // arguments go to the shell as they are, so a test can add a redirection.
  return test::runShell(dir.path(), "cd '" + dir.path().string() + "' && '" + KESTRA_RENDER_EXE + "' " + args);
}

// Comes back quoted for the shell, so it fits a command line but not a file function; exampleText
// reads the same folder directly.
std::string example(const std::string& file) { return "'" + std::string(KESTRA_SOURCE_DIR) + "/examples/" + file + "'"; }

void writeFile(const test::TempFolder& dir, const std::string& name, const std::string& text) {
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a command reads it. Binary mode keeps the line ends as given.
  std::ofstream(dir.path() / name, std::ios::binary) << text;
}

std::string exampleText(const std::string& file) {
  return test::fileBytes(std::string(KESTRA_SOURCE_DIR) + "/examples/" + file).value_or("");
}

TEST(RenderImport, MermaidAndDotOfTheExamplesComeBackAsTheSameMermaid) {
  test::TempFolder dir;
  for (const char* name : {"morning", "search", "order"}) {
    SCOPED_TRACE(name);
    const std::string mmd = std::string(name) + ".mmd";
    Ran r = render(dir, example(mmd) + " -o chart.kes");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Byte for byte the same text, so both the layout read from Mermaid and the writer have to
    // keep every cell in its place.
    EXPECT_EQ(render(dir, "chart.kes -o -  --format mermaid").out, exampleText(mmd));
    // Through DOT: the same graph, so the same nodes and edges (DOT keeps no
    // free text, which the description after accDescr names).
    ASSERT_EQ(render(dir, example(std::string(name) + ".kes") + " -o graph.gv").status, 0);
    r = render(dir, "graph.gv -o -  --format mermaid");
    EXPECT_EQ(r.status, 0) << r.err;
    // Cuts the text at the first line that closes the accDescr block. Without such a line find
    // gives npos and substr throws, which fails the test.
    auto graphPart = [](const std::string& text) { return text.substr(text.find("\n  }\n")); };
    EXPECT_EQ(graphPart(r.out), graphPart(exampleText(mmd)));
  }
}

TEST(RenderImport, EveryOutputComesStraightFromTheText) {
  test::TempFolder dir;
  // The example has to fit on one page, because PNG and SVG refuse several pages on standard
  // output.
  const struct {
    const char* args;
    const char* starts;
  } cases[] = {
      {"--format chart", " 1 \r\n"}, {"--format pdf", "%PDF"},         {"--format png", "\x89PNG"},
      {"--format svg", "<?xml"},     {"--vector --format pdf", "%PDF"}, {"--format dot", "digraph chart {\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Ran r = render(dir, example("morning.mmd") + " -o - " + c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    // With position 0, rfind tries only the very start, so this is a test for a prefix.
    EXPECT_EQ(r.out.rfind(c.starts, 0), 0u);
  }
  // Standard input, with its kind named; an unusual extension with --from.
  const Ran piped = render(dir, "--from mermaid - -o - --format mermaid < " + example("search.mmd"));
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, exampleText("search.mmd"));
  writeFile(dir, "flow.txt", "digraph { a -> b }");
  const Ran named = render(dir, "flow.txt --from dot -o -  --format mermaid");
  EXPECT_EQ(named.status, 0) << named.err;
  // The node's name is its place in the chart, here page 1, row 1, column 2, and no longer the "a"
  // of the DOT text, which lives on as the label.
  EXPECT_NE(named.out.find("p1r1c2[\"a\"]"), std::string::npos) << named.out;
}

TEST(RenderImport, WarningsNameTheLineAndTheChartIsStillWritten) {
  test::TempFolder dir;
  writeFile(dir, "f.mmd", "flowchart LR\n  a --> b\n  style a fill:#f00\n  a -->|why| c\n");
  const Ran r = render(dir, "f.mmd -o f.kes");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("kestra-render: f.mmd: line 3: style skipped"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("kestra-render: f.mmd: line 4: edge a --> c: a has one exit"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir.path() / "f.kes"));
}

TEST(RenderImport, TextThatIsNoFlowchartOrTooBigWritesNothing) {
  test::TempFolder dir;
  std::string big = "flowchart TD\n";
  // Makes a single chain of 1199 edges through 1200 nodes, n1 to n1200, which is more than a chart
  // can take.
  for (int i = 1; i < 1200; ++i) big += " n" + std::to_string(i) + " --> n" + std::to_string(i + 1) + "\n";
  writeFile(dir, "pie.mmd", "pie title Pets\n");
  writeFile(dir, "big.mmd", big);
  writeFile(dir, "bad.dot", "digraph {\n a -> ;\n}");
  // Status 1 is for input that cannot be read or laid out, 2 for a command line that makes no
  // sense.
  const struct {
    const char* args;
    const char* message;
    int status;
  } cases[] = {
      {"pie.mmd -o out.kes", "kestra-render: pie.mmd: line 1: not a Mermaid flowchart", 1},
      {"big.mmd -o out.kes", "kestra-render: big.mmd: the graph needs ", 1},
      {"bad.dot -o out.kes", "kestra-render: bad.dot: line 2: not a Graphviz DOT graph (syntax error near", 1},
      {"missing.mmd -o out.kes", "kestra-render: missing.mmd: no such file", 1},
      {"- -o out.kes", "a chart from standard input needs --from mermaid|dot", 2},
      {"pie.mmd --from yaml -o out.kes", "--from wants mermaid or dot", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // Standard input is empty at once, so the case that names it with "-" cannot wait for a
    // terminal.
    const Ran r = render(dir, std::string(c.args) + " < /dev/null");
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out.kes"));
  }
}

// The pictures of docs/import.md are what their kept inputs are laid out as now.
TEST(RenderImport, DocumentationPicturesAreCurrent) {
  test::TempFolder dir;
  const fs::path folder = fs::path(KESTRA_SOURCE_DIR) / "docs" / "import";
  int rules = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".mmd") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++rules;
    // Only the first page is asked for, since several SVG pages cannot go to standard output.
    const Ran r = render(dir, "'" + entry.path().string() + "' --pages 1 -o - --format svg");
    ASSERT_EQ(r.status, 0) << r.err;
    fs::path svg = entry.path();
    svg.replace_extension(".svg");
    EXPECT_EQ(r.out, test::fileBytes(svg).value_or("")) << "regenerate with scripts/docs.sh";
  }
  // Keeps the test from passing on a folder where the loop finds hardly any inputs.
  EXPECT_GE(rules, 6);
}

}  // namespace
}  // namespace kestra
