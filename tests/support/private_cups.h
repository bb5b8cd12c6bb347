// A CUPS scheduler of the test's own: configuration, spool and socket in a
// temporary folder, CUPS_SERVER pointing at it while it lives, never the
// system's scheduler. It holds two queues: "pdf", a cups-pdf queue whose
// pages are the size of a chart page, and "raw", which writes the bytes of
// each job into raw.out through a pass-through filter; and "broken", whose
// filter fails, so that its jobs stop.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kestra::test {

class PrivateCups {
 public:
  PrivateCups();
  ~PrivateCups();  // stops the scheduler and puts CUPS_SERVER back
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Empty when the scheduler runs with both queues; else why not.
  const std::string& unavailable() const { return unavailable_; }
  // Whether cups-pdf can write PDFs here (it runs only for root).
  bool pdfQueueWorks() const;

  std::filesystem::path rawOutput() const { return folder_.path() / "raw.out"; }
  // Runs lpadmin, cupsdisable, cupsenable, ... on this scheduler; true on success.
  bool admin(const std::vector<std::string>& args) const;
  // Stops the scheduler (a server that no longer runs).
  void stop();

  // The jobs of a queue, finished ones too: id, title and IPP state.
  struct Job {
    int id = 0;
    std::string title;
    int state = 0;
  };
  std::vector<Job> jobs(const std::string& queue) const;
  // Waits (at most seconds) until no job of the queue is pending or printing.
  bool settle(const std::string& queue, double seconds = 10) const;
  // The PDF that cups-pdf wrote for job id titled title, once it is there
  // (cups-pdf writes into the PDF folder of the job's user).
  std::filesystem::path pdfOutput(const std::string& title, int id, double seconds = 10) const;

 private:
  TempFolder folder_;
  std::string socket_;
  std::string savedServer_;
  bool hadServer_ = false;
  pid_t pid_ = -1;
  std::string unavailable_;
};

}  // namespace kestra::test
