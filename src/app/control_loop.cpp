#include "app/control_loop.h"

#include <filesystem>
#include <system_error>

#include "app/editor_loop.h"
#include "model/keyboard.h"
#include "model/model.h"
#include "platform/files.h"
#include "store/chart_files.h"
#include "store/crash_recovery.h"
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

namespace {

// The chart as a fresh start leaves it: one page of empty cells.
bool isEmptyChart(const Editor& e) {
  if (e.st.pageCount != 1) return false;
  for (int n = 1; n <= kCells; ++n) {
    if (e.page.cellSymbol[cellRowOf(n)][cellColOf(n)] != kEmptySymbol) return false;
    for (int k = 1; k <= kLinesPerCell; ++k)
      if (e.page.cellText[n][k] != e.st.blankLine) return false;
  }
  return true;
}

}  // namespace

void loadStartChart(Editor& e, std::string_view name, const StartChartFailed& failed) {
  e.st.chartFileName = std::string(name);
  // A path that exists is the person's own, from the shell; any other name
  // is looked for as LOAD looks for a typed one.
  std::error_code ec;
  const bool given = std::filesystem::is_regular_file(e.st.chartFileName, ec);
  const std::string path = given ? e.st.chartFileName : resolveFileName(e.st.chartFileName);
  const bool there = !path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  // Told at once, before the screen's report waits for a key.
  if (!there && failed) failed(e.st.chartFileName + ": no such chart file");
  if (given)
    readChartFileAt(e, e.st.chartFileName);
  else
    readChartFile(e);
  if (e.st.diskError == 0) {
    e.st.chartSaved = 1;
  } else {
    if (there && failed) failed(e.st.chartFileName + ": cannot be opened as a chart (" + e.st.messageText + ")");
    if (isEmptyChart(e)) e.st.chartSaved = 1;
  }
  showHotkeyLine(e);
  showStatusLine(e);
}

void runControlLoop(Editor& e, std::string_view startChart, const StartChartFailed& failed,
                    const ChartDocument* newChart) {
  clearScreen(e.scr);
  e.pf.display.setMode(DisplayMode::Text);
  checkColorAdapter(e);
  showTitleScreen(e);
  bool first = true;
  for (;;) {
    initEditorState(e);
    buildTables(e);
    drawWorkspace(e);
    // A chart left by a crash comes before the one the command line names.
    bool recovered = false;
    if (e.journal) {
      if (first)
        recovered = offerCrashRecovery(e);
      else
        e.journal->start(e, true);
    }
    if (first && !startChart.empty() && !recovered) loadStartChart(e, startChart, failed);
    if (first && newChart && !recovered) {
      takeNewChart(e, *newChart);
      showHotkeyLine(e);
      showStatusLine(e);
    }
    first = false;
    runEditorLoop(e);
  }
}

}  // namespace kestra
