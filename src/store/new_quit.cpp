#include "store/new_quit.h"

#include "ui/prompts.h"

namespace kestra {

void newChart(Editor& e) {
  if (e.st.chartSaved == 0 && !askSure(e)) return;
  e.st.restartFlag = 1;
  e.pf.display.chartNamed("");
}

void quitProgram(Editor& e) {
  if (e.st.chartSaved == 0 && !askSure(e)) return;
  // Files are opened and closed within each operation: none is open here.
  e.pf.display.setMode(DisplayMode::Text);
  clearScreen(e.scr);
  if (e.journal) e.journal->end();
  throw ProgramEnd{};
}

}  // namespace kestra
