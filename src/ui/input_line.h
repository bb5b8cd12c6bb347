// The one-line text input at the prompt line.
#pragma once

#include "model/editor.h"

namespace kestra {

// Reads at most maxLength characters into inputText (empty after Esc).
void readInputLine(Editor& e, int maxLength);

}  // namespace kestra
