// PRINT: page range, printer set-up and status.
#pragma once

#include "model/editor.h"

namespace kestra {

void printCommand(Editor& e);

}  // namespace kestra
