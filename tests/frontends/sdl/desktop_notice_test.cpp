// The window's notifications on a private session bus: shown by the
// notification service when one answers, else the line goes to the terminal.
#include "frontends/sdl/desktop_notice.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_folder.h"

namespace kestra::test {
namespace {

namespace fs = std::filesystem;

// Polls every 20 ms and gives up with false after 10 seconds. It sees only that the file exists,
// not that its writer has finished with it.
bool waitFor(const fs::path& file) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The child runs args[0] as a path, with no PATH search. If execv fails, _exit ends the child at
// once, so it never returns into a second copy of the test run; the parent still gets a normal
// pid. A failed fork gives -1, which end() ignores.
pid_t spawn(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The guard matters because kill() reads 0 as the caller's process group and -1 as every process
// it may signal. Waiting afterwards reaps the child.
void end(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// A session bus of the test's own, with nothing on it that it did not start
// (no service is activated on demand).
class PrivateSessionBus : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path config = folder_.path() / "bus.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // daemon reads it.
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:path=" << (folder_.path() / "bus").string()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    if (access("/usr/bin/dbus-daemon", X_OK) != 0) GTEST_SKIP() << "no dbus-daemon";
    bus_ = spawn({"/usr/bin/dbus-daemon", "--nofork", "--config-file=" + config.string()});
    // The daemon creates its socket some time after the fork; a client that connected earlier
    // would find no bus.
    ASSERT_TRUE(waitFor(folder_.path() / "bus"));
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder_.path() / "bus").string()).c_str(), 1);
  }
  void TearDown() override {
    // The service goes before the bus it talks on. Either pid is still -1 if it was not started,
    // as after a skip.
    end(service_);
    end(bus_);
  }
  void startService() {
    service_ = spawn({KESTRA_NOTIFICATION_STANDIN, log().string(), (folder_.path() / "ready").string()});
    ASSERT_TRUE(waitFor(folder_.path() / "ready"));
  }
  fs::path log() const { return folder_.path() / "shown.txt"; }
  // Returns what tell() wrote to the stream, which is closed first so that its buffer reaches the
  // file. An unreadable file gives "?", which matches neither an empty expectation nor a line.
  std::string terminalOf(DesktopNotice& notice, const std::string& line, bool failed) {
    const fs::path path = folder_.path() / "terminal.txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    notice.tell(line, failed, f);
    std::fclose(f);
    return fileBytes(path).value_or("?");
  }

  TempFolder folder_;
  pid_t bus_ = -1;
  pid_t service_ = -1;
};

TEST_F(PrivateSessionBus, TheServiceShowsWhereThePagesWent) {
  startService();
  DesktopNotice notice;
  // An empty terminal file shows that the service took the line, whether or not the line reports a
  // failure.
  EXPECT_EQ(terminalOf(notice, "Printed 2 pages on Office_Laser", false), "");
  EXPECT_EQ(terminalOf(notice, "Could not print on Office_Laser: the queue is stopped", true), "");
  EXPECT_EQ(fileBytes(log()), "Printed 2 pages on Office_Laser\nCould not print on Office_Laser: the queue is stopped\n");
}

TEST_F(PrivateSessionBus, WithoutAServiceTheTerminalGetsTheLine) {
  DesktopNotice notice;
  // show() reports that nobody displayed the line; tell() then writes it with the program's name
  // in front and a newline behind.
  EXPECT_FALSE(notice.show("Printed 1 page to LPT1.PDF in ~/charts", false));
  EXPECT_EQ(terminalOf(notice, "Printed 1 page to LPT1.PDF in ~/charts", false),
            "kestra: Printed 1 page to LPT1.PDF in ~/charts\n");
  EXPECT_FALSE(fs::exists(log()));
}

}  // namespace
}  // namespace kestra::test
