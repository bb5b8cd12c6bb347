/*
 * Hands a page range to the chart renderer for reading or printing and shapes the outcome into
 * vector pages or a flow graph.
 */
#include "frontends/headless/chart_export.h"

#include "export/vector_recorder.h"
#include "frontends/headless/chart_render.h"
#include "symbols/catalogue.h"

namespace kestra {

std::vector<VectorPage> vectorChartPages(const std::string& chart, int first, int last) {
  VectorRecorder recorder;
  printChartFile(chart, first, last, &recorder);
  // printChartFile took first by value, so 0 is still 0 here and becomes page 1.
  return recorder.pages(first == 0 ? 1 : first);
}

FlowGraph chartFlowGraph(const std::string& chart, int first, int last) {
  const std::vector<ChartPage> pages = readChartPages(chart, first, last);
  TextFieldTable fields;
  loadTextFieldTable(fields);
  return buildFlowGraph(pages, first == 0 ? 1 : first, fields);
}

}  // namespace kestra
