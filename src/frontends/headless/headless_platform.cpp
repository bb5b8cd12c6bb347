/*
 * Records tones and mode changes as lines of a text log instead of playing or showing them. Lines
 * are dropped while no log file is open, so open must succeed first for anything to be kept.
 */
#include "frontends/headless/headless_platform.h"

#include "platform/raster.h"

namespace kestra {

EventLog::~EventLog() {
  if (file_) std::fclose(file_);
}

bool EventLog::open(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void EventLog::line(std::string_view text) {
  if (!file_) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void LoggedTone::tone(int frequency, int ticks) {
  log_.line("tone " + std::to_string(frequency) + " " + std::to_string(ticks));
}

void LoggedDisplay::setMode(DisplayMode mode) {
  clearScreen(screen_);
  log_.line(mode == DisplayMode::Text ? "mode text" : "mode graphics");
}

}  // namespace kestra
