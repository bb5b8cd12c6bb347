#include "ui/workspace.h"

#include <string>

#include "drawing/cell_drawing.h"
#include "model/model.h"
#include "ui/prompts.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

struct Segment {
  int x1, y1, x2, y2;
};

// Every frame line of the editing screen, each drawn from its first point.
constexpr Segment kFrameLines[] = {
    // screen border
    {0, 0, 639, 0}, {639, 0, 639, 199}, {639, 199, 0, 199}, {0, 199, 0, 0},
    // bottom and left edge of the left panel (it has no top edge)
    {251, 197, 6, 197}, {6, 197, 6, 2},
    // top, right and bottom edge of the grid panel
    {268, 2, 633, 2}, {633, 2, 633, 197}, {633, 197, 268, 197},
    // the two facing inner edges
    {251, 2, 251, 197}, {268, 2, 268, 197},
    // palette row separators, triple at the top
    {7, 107, 250, 107}, {7, 108, 250, 108},
    {7, 125, 250, 125}, {7, 126, 250, 126},
    {7, 143, 250, 143}, {7, 144, 250, 144},
    {7, 161, 250, 161}, {7, 162, 250, 162},
    {7, 179, 250, 179}, {7, 180, 250, 180},
    {7, 106, 250, 106},
    // palette column separator
    {127, 109, 127, 196}, {130, 109, 130, 196},
    // double lines above and below the zoom window
    {7, 8, 250, 8}, {7, 73, 250, 73}, {7, 7, 250, 7}, {7, 74, 250, 74},
    // double line between the message line and the prompt line
    {7, 90, 250, 90}, {7, 91, 250, 91},
};

constexpr int kStatusLength = 28;

// A space followed by the decimal digits of n.
std::string number(int n) {
  std::string text(1, ' ');
  text += std::to_string(n);
  return text;
}

}  // namespace

void drawWorkspace(Editor& e) {
  clearScreen(e.scr);
  for (const Segment& l : kFrameLines) drawLine(e.scr, l.x1, l.y1, l.x2, l.y2, 1);
  fillArea(e.scr, 252, 1, 1, 1);
  toggleCellHighlight(e);
  drawPalette(e);
  showStatusLine(e);
  showHotkeyLine(e);
}

void drawPalette(Editor& e) {
  for (int k = 1; k <= 10; ++k) {
    drawCellSymbol(e, paletteCornerX(k), paletteCornerY(k), paletteSymbol(e.st.paletteMenu, k));
  }
}

void drawCellSymbol(Editor& e, int x, int y, SymbolCode code) { drawCellForm(e.scr, x, y, code); }

void redrawCells(Editor& e, CellRect cells) {
  e.st.redrawLeft = static_cast<int16_t>(cells.left);
  e.st.redrawTop = static_cast<int16_t>(cells.top);
  e.st.redrawRight = static_cast<int16_t>(cells.right);
  e.st.redrawBottom = static_cast<int16_t>(cells.bottom);
  toggleCellHighlight(e);
  drawPageCells(e.scr, documentPage(e.page), cells);
  selectCursorCell(e);
}

void refreshCurrentCell(Editor& e) {
  EditorState& st = e.st;
  st.currentSymbol = e.page.cellSymbol[st.cursorRow][st.cursorCol];
  st.currentCell = static_cast<int16_t>(cellNumber(st.cursorRow, st.cursorCol));
  const SymbolCode s = st.currentSymbol;
  const bool known = s >= 1 && s <= kSymbolCount;
  st.textRow = known ? e.fields.fieldRow[s][1] : kNoTextRow;
  // No text cursor for a symbol that takes no text.
  st.textCol = known && st.textRow != kNoTextRow ? e.fields.fieldCol[s][1] : 0;
  st.currentField = 1;
}

void selectCursorCell(Editor& e) {
  refreshCurrentCell(e);
  toggleCellHighlight(e);
  drawZoomView(e);
  toggleTextCursor(e);
}

void showWholePage(Editor& e) {
  EditorState& st = e.st;
  placeCursorCell(st, 1, 1);
  redrawCells(e, kWholePage);
}

void toggleCellHighlight(Editor& e) {
  placeBlock(e.scr, e.st.cellX, e.st.cellY, e.solidCellImage, PlaceMode::Xor);
}

void toggleTextCursor(Editor& e) {
  if (e.st.textCol == 0) return;
  e.st.textCursorX = static_cast<int16_t>(8 * e.st.textCol - 8);
  e.st.textCursorY = static_cast<int16_t>(8 * e.st.textRow - 8);
  placeBlock(e.scr, e.st.textCursorX, e.st.textCursorY, e.textCursorImage, PlaceMode::Xor);
}

void redrawTextCursor(Editor& e) {
  placeBlock(e.scr, e.st.textCursorX, e.st.textCursorY, e.textCursorImage, PlaceMode::Xor);
  toggleTextCursor(e);
}

void showStatusLine(Editor& e) {
  std::string text(kStatusLength, ' ');
  const std::string page = "Page" + number(e.st.currentPage) + " of" + number(e.st.pageCount);
  const std::string menu = "Menu #" + number(e.st.paletteMenu);
  text.replace(0, page.size(), page);
  text.replace(20, menu.size(), menu);
  text.resize(kStatusLength);
  printPromptText(e, text);
}

void showHotkeyLine(Editor& e) {
  showMessage(e, "Alt");
  placeBlock(e.scr, 54, 80, e.letterStripImage, PlaceMode::Xor);
}

void cycleMenu(Editor& e) {
  if (e.st.keyShift == 0)
    ++e.st.paletteMenu;
  else
    --e.st.paletteMenu;
  if (e.st.paletteMenu > kPaletteMenus) e.st.paletteMenu = 1;
  if (e.st.paletteMenu < 1) e.st.paletteMenu = kPaletteMenus;
  showStatusLine(e);
  drawPalette(e);
}

}  // namespace kestra
