// The print band and its bit-image output.
#pragma once

#include "model/editor.h"

namespace kestra {

// Copies the zoom window into column slot j (1..4) of the band.
void captureCellIntoBand(Editor& e, int j);
// Sends the band as 8 passes; 1 when the user stopped it with Esc, else 0.
int printBand(Editor& e);

}  // namespace kestra
