// Writes the benchmarks' full chart (20 pages, every cell and line filled)
// as a chart file, for the side-by-side runs of scripts/bench-peers.sh.
#include <cstdio>

#include "../full_chart.h"
#include "store/chart_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestra-write-full-chart NAME (written in the current directory)\n");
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
