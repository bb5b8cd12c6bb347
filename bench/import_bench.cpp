// Flowcharts in from text: a Mermaid flowchart of N nodes (choices that
// merge again and loops back, six nodes a round) read, laid out on the
// grid, written as a chart file and exported again as Mermaid; beside it,
// Graphviz laying out the same graph (dot -Tsvg, run here in the same run).
// The goal: at 300 nodes, at most 0.2x of dot's time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "chart/chart_file.h"
#include "chart/flow_graph.h"
#include "chart/grid_layout.h"
#include "chart/mermaid_reader.h"
#include "export/graph_text.h"

namespace {

using namespace kestra;

struct Flowchart {
  std::string mermaid;
  std::string dot;
};

// Rounds of: a step, a choice whose two ways merge, a loop back to the step.
Flowchart flowchartOf(int nodes) {
  Flowchart f{"flowchart TD\n  s([Start])\n", "digraph flow {\n  s [shape=box, style=rounded, label=\"Start\"];\n"};
  auto node = [&](const std::string& id, const std::string& label, bool decision) {
    f.mermaid += "  " + id + (decision ? "{\"" + label + "\"}\n" : "[\"" + label + "\"]\n");
    f.dot += "  " + id + " [shape=" + (decision ? "diamond" : "box") + ", label=\"" + label + "\"];\n";
  };
  auto edge = [&](const std::string& a, const std::string& b, const std::string& label) {
    f.mermaid += "  " + a + (label.empty() ? " --> " : " -->|" + label + "| ") + b + "\n";
    f.dot += "  " + a + " -> " + b + (label.empty() ? "" : " [label=\"" + label + "\"]") + ";\n";
  };
  std::string last = "s", lastLabel;
  for (int round = 0; round * 6 + 2 <= nodes; ++round) {
    const std::string r = std::to_string(round);
    node("p" + r, "Read record " + r, false);
    node("d" + r, "Valid " + r + "?", true);
    node("a" + r, "Store it", false);
    node("b" + r, "Log the error", false);
    node("m" + r, "Count record " + r, false);
    node("l" + r, "More in " + r + "?", true);
    edge(last, "p" + r, lastLabel);
    edge("p" + r, "d" + r, "");
    edge("d" + r, "a" + r, "yes");
    edge("d" + r, "b" + r, "no");
    edge("a" + r, "m" + r, "");
    edge("b" + r, "m" + r, "");
    edge("m" + r, "l" + r, "");
    edge("l" + r, "p" + r, "yes");
    last = "l" + r;
    lastLabel = "no";
  }
  f.mermaid += "  e([End])\n";
  f.dot += "  e [shape=box, style=rounded, label=\"End\"];\n";
  edge(last, "e", lastLabel);
  f.dot += "}\n";
  return f;
}

void BM_ImportFlowchart(benchmark::State& state) {
  const Flowchart f = flowchartOf(static_cast<int>(state.range(0)));
  int pages = 0;
  for (auto _ : state) {
    try {
      const GridLayout laid = layOutGraph(readMermaid(f.mermaid));
      benchmark::DoNotOptimize(chartFileBytes(laid.chart).data());
      benchmark::DoNotOptimize(mermaidText(buildFlowGraph(laid.chart)).data());
      pages = laid.chart.pageCount();
    } catch (const GraphTextError&) {
      pages = 0;  // more than 20 pages: refused
    }
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_ImportFlowchart)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(600)->Arg(900)->Unit(benchmark::kMicrosecond);

// Graphviz laying out and drawing the same graph, as a whole process.
void BM_GraphvizDotSvg(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("kestra-bench-import-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto dot = folder / "flow.dot";
  std::ofstream(dot) << flowchartOf(static_cast<int>(state.range(0))).dot;
  const std::string command = "dot -Tsvg '" + dot.string() + "' -o '" + (folder / "flow.svg").string() + "'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("dot -Tsvg failed (is graphviz installed?)");
      break;
    }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GraphvizDotSvg)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(600)->Arg(900)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
