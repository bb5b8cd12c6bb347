// The printer port of the web page: LPT1.PRN and LPT1.PDF as in the window,
// and when a job has put pages on paper, the page gets them as sheets for
// the browser's print dialog.
#pragma once

#include <memory>

#include "printer/dot_matrix.h"
#include "printer/file_printer.h"

namespace kestra {

class SheetPrinter : public Printer {
 public:
  explicit SheetPrinter(FilePrinter& file) : file_(file) {}
  void begin() override;
  bool sendTested(uint8_t byte) override;
  void sendUntested(uint8_t byte) override { send(&byte, 1); }
  void send(const uint8_t* bytes, size_t n) override;
  // Ends the files; then hands the printed pages to the page, which opens
  // the print dialog with them.
  bool end() override;
  void discard() override;
  void stopped() override { file_.stopped(); }

 private:
  FilePrinter& file_;
  std::unique_ptr<DotMatrixPrinter> paper_;
  bool discarded_ = false;
};

}  // namespace kestra
