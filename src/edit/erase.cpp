// STUB: to be implemented.
#include "edit/erase.h"

namespace kestra {

void eraseCommand(Editor&) {}
void unEraseCommand(Editor&) {}

}  // namespace kestra
