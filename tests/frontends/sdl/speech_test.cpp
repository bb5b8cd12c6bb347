// The window's speech through libspeechd, heard by a stand-in for
// speech-dispatcher on a socket of its own that records what the client sends.
#include "frontends/sdl/speech.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kestra {
namespace {

// Answers SSIP as speech-dispatcher does, enough for a client to connect and
// speak, and keeps every line it was sent.
class StandInService {
 public:
  explicit StandInService(const std::string& path) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    path.copy(a.sun_path, sizeof a.sun_path - 1);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 1) != 0) {
      ::close(listener_);
      listener_ = -1;
      return;
    }
    thread_ = std::thread([this] { serve(); });
  }
  ~StandInService() {
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }
  bool listening() const { return listener_ >= 0; }
  // What the client sent, line by line; call once the client has gone.
  const std::vector<std::string>& lines() {
    if (thread_.joinable()) thread_.join();
    return lines_;
  }

 private:
  void serve() {
    const int c = ::accept(listener_, nullptr, nullptr);
    if (c < 0) return;
    std::string pending;
    bool data = false;
    char buffer[512];
    for (ssize_t n; (n = ::read(c, buffer, sizeof buffer)) > 0;) {
      pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        lines_.push_back(line);
        // Commands are not case-sensitive; the text is kept as sent.
        std::string command = line;
        for (char& ch : command) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        std::string reply;
        if (data) {
          if (line == ".") {
            data = false;
            reply = "225-" + std::to_string(lines_.size()) + "\r\n225 OK MESSAGE QUEUED\r\n";
          }
        } else if (command == "SPEAK") {
          data = true;
          reply = "230 OK RECEIVING DATA\r\n";
        } else if (command.rfind("HISTORY GET CLIENT_ID", 0) == 0) {
          reply = "245-1\r\n245 OK CLIENT ID SENT\r\n";
        } else if (command == "QUIT") {
          reply = "231 HAPPY HACKING\r\n";
        } else {
          reply = "200 OK\r\n";
        }
        if (!reply.empty() && ::write(c, reply.data(), reply.size()) < 0) break;
      }
    }
    ::close(c);
  }

  int listener_ = -1;
  std::thread thread_;
  std::vector<std::string> lines_;
};

class SpeechAddress {
 public:
  explicit SpeechAddress(const std::string& address) { ::setenv("SPEECHD_ADDRESS", address.c_str(), 1); }
  ~SpeechAddress() { ::unsetenv("SPEECHD_ADDRESS"); }
};

TEST(Speech, AnnouncementsReachTheServiceAsSpokenText) {
  test::TempFolder dir;
  const std::string socket = (dir.path() / "speechd.sock").string();
  StandInService service(socket);
  ASSERT_TRUE(service.listening());
  const SpeechAddress address("unix_socket:" + socket);
  {
    Speech speech;
    std::string why;
    ASSERT_TRUE(speech.open(why)) << why;
    speech.say("Page 1, row 2, column 1: Process 'SORT'.");
    speech.say("");  // nothing to say is not sent
    speech.say("Line 1: 50\u00B0");
  }
  const std::vector<std::string>& sent = service.lines();
  std::string all;
  for (const std::string& l : sent) all += l + "\n";
  EXPECT_NE(all.find("SET SELF CLIENT_NAME \"" ), std::string::npos) << all;
  EXPECT_NE(all.find(":kestra:main\"\n"), std::string::npos) << all;
  // Each announcement is spoken as text, which the next one cuts short.
  EXPECT_NE(all.find("SET SELF PRIORITY TEXT\nspeak\nPage 1, row 2, column 1: Process 'SORT'.\n.\n"), std::string::npos)
      << all;
  EXPECT_NE(all.find("speak\nLine 1: 50\u00B0\n.\n"), std::string::npos) << all;
  size_t speaks = 0;
  for (const std::string& l : sent) speaks += l == "speak";
  EXPECT_EQ(speaks, 2u) << all;
}

TEST(Speech, AServiceThatCannotBeReachedIsOneClearLine) {
  test::TempFolder dir;
  const SpeechAddress address("unix_socket:" + (dir.path() / "nobody-listens.sock").string());
  Speech speech;
  std::string why;
  // libspeechd keeps a few strings of its own when a connection fails.
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
  EXPECT_FALSE(speech.open(why));
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  speech.say("unheard");  // and saying is harmless
}

}  // namespace
}  // namespace kestra
