// The first parallel port as the spool file LPT1.PRN in a folder; when a
// job ends the stream is also rendered to LPT1.PDF beside it.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/platform.h"
#include "printer/dot_matrix.h"
#include "printer/page_output.h"

namespace kestra {

class FilePrinter : public Printer {
 public:
  // Writes a job's pages as a PDF: empty on success, else what went wrong.
  using PdfWriter = std::string (*)(const std::vector<PrintedPage>& pages, const std::string& path);

  explicit FilePrinter(std::string folder, PdfWriter writePdf = writePagesPdf);
  ~FilePrinter() override;
  // Creates LPT1.PRN empty; when that fails, every tested send of the job fails.
  void begin() override;
  // Writes the byte and flushes it; false once anything could not be written.
  bool sendTested(uint8_t byte) override;
  void sendUntested(uint8_t byte) override;
  void send(const uint8_t* bytes, size_t n) override;
  // Closes LPT1.PRN and renders what was written into LPT1.PDF (which is
  // removed when the job put nothing on paper). The PDF is written beside
  // and put in place when complete, so a failure keeps the previous one.
  // False when LPT1.PRN or LPT1.PDF could not be written.
  bool end() override;
  void discard() override { discarded_ = true; }

  std::string spoolPath() const;
  std::string pdfPath() const;
  // How many pages the last end() put into LPT1.PDF.
  int lastPageCount() const { return lastPageCount_; }
  // What went wrong in the last end(), or empty.
  const std::string& lastError() const { return lastError_; }

 private:
  void write(const uint8_t* bytes, size_t n);

  std::string folder_;
  PdfWriter writePdf_;
  TextOut spool_;
  bool failed_ = false;
  bool discarded_ = false;
  std::unique_ptr<DotMatrixPrinter> paper_;
  std::string lastError_;
  int lastPageCount_ = 0;
};

}  // namespace kestra
