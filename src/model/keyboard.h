// The program's three ways of reading the keyboard.
#pragma once

#include <optional>
#include <string>

#include "model/editor.h"

namespace kestra {

// Key text: empty, one character, or character 0 followed by the scan code.
std::string keyTextOf(RawKey key);

// Waits for a key and fills keyChar, keyScan, keyShift (Shift sampled now).
// The chart stands whole when it is called: the journal writes down what
// changed before the wait.
void readKey(Editor& e);
// The editor loop's wait: a key as readKey takes it (and nothing is
// returned), or a pointer event, which is returned and leaves the key
// fields as they were. Every other reader throws pointer events away.
std::optional<PointerEvent> readKeyOrPointer(Editor& e);
// The next waiting key as key text, or the empty text at once.
std::string pollKey(Editor& e);
// Throws away the keys already typed, then waits for a fresh one; its key
// text is returned and kept in keyText.
std::string waitForKey(Editor& e);
// pollKey until it returns the empty text.
void drainKeyboard(Editor& e);
// A blocking wait for the next key as key text (the "poll until a key comes"
// loops of the prompts, without spinning).
std::string nextKeyText(Editor& e);

// The standard beep: 800 Hz for 4 clock ticks.
void beep(Editor& e);

}  // namespace kestra
