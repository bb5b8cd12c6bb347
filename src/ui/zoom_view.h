// The zoom window: the current cell enlarged, with its texts.
#pragma once

#include "model/editor.h"

namespace kestra {

// The current cell enlarged in the zoom window, with its texts.
void drawZoomView(Editor& e);
// The texts of the current cell in its fields.
void drawFieldTexts(Editor& e);

}  // namespace kestra
