// Writes the benchmarks' charts as chart files, for the side-by-side runs of
// scripts/bench-peers.sh: the full chart (20 pages, every cell and line
// filled), or with --chained the chart of 20 pages of chains whose flow
// Graphviz is given to lay out (--chained-pages N for fewer pages).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "../full_chart.h"
#include "../chained_chart.h"
#include "chart/chart_file.h"
#include "store/chart_files.h"

namespace {

int writeChained(const char* name, int pages) {
  std::ofstream out(name, std::ios::binary);
  out << kestra::chartFileBytes(kestra::chainedChart(pages));
  out.close();
  if (!out) {
    std::fprintf(stderr, "kestra-write-full-chart: %s could not be written\n", name);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--chained") == 0) return writeChained(argv[2], kestra::kMaxPages);
  if (argc == 4 && std::strcmp(argv[1], "--chained-pages") == 0) {
    const int pages = std::atoi(argv[2]);
    if (pages >= 1 && pages <= kestra::kMaxPages) return writeChained(argv[3], pages);
  }
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: kestra-write-full-chart [--chained | --chained-pages N] NAME (written in the current "
                 "directory)\n");
    return 2;
  }
  kestra::FullChartEditor<kestra::DiscardingPrinter> chart;
  chart.e.st.chartFileName = argv[1];
  try {
    kestra::writeChartFile(chart.e);
  } catch (const kestra::NobodyAtKeyboard&) {
    // A disk error waits for a key; chartSaved says it failed.
  }
  if (chart.e.st.chartSaved != 1) {
    std::fprintf(stderr, "kestra-write-full-chart: %s could not be written\n", argv[1]);
    return 1;
  }
  return 0;
}
