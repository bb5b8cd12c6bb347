// The command menu: Alt+letter, confirmation, and the command table.
#pragma once

#include <string_view>

#include "model/editor.h"

namespace kestra {

struct MenuCommand {
  int number;
  std::string_view name;
  int hotkeyScan;
  void (*run)(Editor&);
};

// The 14 commands in menu order.
const MenuCommand* menuCommands();
// Command number of a scan code by the lookup rule, 0 for none.
int commandForScan(int scan);

void runMenuCommand(Editor& e);
void confirmCommand(Editor& e);

}  // namespace kestra
