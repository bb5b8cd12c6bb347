// The command menu: Alt+letter and its confirmation.
#pragma once

#include "model/editor.h"

namespace kestra {

void runMenuCommand(Editor& e);
void confirmCommand(Editor& e);

}  // namespace kestra
