// The zoom window: the current cell enlarged, with its texts.
#include "ui/zoom_view.h"

#include "drawing/cell_drawing.h"

namespace kestra {

void drawZoomView(Editor& e) {
  drawZoomForm(e.scr, e.st.currentSymbol, e.zoomSaveBuffer);
  drawFieldTexts(e);
}

void drawFieldTexts(Editor& e) {
  const int cell = e.st.currentCell;
  if (cell < 1 || cell > kRecoverSlot) return;  // the cell's lines, the recover slot among them
  drawFieldTexts(e.scr, e.st.currentSymbol, CellLines(e.page.cellText[static_cast<size_t>(cell)].data() + 1, kLinesPerCell));
}

}  // namespace kestra
