/*
 * Chains a filter into Xlib's process-wide error handler; builds without KESTRA_HAVE_X11 get an
 * empty function.
 */
#include "frontends/sdl/x11_errors.h"

#ifdef KESTRA_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace kestra {

#ifdef KESTRA_HAVE_X11
namespace {

XErrorHandler previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void dropLateWakeupErrors() {
  // Installing twice would save onXError as its own predecessor, and other errors would then
  // recurse without end.
  if (!previousHandler) previousHandler = XSetErrorHandler(onXError);
}
#else
void dropLateWakeupErrors() {}
#endif

}  // namespace kestra
