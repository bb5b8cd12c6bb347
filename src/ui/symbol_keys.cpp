// STUB: to be implemented.
#include "ui/cursor.h"

namespace kestra {

void placeSymbol(Editor&) {}
void saveRecoverCell(Editor&) {}

}  // namespace kestra
