#include "frontends/sdl/x11_errors.h"

#include <SDL.h>

#include <cstring>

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
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0 || previousHandler) return;
  previousHandler = XSetErrorHandler(onXError);
}
#else
void dropLateWakeupErrors() {}
#endif

}  // namespace kestra
