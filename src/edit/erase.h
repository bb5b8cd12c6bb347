// ERASE and UNERASE.
#pragma once

#include "model/editor.h"

namespace kestra {

void eraseCommand(Editor& e);
void unEraseCommand(Editor& e);

}  // namespace kestra
