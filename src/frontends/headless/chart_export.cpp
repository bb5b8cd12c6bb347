#include "frontends/headless/chart_export.h"

#include "export/vector_recorder.h"
#include "frontends/headless/chart_render.h"
#include "print/page_print.h"

namespace kestra {

std::vector<VectorPage> vectorChartPages(const std::string& chart, int first, int last) {
  const ChartDocument doc = openChartDocument(chart);
  fillInRange(doc, chart, first, last);
  VectorRecorder recorder;
  Screen screen;
  screen.sink = &recorder;
  BlockImage capture;
  for (int p = first; p <= last; ++p) tracePage(screen, capture, doc.page(p));
  return recorder.pages(first);
}

FlowGraph chartFlowGraph(const std::string& chart, int first, int last) {
  const ChartDocument doc = openChartDocument(chart);
  fillInRange(doc, chart, first, last);
  return buildFlowGraph(doc, first, last);
}

}  // namespace kestra
