#pragma once

namespace kestra {

// SDL wakes its own event wait by sending its window a message over a
// second X connection. When a key ends the program at that moment, the
// message can reach the X server after the window is gone, and Xlib's
// default handler would end the process with status 1 as SDL closes that
// connection. Installs a handler that drops exactly that error (BadWindow
// for a SendEvent) and leaves every other X error to the handler before it.
// Call it before SDL starts: SDL chains to the handler it finds and puts
// that one back before it closes its connections.
void dropLateWakeupErrors();

}  // namespace kestra
