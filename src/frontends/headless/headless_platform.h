// The headless stand-ins for tone and display: they only write the event log.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kestra {

// OUT/events.log: one line per event, in order, each written at once.
class EventLog {
 public:
  EventLog() = default;
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  // Creates (or empties) the log; false when it cannot be written.
  bool open(const std::string& path);
  void line(std::string_view text);

 private:
  std::FILE* file_ = nullptr;
};

class LoggedTone : public Tone {
 public:
  explicit LoggedTone(EventLog& log) : log_(log) {}
  // Logs "tone FREQ TICKS".
  void tone(int frequency, int ticks) override;

 private:
  EventLog& log_;
};

class LoggedDisplay : public Display {
 public:
  LoggedDisplay(Screen& screen, EventLog& log, bool adapter) : screen_(screen), log_(log), adapter_(adapter) {}
  bool probeColorAdapter() override { return adapter_; }
  // Clears the screen and logs "mode text" or "mode graphics".
  void setMode(DisplayMode mode) override;
  // Kept for the title a window would show.
  void chartNamed(std::string_view name) override { chartName_ = name; }
  const std::string& chartName() const { return chartName_; }

 private:
  Screen& screen_;
  EventLog& log_;
  std::string chartName_;
  bool adapter_;
};

}  // namespace kestra
