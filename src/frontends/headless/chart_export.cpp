#include "frontends/headless/chart_export.h"

#include "export/vector_recorder.h"
#include "frontends/headless/chart_render.h"

namespace kestra {

std::vector<VectorPage> vectorChartPages(const std::string& chart, int first, int last) {
  VectorRecorder recorder;
  printChartFile(chart, first, last, &recorder);
  return recorder.pages(first == 0 ? 1 : first);
}

FlowGraph chartFlowGraph(const std::string& chart, int first, int last) {
  const ChartDocument doc = openChartDocument(chart);
  fillInRange(doc, chart, first, last);
  return buildFlowGraph(doc, first, last);
}

}  // namespace kestra
