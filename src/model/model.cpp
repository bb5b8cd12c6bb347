/*
 * Puts an editor's state, images and tables at their start values, and copies pages between the
 * working form and the document form. buildTables takes its blank text from st.blankLine, so the
 * state must be in order before it runs. Cells, lines and pages count from 1 here, while the cell
 * array of a document page counts from 0.
 */
#include "model/model.h"

#include <cstdio>

#include "symbols/catalogue.h"

namespace kestra {
namespace {

// The hotkey letters A D E F G I L M N P Q R S U, 189 x 7, 24 bytes a row.
constexpr const char* kLetterStripRows[7] = {
    "3003E00FE03F803C01E00F003180C603F007803F00780330",
    "7801B0062018806600C006003B80E601980CC01980CC0330",
    "CC019806801A00C000C006003F80F601980CC01980E00330",
    "CC019807801E00C000C006003F80DE01F00CC01F00700330",
    "FC019806801A00CE00C006203580CE01800DC01B001C0330",
    "CC01B0062018006600C006603180C6018007801980CC0330",
    "CC03E00FE03C003E01E00FE03180C603C001C039807803F0",
};

// Takes digits and capital letters only: 'C' gives 67 - 65 + 10 = 12.
int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// Two hex digits make a byte, so the 48 of a row fill 24 bytes, which hold the 189 dots with 3
// bits over; "CC" gives 12 * 16 + 12 = 204.
BlockImage letterStrip() {
  uint8_t bytes[7 * 24];
  for (int r = 0; r < 7; ++r)
    for (int b = 0; b < 24; ++b)
      bytes[r * 24 + b] = static_cast<uint8_t>(hexDigit(kLetterStripRows[r][2 * b]) * 16 +
                                               hexDigit(kLetterStripRows[r][2 * b + 1]));
  return BlockImage::fromRows(189, 7, bytes);
}

}  // namespace

// currentCell and currentSymbol are not touched, so a caller that needs them to match the new
// place must set them itself.
void placeCursorCell(EditorState& st, int row, int col) {
  st.cursorRow = static_cast<int16_t>(row);
  st.cursorCol = static_cast<int16_t>(col);
  st.cellX = static_cast<int16_t>(cellCornerX(col));
  st.cellY = static_cast<int16_t>(cellCornerY(row));
}

void initEditorState(Editor& e) {
  const int16_t adapter = e.st.hasColorAdapter;  // set once at start-up
  // This empties the state's strings as well; the page, the erase copies, the undo history and the
  // journal lie outside st and stay.
  e.st = EditorState{};
  e.st.hasColorAdapter = adapter;
}

void clearGrid(Editor& e) {
  for (auto& row : e.page.cellSymbol) row.fill(kEmptySymbol);
}

void clearCellText(Editor& e, int n) {
  for (int k = 1; k <= kLinesPerCell; ++k) e.page.cellText[n][k] = e.st.blankLine;
}

void clearAllText(Editor& e) {
  for (int n = 1; n <= kRecoverSlot; ++n) clearCellText(e, n);
}

DocumentPage documentPage(const ChartPage& page) {
  DocumentPage out;
  for (int n = 1; n <= kCells; ++n) {
    DocumentCell& cell = out.cells[static_cast<size_t>(n - 1)];
    cell.symbol = page.cellSymbol[cellRowOf(n)][cellColOf(n)];
    for (int k = 1; k <= kLinesPerCell; ++k) cell.line(k) = page.cellText[n][k];
  }
  return out;
}

void putDocumentPage(ChartPage& page, const DocumentPage& from) {
  for (int n = 1; n <= kCells; ++n) {
    const DocumentCell& cell = from.cells[static_cast<size_t>(n - 1)];
    page.cellSymbol[cellRowOf(n)][cellColOf(n)] = cell.symbol;
    for (int k = 1; k <= kLinesPerCell; ++k) page.cellText[n][k] = cell.line(k);
  }
}

void buildTables(Editor& e) {
  e.solidCellImage = BlockImage::solid(kCellWidth, kCellHeight);
  e.recoverImage = BlockImage::solid(kCellWidth, kCellHeight);
  e.textCursorImage = BlockImage::solid(8, 8);
  e.zoomSaveBuffer.rows.reserve(kZoomRowBytes * kZoomHeight);
  clearGrid(e);
  for (auto& row : e.erasedSymbol) row.fill(kEmptySymbol);
  for (int n = 1; n <= kRecoverSlot; ++n)
    for (int k = 1; k <= kLinesPerCell; ++k) {
      e.page.cellText[n][k] = e.st.blankLine;
      e.erasedText[n][k] = e.st.blankLine;
    }
  for (int i = 1; i <= kMaxPages; ++i) {
    char name[8];
    // The letter, two digits, the ending and the closing zero fill the 8 bytes exactly: page 7
    // gives P07.$$$.
    std::snprintf(name, sizeof name, "P%02d.$$$", i);
    e.pageFileName[i] = name;
  }
  loadTextFieldTable(e.fields);
  e.letterStripImage = letterStrip();
}

}  // namespace kestra
