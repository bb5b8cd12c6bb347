// The zoom window: the current cell enlarged, with its texts.
#include "ui/zoom_view.h"

#include "symbols/draw.h"

namespace kestra {

void drawZoomView(Editor& e) {
  // A capture placed back with exclusive-or where it was taken clears it.
  captureBlock(e.scr, zoomLeft, zoomTop, zoomRight, zoomBottom, e.zoomSaveBuffer);
  placeBlock(e.scr, zoomLeft, zoomTop, e.zoomSaveBuffer, PlaceMode::Xor);
  setPixel(e.scr, zoomCenterX, zoomTop - 1, 1);  // the anchor becomes the current point
  drawZoomOutline(e.scr, e.st.currentSymbol);
  drawFieldTexts(e);
}

void drawFieldTexts(Editor& e) {
  const SymbolCode s = e.st.currentSymbol;
  if (!takesText(e.fields, s)) return;
  const int cell = e.st.currentCell;
  if (cell < 1 || cell > kRecoverSlot) return;
  for (int j = 1; j <= kLinesPerCell; ++j) {
    const int row = e.fields.fieldRow[s][j];
    if (row == 0) break;
    const int col = e.fields.fieldCol[s][j];
    const int len = e.fields.fieldLen[s][j];
    writeText(e.scr, row, col, e.page.cellText[cell][j].view(col, len), true);
  }
}

}  // namespace kestra
