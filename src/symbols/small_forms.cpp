// STUB: to be implemented.
#include "symbols/draw.h"

namespace kestra {

void drawCellOutline(Screen&, SymbolCode, int, int) {}
void drawArrowhead(Screen&, ArrowDir, ArrowSize, int, int) {}

}  // namespace kestra
