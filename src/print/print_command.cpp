// STUB: to be implemented.
#include "print/print_command.h"

namespace kestra {

void printCommand(Editor&) {}

}  // namespace kestra
