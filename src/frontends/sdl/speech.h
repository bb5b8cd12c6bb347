// The desktop's speech service (speech-dispatcher, the service screen
// readers such as Orca speak through), for the window's announcements.
#pragma once

#include <string>

namespace kestra {

class Speech {
 public:
  Speech() = default;
  ~Speech();
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  // Connects to the service at SPEECHD_ADDRESS, else to the user's own,
  // which is started if it is not running; false with why set to one line
  // when it cannot.
  bool open(std::string& why);
  // Says text (UTF-8); a later announcement cuts short what is still being said.
  void say(const std::string& text);

 private:
  struct Connection;  // libspeechd's, whose type cannot be named ahead
  Connection* connection_ = nullptr;
};

}  // namespace kestra
