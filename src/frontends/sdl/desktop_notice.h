// Desktop notifications through the freedesktop notification service
// (libnotify): how the window says where PRINT's pages went.
#pragma once

#include <cstdio>
#include <string>

namespace kestra {

class DesktopNotice {
 public:
  DesktopNotice() = default;
  ~DesktopNotice();
  DesktopNotice(const DesktopNotice&) = delete;
  DesktopNotice& operator=(const DesktopNotice&) = delete;

  // Shows line as a notification (a failure as an urgent one); false when
  // no notification service answers.
  bool show(const std::string& line, bool failed);
  // Shows line, or writes "kestra: LINE" to terminal when no service answers.
  void tell(const std::string& line, bool failed, std::FILE* terminal = stderr);

 private:
  bool started_ = false;
};

}  // namespace kestra
