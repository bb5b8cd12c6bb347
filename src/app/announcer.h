// The announcements of a running editor: what changed for the person since
// the program last waited for a key, read off the screen and the chart.
#pragma once

#include <optional>
#include <string>

#include "chart/document.h"
#include "chart/outline.h"
#include "model/editor.h"

namespace kestra {

// What the screen shows now: the workspace's cursor cell, message and
// prompt lines, or the text of another screen.
ScreenView screenViewOf(const Editor& e);

class Announcer {
 public:
  // The announcement for the program that now waits for a key with none
  // typed ahead; empty when nothing changed. Reads the other pages' files
  // when the page, the page count or the message line changed.
  std::string next(const Editor& e);
  // The current page's outline as the last call saw the chart.
  std::string pageText();

 private:
  void readChart(const Editor& e);
  // The flow graph of the chart as last read, built again only after a change.
  const FlowGraph& graph();

  std::optional<ScreenView> last_;
  ChartDocument chart_;
  FlowGraph graph_;
  bool graphCurrent_ = false;
  int readPage_ = 0, readCount_ = 0;
  std::string readMessage_;
};

}  // namespace kestra
