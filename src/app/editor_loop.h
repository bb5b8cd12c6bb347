// The editor loop: one key at a time, routed by its scan code.
#pragma once

#include "model/editor.h"

namespace kestra {

// Returns only when restartFlag is 1 (after NEW).
void runEditorLoop(Editor& e);
// Routes the key in keyChar/keyScan/keyShift to its handler.
void dispatchKey(Editor& e);

}  // namespace kestra
