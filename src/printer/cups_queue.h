// One print job on a CUPS queue, through libcups: the queue is looked up and
// its state checked, the job is created, later given its one document (or
// cancelled). Every exchange with the server gives up after a few seconds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

typedef struct _http_s http_t;

namespace kestra {

// The longest wait for one answer of the server.
constexpr int kQueueTimeoutMs = 3000;

// The destination lp would print to: LPDEST, PRINTER, the Default of the
// user's lpoptions and then the system's, then the server's default;
// nothing when there is none or no server answers.
std::optional<std::string> defaultQueue(int timeoutMs = kQueueTimeoutMs);

// Whether a name given for a queue can stand for one: printable characters
// other than space, "/", "\", "#", quotes; at most 127 of them.
bool validQueueName(std::string_view name);

class CupsJob {
 public:
  enum class Format { Pdf, Raw };

  CupsJob() = default;
  ~CupsJob();  // cancels a job that was created and never finished
  CupsJob(const CupsJob&) = delete;
  CupsJob& operator=(const CupsJob&) = delete;

  // Connects, checks that the queue exists, is not stopped and accepts
  // jobs, and creates a job titled title. False with why() on failure.
  bool create(const std::string& queue, const std::string& title, Format format, int timeoutMs = kQueueTimeoutMs);
  // Sends the job's one document and waits a moment (at most timeoutMs) to
  // see the server refuse, stop or abort it. False with why() on failure.
  bool finish(std::string_view document);
  // Withdraws the created job from the queue.
  void cancel();

  int id() const { return id_; }
  const std::string& why() const { return why_; }

 private:
  bool fail(const std::string& why);
  void disconnect();
  // The job's state after it was sent, once the server has decided or the
  // wait ran out.
  bool watchOutcome();

  http_t* http_ = nullptr;
  std::string queue_;
  std::string why_;
  Format format_ = Format::Pdf;
  int timeoutMs_ = kQueueTimeoutMs;
  int id_ = 0;
};

}  // namespace kestra
