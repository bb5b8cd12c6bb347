/*
 * Runs a CUPS scheduler as a child process with its configuration, spool, logs and socket in a
 * temporary folder, and lets tests inspect the jobs it handles. The constructor writes the
 * configuration, forks the scheduler, points the CUPS client library at its socket, waits for an
 * answer and only then adds the queues. A step that fails leaves its reason in unavailable_, so
 * callers look there first. Job queries and admin commands go through socket_, and pid_ is above 0
 * only while there is a child to stop.
 */
#include "support/private_cups.h"

#include <cups/cups.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>


namespace kestra::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kCupsPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// A queue that hands a raw job to its file: device through gziptoany, which
// passes what it is not told to compress through unchanged (CUPS opens a
// file: device only for a job's last filter).
constexpr const char* kRawPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KRAW.PPD"
*Manufacturer: "KESTRA tests"
*Product: "(Raw file)"
*ModelName: "Raw file"
*ShortNickName: "Raw file"
*NickName: "Raw file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*cupsFilter: "application/vnd.cups-raw 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
)PPD";

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Each argument is put in single quotes for the shell, so it must not contain one itself. Output
// is dropped; only exit status 0 counts as success.
bool runQuiet(std::vector<std::string> args) {
  std::string command;
  for (const std::string& a : args) command += "'" + a + "' ";
  return std::system((command + ">/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

PrivateCups::PrivateCups() {
  if (access(kCupsd, X_OK) != 0) {
    unavailable_ = "no CUPS scheduler (cups-daemon) installed";
    return;
  }
  const fs::path root = folder_.path();
  for (const char* sub : {"etc", "etc/ppd", "state", "cache", "spool", "log"}) fs::create_directories(root / sub);
  fs::create_directories(root / "tmp");
  // Filters run as the lp user: they need to reach the spool and temp folders.
  chmod(root.c_str(), 0755);
  chmod((root / "tmp").c_str(), 01777);
  chmod((root / "spool").c_str(), 0755);
  const std::string r = root.string();
  // State goes to the private folder, while ServerBin and DataDir use the installed filters and
  // data. FileDevice is needed for the queues below that print to file: devices.
  writeText(root / "etc/cups-files.conf", "ServerRoot " + r + "/etc\nStateDir " + r + "/state\nCacheDir " + r +
                                              "/cache\nTempDir " + r + "/tmp\nRequestRoot " + r +
                                              "/spool\nAccessLog " + r + "/log/access_log\nErrorLog " + r +
                                              "/log/error_log\nPageLog " + r +
                                              "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                              "FileDevice Yes\nSandboxing Relaxed\n");
  socket_ = r + "/cups.sock";
  // Listens on the domain socket alone, so no network port can clash with another scheduler. A
  // failed job is aborted and not retried, and finished jobs stay listed for jobs().
  writeText(root / "etc/cupsd.conf", "LogLevel info\nListen " + socket_ +
                                         "\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                                         "JobRetryLimit 0\nErrorPolicy abort-job\nPreserveJobHistory Yes\n"
                                         "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                         "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
  writeText(root / "raw.ppd", kRawPpd);
  // A queue whose filter always fails: its jobs stop.
  std::string broken = kRawPpd;
  // The 11 characters are the length of "0 gziptoany". The text must occur in kRawPpd, or
  // replace() throws.
  broken.replace(broken.find("0 gziptoany"), 11, "0 /bin/false");
  writeText(root / "broken.ppd", broken);

  pid_ = fork();
  if (pid_ == 0) {
    const std::string files = r + "/etc/cups-files.conf";
    const std::string conf = r + "/etc/cupsd.conf";
    freopen((r + "/log/cupsd.out").c_str(), "w", stdout);
    // Opened for appending, so that the file just created for stdout is not truncated again.
    freopen((r + "/log/cupsd.out").c_str(), "a", stderr);
    // With -f the scheduler stays in the foreground, so pid_ is the scheduler itself and can be
    // signalled and waited for.
    execl(kCupsd, kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and buffered output inherited
    // from the test process, and the parent sees the exit in its waiting loop.
    _exit(127);
  }
  const char* saved = std::getenv("CUPS_SERVER");
  hadServer_ = saved != nullptr;
  // Copied before setenv below, which may invalidate the pointer from getenv.
  if (saved) savedServer_ = saved;
  setenv("CUPS_SERVER", socket_.c_str(), 1);
  cupsSetServer(nullptr);  // read CUPS_SERVER again
  // The lpoptions of this server's own configuration, not the system's.
  setenv("CUPS_SERVERROOT", (r + "/etc").c_str(), 1);

  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool up = false;
  while (!up && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // An early exit ends the wait at once. The child has been reaped here, so pid_ is reset to
    // keep stop() from signalling a number that may be reused.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      unavailable_ = "the scheduler did not start (see " + r + "/log)";
      return;
    }
    if (!fs::exists(socket_)) continue;
    // The socket file alone does not prove that the scheduler answers, so a connection must
    // succeed too.
    if (http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr)) {
      up = true;
      httpClose(http);
    }
  }
  if (!up) {
    unavailable_ = "the scheduler does not answer";
    return;
  }
  // The first failure ends the chain and is the one reported. -E comes after -p, where it enables
  // the queue and accepts jobs; before -p it would ask for encryption. The pdf queue is tried only
  // when its PPD is readable, and its absence does not make the scheduler unavailable.
  if (!admin({"lpadmin", "-p", "raw", "-v", "file:" + rawOutput().string(), "-P", (root / "raw.ppd").string(), "-E"}))
    unavailable_ = "cannot add the raw queue";
  else if (!admin({"lpadmin", "-p", "broken", "-v", "file:/dev/null", "-P", (root / "broken.ppd").string(), "-E"}))
    unavailable_ = "cannot add the broken queue";
  else if (access(kCupsPdfPpd, R_OK) == 0 &&
           !admin({"lpadmin", "-p", "pdf", "-v", "cups-pdf:/", "-P", kCupsPdfPpd, "-E", "-o", "PageSize=Custom.576x768",
                   "-o", "pdftops-renderer-default=pdftops"}))
    unavailable_ = "cannot add the pdf queue";
}

PrivateCups::~PrivateCups() {
  // Must come first: the scheduler still uses folder_, which is destroyed after this body.
  stop();
  if (hadServer_)
    setenv("CUPS_SERVER", savedServer_.c_str(), 1);
  else
    unsetenv("CUPS_SERVER");
  // Makes the library read the environment again, so it has to follow the change to CUPS_SERVER.
  cupsSetServer(nullptr);
  unsetenv("CUPS_SERVERROOT");
}

bool PrivateCups::pdfQueueWorks() const { return unavailable_.empty() && geteuid() == 0 && access(kCupsPdfPpd, R_OK) == 0; }

bool PrivateCups::admin(const std::vector<std::string>& args) const {
  std::vector<std::string> line = args;
  // The server option goes right after the command name, as in "lpadmin -h SOCKET -p raw", so args
  // needs at least the command.
  line.insert(line.begin() + 1, {"-h", socket_});
  return runQuiet(line);
}

void PrivateCups::stop() {
  // Makes a second call harmless, and keeps kill() from getting -1, which would signal every
  // process it may reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls for up to 5 seconds so that the scheduler can end in order, then kills it. Both ways
  // reap the child, so no zombie is left.
  while (waitpid(pid_, nullptr, WNOHANG) != pid_) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = -1;
}

std::vector<PrivateCups::Job> PrivateCups::jobs(const std::string& queue) const {
  std::vector<Job> found;
  http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 3000, nullptr);
  if (!http) return found;
  cups_job_t* list = nullptr;
  // The 0 asks for the jobs of all users. On an error the count is negative, and the loop below
  // does not run.
  const int n = cupsGetJobs2(http, &list, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  for (int i = 0; i < n; ++i) found.push_back({list[i].id, list[i].title ? list[i].title : "", list[i].state});
  cupsFreeJobs(n, list);
  httpClose(http);
  return found;
}

bool PrivateCups::settle(const std::string& queue, double seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  for (;;) {
    bool busy = false;
    // IPP numbers job states in order: pending 3, held 4, processing 5, stopped 6, then the
    // finished ones. A held job therefore counts as busy, a stopped one does not.
    for (const Job& j : jobs(queue)) busy = busy || j.state < IPP_JSTATE_STOPPED;
    if (!busy) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

fs::path PrivateCups::pdfOutput(const std::string& title, int id, double seconds) const {
  const passwd* pw = getpwuid(geteuid());
  const fs::path folder = fs::path(pw ? pw->pw_dir : "/root") / "PDF";
  const std::string suffix = "job_" + std::to_string(id) + ".pdf";
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  for (;;) {
    std::error_code ec;
    // With ec, a folder that does not exist yet gives an empty loop instead of an exception, and
    // the search is repeated until the deadline.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      // For title "Chart" and id 7, "Chart-job_7.pdf" matches; other text may stand between the
      // title and the suffix.
      if (name.starts_with(title) && name.ends_with("-" + suffix)) return entry.path();
    }
    if (std::chrono::steady_clock::now() > until) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace kestra::test
