// STUB: to be implemented.
#include "print/print_band.h"

namespace kestra {

void captureCellIntoBand(Editor&, int) {}
int printBand(Editor&) { return 0; }

}  // namespace kestra
