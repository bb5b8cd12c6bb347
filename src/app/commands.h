// The 14 menu commands, each with its name, the Alt+letter key that chooses
// it, its routine and what the undo history compares its effect with.
#pragma once

#include <array>
#include <string_view>

#include "model/editor.h"

namespace kestra {

using CommandRoutine = void (*)(Editor&);

struct Command {
  std::string_view name;
  int hotkeyScan;  // scan code of Alt+letter
  CommandRoutine run;
  StepKind step;
};

constexpr int kMenuCommands = 14;

// Command number 1..14, in menu order.
const Command& command(int number);
// Command number 1..14 chosen by a scan code, 0 for none.
int commandForScan(int scan);

}  // namespace kestra
