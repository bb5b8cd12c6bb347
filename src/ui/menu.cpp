// STUB: to be implemented.
#include "ui/menu.h"

namespace kestra {

const MenuCommand* menuCommands() { return nullptr; }
int commandForScan(int) { return 0; }
void runMenuCommand(Editor&) {}
void confirmCommand(Editor&) {}

}  // namespace kestra
