#include "print/print_command.h"

#include "model/keyboard.h"
#include "model/model.h"
#include "print/page_print.h"
#include "store/disk_error.h"
#include "ui/input_line.h"
#include "store/page_commands.h"
#include "store/page_store.h"
#include "ui/prompts.h"
#include "ui/workspace.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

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

enum class PrintEnd { Printed, PrinterFailed, DiskFailed };

// Sends the range: the working page alone from memory, or else every page
// read from its file after the current one was stored.
PrintEnd sendPages(Editor& e, PrintRange range, bool fromFiles) {
  PrintParts parts{e.scr, e.pf.printer, e.pf.keyboard, e.zoomSaveBuffer, e.rasterBuffer};
  if (!sendPrinterSetUp(e.pf.printer)) return PrintEnd::PrinterFailed;
  showPrompt(e, "Press Esc to stop.");

  e.st.diskError = 0;
  if (fromFiles && (!storeCurrentPage(e) || e.st.diskError)) return PrintEnd::DiskFailed;
  DocumentPage page = documentPage(e.page);
  for (int p = range.first; p <= range.last; ++p) {
    if (fromFiles && (!guarded(e, [&] { page = readStoredPage(e, p); }) || e.st.diskError)) return PrintEnd::DiskFailed;
    const PageEnd end = printPage(parts, page);
    if (end == PageEnd::Stopped) {
      e.pf.printer.stopped();
      break;
    }
    if (end == PageEnd::PrinterFailed) return PrintEnd::PrinterFailed;
  }
  return sendPrinterReset(e.pf.printer) ? PrintEnd::Printed : PrintEnd::PrinterFailed;
}

}  // namespace

PrintRange askPrintRange(Editor& e) {
  PrintRange range;
  const int count = e.st.pageCount;
  if (count == 1) return range;
  range.first = askPageNumber(e, "Starting Page: ");
  if (range.first < 1) range.first = 1;
  if (range.first > count) range.first = count;
  range.last = askPageNumber(e, "Ending Page: ");
  if (range.last == 0 || range.last > count) range.last = count;
  return range;
}

void printCommand(Editor& e) {
  e.st.diskError = 0;
  const PrintRange range = askPrintRange(e);
  printPages(e, range.first, range.last);
}

void printPages(Editor& e, int first, int last) {
  e.st.diskError = 0;
  const bool fromFiles = !(last == e.st.currentPage && last == first);

  PrintJob job(e.pf.printer);
  const PrintEnd end = sendPages(e, {first, last}, fromFiles);
  if (end == PrintEnd::PrinterFailed) {
    reportPrinterNotReady(e);
    job.end();
  } else if (end == PrintEnd::DiskFailed) {
    e.pf.printer.discard();
    job.end();
  } else if (!job.end()) {
    reportPrinterNotReady(e);  // the printed pages could not be written out
  }

  // Clean-up: the zoom window shows the current cell again.
  drawZoomView(e);
  toggleTextCursor(e);
}

}  // namespace kestra
