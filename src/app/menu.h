// The command menu: Alt+letter, confirmation, and the command table.
#pragma once

#include "model/editor.h"

namespace kestra {

using CommandRoutine = void (*)(Editor&);

// The routine of command number 1..14.
CommandRoutine commandRoutine(int number);
// What the undo history makes of command number 1..14.
StepKind commandStepKind(int number);

void runMenuCommand(Editor& e);
void confirmCommand(Editor& e);

}  // namespace kestra
