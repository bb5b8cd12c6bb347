/*
 * Turns a range of a chart's pages into vector pages, a flow graph, an outline text or the words
 * that go with the drawn pages. The functions that take a chart's path open the document and pass
 * the range through fillInRange before using it; those that take an open document use the range as
 * given. Outline and words share one step that builds the graph and title, so both name the chart
 * alike.
 */
#include "frontends/headless/chart_export.h"

#include <filesystem>

#include "chart/outline.h"
#include "export/vector_recorder.h"
#include "frontends/headless/chart_render.h"
#include "print/page_print.h"

namespace kestra {

std::vector<VectorPage> vectorChartPages(const std::string& chart, int first, int last) {
  const ChartDocument doc = openChartDocument(chart);
  fillInRange(doc, chart, first, last);
  return vectorDocumentPages(doc, first, last);
}

std::vector<VectorPage> vectorDocumentPages(const ChartDocument& doc, int first, int last) {
  VectorRecorder recorder;
  Screen screen;
  // The sink must be set before the first page is traced, since the recorder learns of the drawing
  // only through it. One recorder takes all pages and cuts its tiles into pages purely by count,
  // so page numbers hold only if each traced page yields exactly 48 captures: with first 3, tiles
  // 0 to 47 become page 3 and tile 48 opens page 4.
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

namespace {

struct Described {
  FlowGraph graph;
  int from, to;
  std::string title;
};

Described described(const ChartDocument& doc, const std::string& name, int first, int last) {
  // The graph covers just the range asked for; a partial range therefore needs a second graph, of
  // the whole document, for the title.
  Described d{buildFlowGraph(doc, first, last), first, last, {}};
  // The title is the whole chart's, whichever pages are shown.
  d.title = first == 1 && last == doc.pageCount() ? chartTitle(d.graph, name) : chartTitle(buildFlowGraph(doc), name);
  return d;
}

std::string fileName(const std::string& chart) { return std::filesystem::path(chart).filename().string(); }

}  // namespace

std::string chartOutlineText(const std::string& chart, int first, int last) {
  const ChartDocument doc = openChartDocument(chart);
  fillInRange(doc, chart, first, last);
  return documentOutlineText(doc, fileName(chart), first, last);
}

std::string documentOutlineText(const ChartDocument& doc, const std::string& name, int first, int last) {
  const Described d = described(doc, name, first, last);
  return chartOutline(doc, d.graph, d.from, d.to, d.title);
}

ChartWords chartWords(const std::string& chart, int first, int last) {
  const ChartDocument doc = openChartDocument(chart);
  fillInRange(doc, chart, first, last);
  return documentWords(doc, fileName(chart), first, last);
}

ChartWords documentWords(const ChartDocument& doc, const std::string& name, int first, int last) {
  const Described d = described(doc, name, first, last);
  ChartWords words;
  words.title = d.title;
  for (int p = d.from; p <= d.to; ++p) {
    ChartWords::Page page;
    page.outline = pageOutline(doc, d.graph, p);
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col)
        page.labels[static_cast<size_t>(kCols * (row - 1) + col - 1)] = cellLabel(doc, d.graph, p, row, col);
    // Pages are stored from 0, so page p sits at p - from, the index vectorSvg expects; its labels
    // run row by row in the order vectorSvg reads them.
    words.pages.push_back(std::move(page));
  }
  // Both ways: the connector the flow goes into and the one it goes on from.
  for (const FlowEdge& e : d.graph.edges) {
    if (e.kind != FlowEdge::Kind::Connector) continue;
    const FlowNode& a = d.graph.nodes[static_cast<size_t>(e.from)];
    const FlowNode& b = d.graph.nodes[static_cast<size_t>(e.to)];
    words.links.push_back({a.page, a.row, a.col, b.page, b.row, b.col});
    words.links.push_back({b.page, b.row, b.col, a.page, a.row, a.col});
  }
  return words;
}

}  // namespace kestra
