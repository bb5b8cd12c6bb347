/*
 * Sends each job two ways, to the spool file and to an emulated printer in memory whose pages
 * end() hands to the PDF writer. begin() sets up both and must come before any bytes. failed_
 * latches the first spool failure, after which the job's remaining bytes reach neither.
 */
#include "printer/file_printer.h"

#include <cstdio>

namespace kestra {

FilePrinter::FilePrinter(std::string folder, PdfWriter writePdf) : folder_(std::move(folder)), writePdf_(writePdf) {}

FilePrinter::~FilePrinter() = default;

std::string FilePrinter::spoolPath() const { return folder_.empty() ? kSpoolFileName : folder_ + "/" + kSpoolFileName; }
std::string FilePrinter::pdfPath() const {
  return folder_.empty() ? kPrintoutFileName : folder_ + "/" + kPrintoutFileName;
}

void FilePrinter::begin() {
  failed_ = false;
  discarded_ = false;
  try {
    clearOwnFileName(spoolPath());
    spool_.create(spoolPath());
  } catch (const DiskFailure&) {
    failed_ = true;
  }
  // Made even when the spool failed, because end() returns true early without a paper and would
  // hide the failure.
  paper_ = std::make_unique<DotMatrixPrinter>();
  lastError_.clear();
  lastPageCount_ = 0;
}

void FilePrinter::write(const uint8_t* bytes, size_t n) {
  if (!spool_.isOpen() || failed_) return;
  try {
    spool_.write(std::string_view(reinterpret_cast<const char*>(bytes), n));
  } catch (const DiskFailure&) {
    failed_ = true;
    return;
  }
  // Comes after the spool write, so bytes whose write failed are not printed.
  paper_->feed(bytes, n);
}

bool FilePrinter::sendTested(uint8_t byte) {
  write(&byte, 1);
  if (spool_.isOpen() && !failed_) {
    try {
      spool_.flush();
    } catch (const DiskFailure&) {
      failed_ = true;
    }
  }
  return spool_.isOpen() && !failed_;
}

void FilePrinter::sendUntested(uint8_t byte) { write(&byte, 1); }

void FilePrinter::send(const uint8_t* bytes, size_t n) { write(bytes, n); }

bool FilePrinter::end() {
  if (!paper_) return true;
  if (spool_.isOpen()) {
    try {
      spool_.close();
    } catch (const DiskFailure&) {
      failed_ = true;
    }
  }
  // Taken out before the checks below, so each outcome ends the job and a repeated end() just
  // returns true.
  const std::unique_ptr<DotMatrixPrinter> paper = std::move(paper_);
  if (failed_) lastError_ = spoolPath() + ": cannot be written";
  // A job that failed leaves the last good printout in place.
  if (failed_ || discarded_) return !failed_;
  paper->finish();
  const auto pages = paper->pages();
  lastPageCount_ = static_cast<int>(pages.size());
  if (pages.empty()) {
    // Removes the previous job's printout, which would otherwise pass for this one's.
    std::remove(pdfPath().c_str());
    return true;
  }
  try {
    clearOwnFileName(pdfPath());
  } catch (const DiskFailure&) {
    lastError_ = pdfPath() + ": cannot be written";
    return false;
  }
  lastError_ = writePdf_(pages, pdfPath());
  return lastError_.empty();
}

}  // namespace kestra
