// Pages of a chart printed as bit images, with no editor: each cell drawn
// enlarged in the zoom window of a screen, captured into the print band and
// sent band by band.
#pragma once

#include <initializer_list>
#include <span>

#include "chart/document.h"
#include "platform/platform.h"
#include "print/print_band.h"

namespace kestra {

// What printing draws on, sends to and listens to for Esc.
struct PrintParts {
  Screen& screen;
  Printer& printer;
  Keyboard& keyboard;
  BlockImage& capture;
  PrintBand& band;
};

enum class PageEnd { Printed, Stopped, PrinterFailed };

// Sends bytes with the port status tested after each; false at the first failure.
bool sendTested(Printer& printer, std::initializer_list<uint8_t> bytes);
// The set-up before the first page (reset, 8/72 inch line spacing) and the
// reset after the last.
bool sendPrinterSetUp(Printer& printer);
bool sendPrinterReset(Printer& printer);
// The 48 cells of page band by band, then the space after the page.
PageEnd printPage(PrintParts& parts, const DocumentPage& page);
// The 48 cells of page drawn and captured in the zoom window as printPage
// draws and captures them, with no band and nothing sent: all that a sink
// of the screen hears of a print.
void tracePage(Screen& screen, BlockImage& capture, const DocumentPage& page);
// Set-up, pages and reset: Printed also when Esc stopped a page.
PageEnd printDocumentPages(PrintParts& parts, std::span<const DocumentPage> pages);

}  // namespace kestra
