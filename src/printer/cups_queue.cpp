/*
 * Finds a default print queue and sends one document to a CUPS server as one job. A job goes
 * through create, which connects, checks the queue and opens the job, then finish, which streams
 * the document and watches briefly for a refusal. Both share the connection and the job id, and
 * cancelling needs the two together, so the code cancels before it disconnects. Closing the
 * connection after a successful send is what keeps the destructor from cancelling the job. A
 * failure leaves its reason, worded for a person, in why_.
 */
#include "printer/cups_queue.h"

#include <cups/cups.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace kestra {
namespace {

// How long a sent job is watched for the server to refuse or abort it.
constexpr int kOutcomeWindowMs = 2000;

// No question to a person for a password: a queue that wants one fails.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// Ends a wait for the server as soon as the connection's timeout runs out.
int giveUp(http_t*, void*) { return 0; }

// Returns null when no connection is made; otherwise the caller owns the connection and must close
// it. The connect limit also bounds later waits on the connection, given there in seconds: 1500 ms
// becomes 1.5.
http_t* connectServer(int timeoutMs) {
  cupsSetPasswordCB2(noPassword, nullptr);
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr);
  if (http) httpSetTimeout(http, timeoutMs / 1000.0, giveUp, nullptr);
  return http;
}

std::string serverName() {
  const std::string server = cupsServer();
  return server.empty() || server[0] == '/' ? "the CUPS server" : "the CUPS server " + server;
}

// Reads the CUPS library's record of the latest request, so call it before another request, a
// cancel included, replaces that record.
std::string lastError() {
  const char* text = cupsLastErrorString();
  if (cupsLastError() == IPP_STATUS_ERROR_INTERNAL) return "no answer from " + serverName();
  return text && *text ? text : "no answer";
}

// A state reason worth telling a person, without the severity suffix.
std::string stateReason(const char* reasons) {
  if (!reasons) return "";
  std::string first(reasons);
  // Only the first reason of the list counts: "media-empty-warning,toner-low-report" ends as
  // "media-empty".
  first = first.substr(0, first.find(','));
  for (const char* suffix : {"-error", "-warning", "-report"}) {
    const std::string s(suffix);
    if (first.size() > s.size() && first.compare(first.size() - s.size(), s.size(), s) == 0)
      first.resize(first.size() - s.size());
  }
  return first == "none" ? "" : first;
}

// The "Default" line of an lpoptions file: the queue's name (an instance
// after "/" prints on its queue).
std::optional<std::string> lpoptionsDefault(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string keyword, name;
    if (!(words >> keyword >> name) || keyword != "Default") continue;
    name = name.substr(0, name.find('/'));
    if (!name.empty()) return name;
  }
  return std::nullopt;
}

// The queue's state, from its printer or class.
struct QueueState {
  bool found = false;
  std::string error;  // the server did not answer the question
  int state = IPP_PSTATE_IDLE;
  bool accepting = true;
  std::string reason;
};

// Asks for the name as a printer, and as a class only when the server answers "not found". When
// neither exists, found stays false and error stays empty, which create tells apart from a request
// that failed.
QueueState askQueue(http_t* http, const std::string& name) {
  static const char* const wanted[] = {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs"};
  QueueState q;
  for (const char* kind : {"printers", "classes"}) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/%s/%s", kind,
                     name.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* answer = cupsDoRequest(http, request, "/");
    const ipp_status_t status = cupsLastError();
    if (answer && status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
      q.found = true;
      // An attribute missing from the answer keeps its default, so the queue then counts as idle
      // and accepting.
      if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM)) q.state = ippGetInteger(a, 0);
      if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        q.accepting = ippGetBoolean(a, 0);
      if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state-reasons", IPP_TAG_KEYWORD))
        q.reason = stateReason(ippGetString(a, 0, nullptr));
      ippDelete(answer);
      return q;
    }
    ippDelete(answer);
    if (status != IPP_STATUS_ERROR_NOT_FOUND) {
      q.error = lastError();
      return q;
    }
  }
  return q;
}

}  // namespace

// Tries the environment, then the user's lpoptions, then the system-wide one, and asks the server
// last, so the timeout matters only when the local sources name nothing. The name is not checked
// for being a real queue.
std::optional<std::string> defaultQueue(int timeoutMs) {
  for (const char* variable : {"LPDEST", "PRINTER"}) {
    const char* name = std::getenv(variable);
    if (name && *name && std::string_view(name) != "lp") return std::string(name);
  }
  const char* home = std::getenv("HOME");
  const char* serverRoot = std::getenv("CUPS_SERVERROOT");
  const std::string files[] = {home && *home ? std::string(home) + "/.cups/lpoptions" : "",
                               std::string(serverRoot && *serverRoot ? serverRoot : "/etc/cups") + "/lpoptions"};
  for (const std::string& file : files)
    if (auto name = lpoptionsDefault(file)) return name;

  http_t* http = connectServer(timeoutMs);
  if (!http) return std::nullopt;
  std::optional<std::string> name;
  if (ipp_t* answer = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/")) {
    if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-name", IPP_TAG_NAME))
      if (const char* text = ippGetString(a, 0, nullptr)) name = text;
    ippDelete(answer);
  }
  httpClose(http);
  return name;
}

// Accepts 1 to 127 bytes of printable ASCII without spaces, slashes, "#" or quotes; bytes from 127
// up are refused, so a name with an accented letter fails.
bool validQueueName(std::string_view name) {
  if (name.empty() || name.size() > 127) return false;
  for (unsigned char c : name)
    if (c <= ' ' || c >= 127 || c == '/' || c == '\\' || c == '#' || c == '"' || c == '\'') return false;
  return true;
}

CupsJob::~CupsJob() {
  cancel();
  disconnect();
}

void CupsJob::disconnect() {
  if (http_) httpClose(http_);
  http_ = nullptr;
}

// Forgets the job id without telling the server, so a caller whose job already exists there must
// call cancel first. The result is false in every case, so callers can return it directly.
bool CupsJob::fail(const std::string& why) {
  why_ = why;
  disconnect();
  id_ = 0;
  return false;
}

bool CupsJob::create(const std::string& queue, const std::string& title, Format format, int timeoutMs) {
  cancel();
  disconnect();
  why_.clear();
  queue_ = queue;
  format_ = format;
  timeoutMs_ = timeoutMs;
  http_ = connectServer(timeoutMs);
  if (!http_) return fail("no answer from " + serverName());

  const QueueState q = askQueue(http_, queue);
  if (!q.error.empty()) return fail(q.error);
  if (!q.found) return fail("no such queue");
  // "paused" adds nothing to "stopped" and is left out, while "media-jam" gives "the queue is
  // stopped (media-jam)".
  if (q.state == IPP_PSTATE_STOPPED)
    return fail(q.reason.empty() || q.reason == "paused" ? "the queue is stopped"
                                                         : "the queue is stopped (" + q.reason + ")");
  if (!q.accepting) return fail("the queue does not accept jobs");

  id_ = cupsCreateJob(http_, queue.c_str(), title.c_str(), 0, nullptr);
  if (id_ == 0) return fail(lastError());
  return true;
}

bool CupsJob::finish(std::string_view document) {
  if (!http_ || id_ == 0) return fail(why_.empty() ? "no job" : why_);
  const char* format = format_ == Format::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  if (cupsStartDocument(http_, queue_.c_str(), id_, nullptr, format, 1) != HTTP_STATUS_CONTINUE) {
    // The error is read before cancel, whose own request would replace it, and cancel comes before
    // fail, which closes the connection that cancel needs.
    const std::string why = lastError();
    cancel();
    return fail(why);
  }
  const size_t chunk = 64 * 1024;
  // A document of 150000 bytes goes out as 65536, 65536 and 18928; an empty one skips the loop and
  // is finished at once.
  for (size_t at = 0; at < document.size(); at += chunk) {
    const size_t n = std::min(chunk, document.size() - at);
    if (cupsWriteRequestData(http_, document.data() + at, n) != HTTP_STATUS_CONTINUE) {
      cupsFinishDocument(http_, queue_.c_str());
      const std::string why = lastError();
      cancel();
      return fail(why);
    }
  }
  if (cupsFinishDocument(http_, queue_.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    const std::string why = lastError();
    cancel();
    return fail(why);
  }
  return watchOutcome();
}

// Polls the job with 100 ms pauses until the window closes. True means that no failure was seen,
// not that the paper is printed: it is also the result when the server stops answering or the job
// is still waiting at the end.
bool CupsJob::watchOutcome() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOutcomeWindowMs);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", id_);
  static const char* const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
  for (;;) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* answer = cupsDoRequest(http_, request, "/");
    if (!answer) break;  // sent; the server no longer says more
    ipp_attribute_t* stateAttr = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
    const int state = stateAttr ? ippGetInteger(stateAttr, 0) : IPP_JSTATE_PENDING;
    std::string reasons;
    if (ipp_attribute_t* r = ippFindAttribute(answer, "job-state-reasons", IPP_TAG_KEYWORD))
      for (int i = 0; i < ippGetCount(r); ++i) reasons += std::string(i ? "," : "") + ippGetString(r, i, nullptr);
    std::string message;
    if (ipp_attribute_t* m = ippFindAttribute(answer, "job-printer-state-message", IPP_TAG_TEXT))
      message = ippGetString(m, 0, nullptr) ? ippGetString(m, 0, nullptr) : "";
    ippDelete(answer);
    // A job can still be pending or processing while its printer is stopped, so this reason is
    // checked besides the job's state.
    const bool printerStopped = reasons.find("printer-stopped") != std::string::npos;
    // Completed has to be tested first: IPP numbers it 9, above stopped (6), cancelled (7) and
    // aborted (8), so the range test below would take it for a failure.
    if (state == IPP_JSTATE_COMPLETED) break;
    if (state >= IPP_JSTATE_STOPPED || printerStopped) {
      const char* what = state == IPP_JSTATE_CANCELED  ? "the job was cancelled"
                         : state == IPP_JSTATE_ABORTED ? "the job was aborted"
                                                       : "the job was stopped";
      // A job held up by a stopped printer is cancelled so that it does not print later, after the
      // failure was reported. cancel sets id_ to 0, so the number is kept here and put back.
      const int id = id_;
      if (state != IPP_JSTATE_CANCELED && state != IPP_JSTATE_ABORTED) cancel();
      id_ = id;
      why_ = message.empty() ? what : std::string(what) + ": " + message;
      disconnect();
      return false;
    }
    if (std::chrono::steady_clock::now() >= until) break;  // still queued or printing
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  disconnect();
  return true;
}

// Sends nothing unless there is both a connection and a job, so repeated calls do no harm. The
// server's answer is not looked at, and the id is cleared either way.
void CupsJob::cancel() {
  if (http_ && id_ != 0) cupsCancelJob2(http_, queue_.c_str(), id_, 0);
  id_ = 0;
}

}  // namespace kestra
