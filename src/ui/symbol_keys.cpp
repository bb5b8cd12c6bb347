#include <cstring>

#include "model/keyboard.h"
#include "model/model.h"
#include "platform/keys.h"
#include "ui/cursor.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

// rasterBuffer holds a block as stored: width and height (16-bit, low byte
// first), then the rows.
void storeInRasterBuffer(Editor& e, const BlockImage& image) {
  uint8_t* out = e.rasterBuffer.data();
  out[0] = static_cast<uint8_t>(image.width & 0xFF);
  out[1] = static_cast<uint8_t>(image.width >> 8);
  out[2] = static_cast<uint8_t>(image.height & 0xFF);
  out[3] = static_cast<uint8_t>(image.height >> 8);
  std::memcpy(out + 4, image.rows.data(), image.rows.size());
}

void loadFromRasterBuffer(const Editor& e, BlockImage& image) {
  const uint8_t* in = e.rasterBuffer.data();
  image.width = static_cast<int16_t>(in[0] | in[1] << 8);
  image.height = static_cast<int16_t>(in[2] | in[3] << 8);
  image.rows.assign(in + 4, in + 4 + image.rowBytes() * image.height);
}

// Plain F1..F10: the palette's picture of the slot is copied into the cell.
void copyPaletteSlot(Editor& e) {
  EditorState& st = e.st;
  st.paletteSlot = static_cast<int16_t>(st.keyScan - kScanF1);
  const int x = paletteCornerX(st.paletteSlot + 1);
  const int y = paletteCornerY(st.paletteSlot + 1);
  BlockImage picture;
  captureBlock(e.scr, x, y, x + kCellWidth - 1, y + kCellHeight - 1, picture);
  storeInRasterBuffer(e, picture);
  loadFromRasterBuffer(e, picture);
  placeBlock(e.scr, st.cellX, st.cellY, picture, PlaceMode::Copy);
  e.page.cellSymbol[st.cursorRow][st.cursorCol] = paletteSymbol(st.paletteMenu, st.paletteSlot + 1);
}

// Shift, Ctrl and Alt with F1..F10: the code comes from the key alone.
void drawKeyedSymbol(Editor& e) {
  EditorState& st = e.st;
  const SymbolCode code =
      static_cast<SymbolCode>(st.keyScan >= kScanAltF1 ? st.keyScan - 0x67 : st.keyScan - 0x49);
  e.page.cellSymbol[st.cursorRow][st.cursorCol] = code;
  drawCellSymbol(e, st.cellX, st.cellY, code);
}

}  // namespace

void saveRecoverCell(Editor& e) {
  EditorState& st = e.st;
  st.recoverSymbol = e.page.cellSymbol[st.cursorRow][st.cursorCol];
  const int n = cellNumber(st.cursorRow, st.cursorCol);
  for (int k = 1; k <= kLinesPerCell; ++k) e.page.cellText[kRecoverSlot][k] = e.page.cellText[n][k];
  // Taken while the highlight is on: the inverted picture of the cell.
  captureBlock(e.scr, st.cellX, st.cellY, st.cellX + kCellWidth - 1, st.cellY + kCellHeight - 1,
               e.recoverImage);
}

void placeSymbol(Editor& e) {
  EditorState& st = e.st;
  const int scan = st.keyScan;
  const bool plain = scan >= kScanF1 && scan <= kScanF10;
  if (!plain && !(scan >= kScanShiftF1 && scan <= kScanAltF10)) return;
  st.chartSaved = 0;
  toggleTextCursor(e);
  saveRecoverCell(e);
  clearCellText(e, cellNumber(st.cursorRow, st.cursorCol));
  if (plain)
    copyPaletteSlot(e);
  else
    drawKeyedSymbol(e);
  selectCursorCell(e);
  drainKeyboard(e);
}

}  // namespace kestra
