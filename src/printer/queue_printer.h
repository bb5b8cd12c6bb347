// The printer port as the system's printers see it: every job is kept in
// LPT1.PRN and LPT1.PDF as before (the record of the last print), and when a
// CUPS queue is chosen the job goes there once the stream ends: the pages
// as PDF (the bytes of LPT1.PDF), or with raw the ESC/P stream itself (the
// bytes of LPT1.PRN). Where the pages went, or why they did not, is told
// once per job through the report callback.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "printer/file_printer.h"

namespace kestra {

class CupsJob;

// What --printer (or KESTRA_PRINTER) asks for.
struct PrinterChoice {
  enum class Kind { File, Default, Auto, Queue };
  Kind kind = Kind::File;
  std::string queue;  // for Queue
};

// "file", "default", "auto" or a queue name; nothing for a text that can be
// no queue's name.
std::optional<PrinterChoice> parsePrinterChoice(std::string_view text);
// The choice a command line makes: its --printer value when it has one,
// else KESTRA_PRINTER, else the file. Nothing, with why, for a bad value.
std::optional<PrinterChoice> choosePrinter(const char* flag, std::string& why);

class QueuePrinter : public Printer {
 public:
  // Told where a job's pages went, or why they did not go: one line.
  using Report = std::function<void(const std::string& line, bool failed)>;
  // The job's title: the chart's name.
  using Title = std::function<std::string()>;

  QueuePrinter(std::string folder, PrinterChoice choice, bool raw, Title title, Report report);
  ~QueuePrinter() override;

  // Begins LPT1.PRN and, for a queue, creates the job there; when the queue
  // cannot take it every tested send fails.
  void begin() override;
  bool sendTested(uint8_t byte) override;
  void sendUntested(uint8_t byte) override;
  void send(const uint8_t* bytes, size_t n) override;
  // Ends LPT1.PRN and LPT1.PDF, then hands the job to the queue (or cancels
  // it after a failure or Esc) and reports; false when the job failed.
  bool end() override;
  void discard() override;
  void stopped() override { stopped_ = true; }

 private:
  // The queue this job goes to; empty for the file alone.
  std::string pickQueue();
  std::string fileReport(int pages) const;
  bool endOnQueue(bool fileOk);

  FilePrinter file_;
  PrinterChoice choice_;
  bool raw_;
  Title title_;
  Report report_;
  std::unique_ptr<CupsJob> job_;
  std::string queue_;
  std::string queueFailure_;
  std::string stream_;
  bool stopped_ = false;
  bool discarded_ = false;
};

// "1 page" / "3 pages".
std::string pagesText(int pages);
// The folder as a person reads it: under the home folder as "~/...".
std::string homeRelative(const std::string& folder);

}  // namespace kestra
