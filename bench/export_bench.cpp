// Vector pages and flow graphs of full charts. The vector PDF of the 20-page
// full chart is set beside Graphviz laying out and drawing a 960-node graph
// (dot -Tpdf, run here in the same run); a flow graph export of 20 pages
// should take well under 5 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/flow_graph.h"
#include "export/graph_text.h"
#include "export/vector_output.h"
#include "export/vector_recorder.h"
#include "full_chart.h"
#include "chained_chart.h"
#include "print/print_command.h"
#include "symbols/catalogue.h"

namespace {

using namespace kestra;

void BM_VectorPdfTwentyPages(benchmark::State& state) {
  FullChartEditor<DiscardingPrinter> b;
  size_t bytes = 0;
  for (auto _ : state) {
    VectorRecorder recorder;
    b.screen.sink = &recorder;
    printPages(b.e, 1, kMaxPages);
    b.screen.sink = nullptr;
    const std::string pdf = vectorPdf(recorder.pages(1));
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_VectorPdfTwentyPages)->Unit(benchmark::kMillisecond);

void BM_VectorSvgTwentyPages(benchmark::State& state) {
  FullChartEditor<DiscardingPrinter> b;
  for (auto _ : state) {
    VectorRecorder recorder;
    b.screen.sink = &recorder;
    printPages(b.e, 1, kMaxPages);
    b.screen.sink = nullptr;
    for (const VectorPage& page : recorder.pages(1)) benchmark::DoNotOptimize(vectorSvg(page).data());
  }
}
BENCHMARK(BM_VectorSvgTwentyPages)->Unit(benchmark::kMillisecond);

void BM_GraphExportTwentyPages(benchmark::State& state) {
  const ChartDocument chart = chainedChart();
  size_t nodes = 0;
  for (auto _ : state) {
    const FlowGraph g = buildFlowGraph(chart);
    nodes = g.nodes.size();
    benchmark::DoNotOptimize(mermaidText(g).data());
    benchmark::DoNotOptimize(dotText(g).data());
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_GraphExportTwentyPages)->Unit(benchmark::kMicrosecond);

// Graphviz on the 960-node graph of the chained chart, for comparison.
void BM_GraphvizDotPdf960Nodes(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("kestra-bench-dot-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto dot = folder / "graph.dot";
  std::ofstream(dot) << dotText(buildFlowGraph(chainedChart()));
  const std::string command = "dot -Tpdf '" + dot.string() + "' -o '" + (folder / "graph.pdf").string() + "'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("dot -Tpdf failed (is graphviz installed?)");
      break;
    }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GraphvizDotPdf960Nodes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
