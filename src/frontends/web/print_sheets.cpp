/*
 * Feeds a print job to the file printer and a simulated paper printer side by side; end() passes
 * the pages to the browser unless the job failed, was discarded or has no pages.
 */
#include "frontends/web/print_sheets.h"

#include <emscripten.h>

// The page's print dialog: sheets are collected, then shown.
EM_JS(void, kestra_sheet, (const uint8_t* bits, int width, int height),
      { Module.kestraHost.sheet(HEAPU8.slice(bits, bits + (width >> 3) * height), width, height); });
EM_JS(void, kestra_print_sheets, (), { Module.kestraHost.printSheets(); });

namespace kestra {

void SheetPrinter::begin() {
  file_.begin();
  paper_ = std::make_unique<DotMatrixPrinter>();
  discarded_ = false;
}

bool SheetPrinter::sendTested(uint8_t byte) {
  const bool ok = file_.sendTested(byte);
  if (ok && paper_) paper_->feed(byte);
  return ok;
}

void SheetPrinter::send(const uint8_t* bytes, size_t n) {
  file_.send(bytes, n);
  if (paper_) paper_->feed(bytes, n);
}

void SheetPrinter::discard() {
  discarded_ = true;
  file_.discard();
}

bool SheetPrinter::end() {
  const bool ok = file_.end();
  // Moved into a local so that every return below frees the pages.
  const std::unique_ptr<DotMatrixPrinter> paper = std::move(paper_);
  if (!ok || discarded_ || !paper || file_.lastPageCount() == 0) return ok;
  paper->finish();
  // kestra_sheet copies the bits out of the heap with slice, so the pages need not outlive this
  // call.
  for (const PrintedPage& page : paper->pages()) kestra_sheet(page.bits.data(), page.width, page.height);
  kestra_print_sheets();
  return ok;
}

}  // namespace kestra
