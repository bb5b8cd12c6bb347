/*
 * Shows a line through libnotify, starting the library on first use, and falls back to a terminal
 * when the notification is not shown.
 */
#include "frontends/sdl/desktop_notice.h"

#include <libnotify/notify.h>

namespace kestra {

DesktopNotice::~DesktopNotice() {
  if (started_) notify_uninit();
}

bool DesktopNotice::show(const std::string& line, bool failed) {
  // A failed start is tried again on the next call, as started_ stays false.
  if (!started_) started_ = notify_init("KESTRA");
  if (!started_) return false;
  NotifyNotification* n = notify_notification_new(line.c_str(), nullptr, failed ? "printer-error" : "printer");
  notify_notification_set_urgency(n, failed ? NOTIFY_URGENCY_CRITICAL : NOTIFY_URGENCY_NORMAL);
  notify_notification_set_hint_string(n, "desktop-entry", "kestra");
  GError* error = nullptr;
  const bool shown = notify_notification_show(n, &error);
  // error is set only on failure; the notification is released either way.
  if (error) g_error_free(error);
  g_object_unref(G_OBJECT(n));
  return shown;
}

void DesktopNotice::tell(const std::string& line, bool failed, std::FILE* terminal) {
  if (show(line, failed)) return;
  std::fprintf(terminal, "kestra: %s\n", line.c_str());
  std::fflush(terminal);
}

}  // namespace kestra
