#include "printer/file_printer.h"

#include <cstdio>

#include "printer/page_output.h"

namespace kestra {

FilePrinter::FilePrinter(std::string folder) : folder_(std::move(folder)) {}

FilePrinter::~FilePrinter() {
  if (file_) std::fclose(file_);
}

std::string FilePrinter::spoolPath() const { return folder_.empty() ? "LPT1.PRN" : folder_ + "/LPT1.PRN"; }
std::string FilePrinter::pdfPath() const { return folder_.empty() ? "LPT1.PDF" : folder_ + "/LPT1.PDF"; }

void FilePrinter::begin() {
  if (file_) std::fclose(file_);
  file_ = std::fopen(spoolPath().c_str(), "wb");
  failed_ = file_ == nullptr;
  paper_ = std::make_unique<DotMatrixPrinter>();
  lastError_.clear();
}

void FilePrinter::write(uint8_t byte) {
  if (!file_ || failed_) return;
  if (std::fputc(byte, file_) == EOF) {
    failed_ = true;
    return;
  }
  paper_->feed(byte);
}

bool FilePrinter::sendTested(uint8_t byte) {
  write(byte);
  if (file_ && !failed_ && std::fflush(file_) != 0) failed_ = true;
  return file_ && !failed_;
}

void FilePrinter::sendUntested(uint8_t byte) { write(byte); }

void FilePrinter::end() {
  if (!file_) return;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  paper_->finish();
  const auto pages = paper_->pages();
  paper_.reset();
  if (pages.empty()) {
    std::remove(pdfPath().c_str());
    return;
  }
  lastError_ = writePagesPdf(pages, pdfPath());
}

}  // namespace kestra
