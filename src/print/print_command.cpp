#include "print/print_command.h"

#include <initializer_list>

#include "model/keyboard.h"
#include "platform/printer_codes.h"
#include "print/print_band.h"
#include "store/input_line.h"
#include "store/page_commands.h"
#include "store/page_store.h"
#include "ui/prompts.h"
#include "ui/workspace.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

// Sends bytes with the port status tested after each; false at the first failure.
bool sendCodes(Editor& e, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes)
    if (!e.pf.printer.sendTested(b)) return false;
  return true;
}

void reportPrinterNotReady(Editor& e) {
  beep(e);
  showMessage(e, "PRINTER NOT READY");
  showPrompt(e, "Press any key to continue.");
  waitForKey(e);
}

int askPageNumber(Editor& e, const char* question) {
  showPrompt(e, question);
  readInputLine(e, 2);
  return readPageNumber(e.st.inputText);
}

// Ends the printer job once, also when a key wait throws out of the command.
class PrintJob {
 public:
  explicit PrintJob(Printer& printer) : printer_(printer) { printer_.begin(); }
  ~PrintJob() { end(); }
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  // False when the printer could not put out what it was sent.
  bool end() {
    if (!open_) return true;
    open_ = false;
    return printer_.end();
  }

 private:
  Printer& printer_;
  bool open_ = true;
};

enum class PageEnd { Printed, Stopped, PrinterFailed, StoreFailed, DiskFailed };

// Renders the 48 cells of the working page band by band and sends them.
PageEnd printWorkingPage(Editor& e) {
  for (int i = 1; i <= kRows; ++i) {
    for (int j = 1; j <= kCols; ++j) {
      e.st.cursorRow = static_cast<int16_t>(i);
      e.st.cursorCol = static_cast<int16_t>(j);
      e.st.currentCell = static_cast<int16_t>(cellNumber(i, j));
      e.st.currentSymbol = e.page.cellSymbol[i][j];
      drawZoomView(e);
      captureCellIntoBand(e, j);
    }
    if (printBand(e) == 1) return PageEnd::Stopped;
  }
  const std::initializer_list<uint8_t> threeLines = {kPrinterCr, kPrinterLf, kPrinterCr, kPrinterLf, kPrinterCr, kPrinterLf};
  if (!sendCodes(e, threeLines)) return PageEnd::PrinterFailed;
  return PageEnd::Printed;
}

// Sends the range; returns how it ended (Printed when every page went out).
PageEnd sendPages(Editor& e) {
  if (!sendCodes(e, {kPrinterEsc, '@', kPrinterEsc, 'A', 8})) return PageEnd::PrinterFailed;
  showPrompt(e, "Press Esc to stop.");

  e.st.diskError = 0;
  if (e.st.printFromFiles == 1 && (!storeCurrentPage(e) || e.st.diskError)) return PageEnd::StoreFailed;

  for (int p = e.st.firstPrintPage; p <= e.st.lastPrintPage; ++p) {
    if (e.st.printFromFiles == 1 && (!fetchPage(e, p) || e.st.diskError)) return PageEnd::DiskFailed;
    const PageEnd end = printWorkingPage(e);
    if (end == PageEnd::Stopped) break;
    if (end != PageEnd::Printed) return end;
  }
  if (!sendCodes(e, {kPrinterEsc, '@'})) return PageEnd::PrinterFailed;
  return PageEnd::Printed;
}

}  // namespace

void printCommand(Editor& e) {
  e.st.diskError = 0;
  int first = 1;
  int last = 1;
  if (e.st.pageCount != 1) {
    first = askPageNumber(e, "Starting Page: ");
    if (first < 1) first = 1;
    if (first > e.st.pageCount) first = e.st.pageCount;
    last = askPageNumber(e, "Ending Page: ");
    if (last == 0 || last > e.st.pageCount) last = e.st.pageCount;
  }
  printPages(e, first, last);
}

void printPages(Editor& e, int first, int last) {
  const int16_t savedCol = e.st.cursorCol;
  const int16_t savedRow = e.st.cursorRow;
  const SymbolCode savedSymbol = e.st.currentSymbol;
  const int16_t savedCell = e.st.currentCell;
  e.st.diskError = 0;

  e.st.firstPrintPage = static_cast<int16_t>(first);
  e.st.lastPrintPage = static_cast<int16_t>(last);
  e.st.printFromFiles = (last == e.st.currentPage && last == first) ? 0 : 1;
  // The working page as it stands: put back afterwards instead of read back.
  const ChartPage shown = e.page;

  PrintJob job(e.pf.printer);
  const PageEnd end = sendPages(e);
  if (end == PageEnd::PrinterFailed) {
    reportPrinterNotReady(e);
    job.end();
  } else if (end == PageEnd::StoreFailed || end == PageEnd::DiskFailed) {
    e.pf.printer.discard();
    job.end();
  } else if (!job.end()) {
    reportPrinterNotReady(e);  // the printed pages could not be written out
  }

  // Clean-up: the current page back in memory and the cursor where it was.
  if (e.st.printFromFiles == 1) e.page = shown;
  e.st.cursorCol = savedCol;
  e.st.cursorRow = savedRow;
  e.st.currentSymbol = savedSymbol;
  e.st.currentCell = savedCell;
  drawZoomView(e);
  toggleTextCursor(e);
}

}  // namespace kestra
