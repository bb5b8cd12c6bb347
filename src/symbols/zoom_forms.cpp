// STUB: to be implemented.
#include "symbols/draw.h"

namespace kestra {

void drawZoomOutline(Screen&, SymbolCode) {}
void drawZoomView(Editor&) {}
void drawFieldTexts(Editor&) {}

}  // namespace kestra
