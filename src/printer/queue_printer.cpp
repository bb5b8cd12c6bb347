/*
 * Sends one print stream two ways: into the file printer, and into a job on a CUPS queue when one
 * is picked. begin() picks the queue and creates the job before the first byte arrives, the send
 * calls feed the file and gather the raw stream, and end() closes the file first, because the
 * queue route takes its PDF and page count from there. An empty queue_ means the file alone, while
 * a non-empty queueFailure_ marks a job that has already failed but is still carried on to its
 * report.
 */
#include "printer/queue_printer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "printer/cups_queue.h"

namespace kestra {

std::optional<PrinterChoice> parsePrinterChoice(std::string_view text) {
  if (text == "file") return PrinterChoice{PrinterChoice::Kind::File, ""};
  if (text == "default") return PrinterChoice{PrinterChoice::Kind::Default, ""};
  if (text == "auto") return PrinterChoice{PrinterChoice::Kind::Auto, ""};
  if (!validQueueName(text)) return std::nullopt;
  return PrinterChoice{PrinterChoice::Kind::Queue, std::string(text)};
}

std::optional<PrinterChoice> choosePrinter(const char* flag, std::string& why) {
  const char* env = std::getenv("KESTRA_PRINTER");
  // An empty KESTRA_PRINTER counts as unset, but an empty flag does not fall back: it is parsed as
  // it stands.
  const char* text = flag ? flag : (env && *env ? env : "file");
  auto choice = parsePrinterChoice(text);
  if (!choice)
    why = std::string(flag ? "" : "KESTRA_PRINTER: ") + "no printer can be called \"" + text +
          "\" (a queue name, default, auto or file)";
  return choice;
}

std::string pagesText(int pages) { return std::to_string(pages) + (pages == 1 ? " page" : " pages"); }

std::string homeRelative(const std::string& folder) {
  std::error_code ec;
  std::string path = std::filesystem::absolute(folder.empty() ? "." : folder, ec).lexically_normal().string();
  if (ec) path = folder;
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  const char* home = std::getenv("HOME");
  if (home && *home) {
    std::string h = home;
    if (h.size() > 1 && h.back() == '/') h.pop_back();
    if (path == h) return "~";
    // The character after the prefix must be a slash, so that with HOME=/home/u the folder
    // /home/u/charts becomes ~/charts while /home/user stays whole. A home of "/" shortens nothing
    // below it.
    if (h != "/" && path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
      return "~" + path.substr(h.size());
  }
  return path;
}

QueuePrinter::QueuePrinter(std::string folder, PrinterChoice choice, bool raw, Title title, Report report)
    : file_(std::move(folder)), choice_(std::move(choice)), raw_(raw), title_(std::move(title)), report_(std::move(report)) {}

QueuePrinter::~QueuePrinter() = default;

std::string QueuePrinter::pickQueue() {
  switch (choice_.kind) {
    case PrinterChoice::Kind::File:
      return "";
    case PrinterChoice::Kind::Queue:
      return choice_.queue;
    case PrinterChoice::Kind::Default:
    case PrinterChoice::Kind::Auto:
      break;
  }
  if (auto found = defaultQueue()) return *found;
  if (choice_.kind == PrinterChoice::Kind::Default) {
    // The words returned stand in for a queue name: they keep queue_ from being empty, so end()
    // takes the queue route and tells of the failure. With Auto the same lack of a printer quietly
    // means the file alone.
    queueFailure_ = "no default printer is set up";
    return "the default printer";
  }
  return "";
}

void QueuePrinter::begin() {
  file_.begin();
  stream_.clear();
  stopped_ = false;
  discarded_ = false;
  // The state of the last job must be cleared before pickQueue(), which may itself set
  // queueFailure_.
  queueFailure_.clear();
  job_.reset();
  queue_ = pickQueue();
  // No job is created after a failed pick, so job_ may be null although queue_ is not empty;
  // endOnQueue() looks at queueFailure_ before it touches the job.
  if (queue_.empty() || !queueFailure_.empty()) return;
  job_ = std::make_unique<CupsJob>();
  std::string title = title_ ? title_() : "";
  if (title.empty()) title = "KESTRA chart";
  if (!job_->create(queue_, title, raw_ ? CupsJob::Format::Raw : CupsJob::Format::Pdf)) queueFailure_ = job_->why();
}

bool QueuePrinter::sendTested(uint8_t byte) {
  const bool written = file_.sendTested(byte);
  if (written && !queueFailure_.empty()) file_.discard();  // the earlier printout stays
  if (written && !queue_.empty()) stream_.push_back(static_cast<char>(byte));
  // A byte the file took is still refused when the queue has failed, which lets the sender notice
  // at its first tested byte.
  return written && queueFailure_.empty();
}

void QueuePrinter::sendUntested(uint8_t byte) { send(&byte, 1); }

void QueuePrinter::send(const uint8_t* bytes, size_t n) {
  file_.send(bytes, n);
  if (!queue_.empty()) stream_.append(reinterpret_cast<const char*>(bytes), n);
}

void QueuePrinter::discard() {
  discarded_ = true;
  file_.discard();
}

std::string QueuePrinter::fileReport(int pages) const {
  const std::string folder = homeRelative(std::filesystem::path(file_.pdfPath()).parent_path().string());
  if (pages == 0) return "Printed no page (LPT1.PRN in " + folder + ")";
  return "Printed " + pagesText(pages) + " to LPT1.PDF in " + folder;
}

bool QueuePrinter::end() {
  const bool fileOk = file_.end();
  if (!queue_.empty()) return endOnQueue(fileOk);
  if (!report_) return fileOk;
  if (!fileOk)
    report_("Printing failed: " + file_.lastError(), true);
  else if (discarded_)
    report_("Printing stopped: nothing was printed", true);
  else if (stopped_)
    report_("Printing stopped: " + fileReport(file_.lastPageCount()), false);
  else
    report_(fileReport(file_.lastPageCount()), false);
  return fileOk;
}

bool QueuePrinter::endOnQueue(bool fileOk) {
  // Taking the job out of the member frees it on whichever return is reached.
  const std::unique_ptr<CupsJob> job = std::move(job_);
  auto tell = [this](const std::string& line, bool failed) {
    if (report_) report_(line, failed);
  };
  if (!queueFailure_.empty()) {
    tell("Could not print on " + queue_ + ": " + queueFailure_, true);
    return false;
  }
  if (stopped_ || discarded_ || !fileOk) {
    job->cancel();
    if (!fileOk)
      tell("Could not print on " + queue_ + ": " + file_.lastError(), true);
    else
      tell("Printing stopped: nothing was sent to " + queue_, true);
    // A stop by the user is not a failure: with the file ended well this returns true, though the
    // report is marked as failed.
    return fileOk;
  }
  std::string document;
  if (raw_) {
    document = std::move(stream_);
  } else if (file_.lastPageCount() > 0) {
    std::ifstream in(file_.pdfPath(), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    if (!in.good() && !in.eof()) {
      job->cancel();
      tell("Could not print on " + queue_ + ": " + file_.pdfPath() + " cannot be read", true);
      return false;
    }
    document = all.str();
  }
  // A job was created at begin(), so one with nothing to print has to be cancelled rather than
  // left waiting for a document. This still counts as success.
  if (document.empty()) {
    job->cancel();
    tell("Printed no page on " + queue_, false);
    return true;
  }
  if (!job->finish(document)) {
    tell("Could not print on " + queue_ + ": " + job->why(), true);
    return false;
  }
  const int pages = file_.lastPageCount();
  tell(raw_ ? "Printed " + pagesText(pages) + " on " + queue_ + " (raw)" : "Printed " + pagesText(pages) + " on " + queue_, false);
  return true;
}

}  // namespace kestra
