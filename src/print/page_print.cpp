/*
 * Draws chart cells in the zoom window, gathers each grid row's pictures into the print band and
 * sends the band before the next row starts. The document-level path puts the set-up codes before
 * the first page and a reset after the last.
 */
#include "print/page_print.h"

#include "drawing/cell_drawing.h"
#include "platform/printer_codes.h"

namespace kestra {

bool sendTested(Printer& printer, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes)
    if (!printer.sendTested(b)) return false;
  return true;
}

bool sendPrinterSetUp(Printer& printer) {
  return sendTested(printer, {kPrinterEsc, kPrinterReset, kPrinterEsc, kPrinterLineSpacing, 8});
}

bool sendPrinterReset(Printer& printer) { return sendTested(printer, {kPrinterEsc, kPrinterReset}); }

PageEnd printPage(PrintParts& parts, const DocumentPage& page) {
  // Each row overwrites all four column slots, so the band needs no clearing in between.
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      drawZoomCell(parts.screen, page.cell(row, col), parts.capture);
      captureCellIntoBand(parts.screen, parts.capture, parts.band, col);
    }
    if (printBand(parts.band, parts.printer, parts.keyboard) == 1) return PageEnd::Stopped;
  }
  if (!sendTested(parts.printer, {kPrinterCr, kPrinterLf, kPrinterCr, kPrinterLf, kPrinterCr, kPrinterLf}))
    return PageEnd::PrinterFailed;
  return PageEnd::Printed;
}

void tracePage(Screen& screen, BlockImage& capture, const DocumentPage& page) {
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      drawZoomCell(screen, page.cell(row, col), capture);
      captureBlock(screen, zoomLeft, zoomTop, zoomRight, zoomBottom, capture);
    }
}

PageEnd printDocumentPages(PrintParts& parts, std::span<const DocumentPage> pages) {
  if (!sendPrinterSetUp(parts.printer)) return PageEnd::PrinterFailed;
  for (const DocumentPage& page : pages) {
    const PageEnd end = printPage(parts, page);
    // A stop still reaches the reset below, so the printer does not keep the 8/72 inch line
    // spacing; a printer failure returns at once, without a reset.
    if (end == PageEnd::Stopped) break;
    if (end != PageEnd::Printed) return end;
  }
  return sendPrinterReset(parts.printer) ? PageEnd::Printed : PageEnd::PrinterFailed;
}

}  // namespace kestra
