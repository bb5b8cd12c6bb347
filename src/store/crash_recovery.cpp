#include "store/crash_recovery.h"

#include "chart/chart_file.h"
#include "model/model.h"
#include "platform/files.h"
#include "store/disk_error.h"
#include "store/journal.h"
#include "store/page_store.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {

namespace {

// The journaled chart becomes the editor's: every page but the current one
// into its page file, the current one into the working page.
bool bringBack(Editor& e, const JournaledChart& c) {
  EditorState& st = e.st;
  const ChartDocument chart = journaledDocument(c);
  const bool written = guarded(e, [&] {
    for (int p = 1; p <= c.pageCount; ++p)
      if (p != c.currentPage) writePageFile(e, c.pageFileName[static_cast<size_t>(p)], chart.page(p));
  });
  if (!written) return false;
  e.pageFileName = c.pageFileName;
  putDocumentPage(e.page, chart.page(c.currentPage));
  st.pageCount = static_cast<int16_t>(c.pageCount);
  st.currentPage = static_cast<int16_t>(c.currentPage);
  placeCursorCell(st, c.cursorRow, c.cursorCol);
  st.chartSaved = 0;
  return true;
}

bool keepAside(Editor& e, const JournaledChart& c) {
  return guarded(e, [&] {
    replaceFile(kRecoveredChartName, chartFileBytes(journaledDocument(c)));
  });
}

}  // namespace

bool offerCrashRecovery(Editor& e) {
  ChangeJournal& journal = *e.journal;
  const JournalReading left = readJournal();
  if (!left.leftByCrash()) {
    journal.start(e, true);
    return false;
  }
  bool unasked = journal.recoverUnasked;
  for (;;) {
    bool yes = unasked;
    unasked = false;  // after a failure the person decides
    if (!yes) {
      showMessage(e, "CHART LEFT BY A CRASH");
      yes = askYesNo(e, "Recover it (Y/N)?");
    }
    const bool done = yes ? bringBack(e, left.chart) : keepAside(e, left.chart);
    if (!done && yes) continue;  // asked again: N may still keep it aside
    clearMessageLine(e);
    showHotkeyLine(e);
    showStatusLine(e);
    if (yes) redrawCells(e, kWholePage);
    // A chart that could not be kept aside stays in the old journal, which
    // is not replaced: the next start offers it again.
    if (done) journal.start(e, !yes);
    return yes;
  }
}

}  // namespace kestra
