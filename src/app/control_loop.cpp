#include "app/control_loop.h"

#include <filesystem>
#include <system_error>

#include "app/editor_loop.h"
#include "model/keyboard.h"
#include "model/model.h"
#include "store/chart_files.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {

void checkColorAdapter(Editor& e) {
  e.st.hasColorAdapter = e.pf.display.probeColorAdapter() ? 1 : 0;
}

void showTitleScreen(Editor& e) {
  Screen& s = e.scr;
  // The equipment byte of this machine always records 80 x 25 colour, so the
  // "now running on your graphics monitor" notice never applies.
  if (e.st.hasColorAdapter) e.pf.display.setMode(DisplayMode::Graphics);
  writeText(s, 10, 37, "KESTRA", true);
  writeText(s, 12, 34, "Version  1.0", true);
  writeText(s, 14, 24, "A flowchart editor for the keyboard", true);
  if (!e.st.hasColorAdapter) {
    writeText(s, 20, 12, "THIS PROGRAM REQUIRES THE COLOR/GRAPHICS MONITOR ADAPTER.", true);
    beep(e);
  }
  writeText(s, 25, 28, "Press any key to continue.", false);
  waitForKey(e);
  if (!e.st.hasColorAdapter) throw ProgramEnd{};
  clearScreen(s);
}

void loadStartChart(Editor& e, std::string_view name) {
  e.st.chartFileName = std::string(name);
  // A path that exists is the person's own, from the shell; any other name
  // is looked for as LOAD looks for a typed one.
  std::error_code ec;
  if (std::filesystem::is_regular_file(e.st.chartFileName, ec))
    readChartFileAt(e, e.st.chartFileName);
  else
    readChartFile(e);
  showHotkeyLine(e);
  showStatusLine(e);
}

void runControlLoop(Editor& e, std::string_view startChart) {
  clearScreen(e.scr);
  e.pf.display.setMode(DisplayMode::Text);
  checkColorAdapter(e);
  showTitleScreen(e);
  bool first = true;
  for (;;) {
    initEditorState(e);
    buildTables(e);
    drawWorkspace(e);
    if (first && !startChart.empty()) loadStartChart(e, startChart);
    first = false;
    runEditorLoop(e);
  }
}

}  // namespace kestra
