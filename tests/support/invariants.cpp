/*
 * Walks one editor state from its scalar fields through the page-file table to the grids and text
 * lines, and returns at the first mismatch with a message naming it. Nothing in the editor is
 * changed. Rows, columns, cells and text positions count from 1, so element 0 of the arrays is
 * skipped.
 */
#include "support/invariants.h"

#include <cstdio>
#include <set>

namespace kestra::test {
namespace {

bool validCode(SymbolCode code) { return code >= 1 && code <= kSymbolCount; }

std::string pageFileNameOf(int page) {
  char name[16];
  std::snprintf(name, sizeof name, "P%02d.$$$", page);
  return name;
}

std::string cellText(int row, int col) {
  return "(" + std::to_string(row) + ", " + std::to_string(col) + ")";
}

}  // namespace

std::string brokenInvariant(const Editor& e) {
  const EditorState& st = e.st;
  if (st.pageCount < 1 || st.pageCount > kMaxPages) return "pageCount out of 1..20";
  // The upper bound relies on pageCount, which has just been checked.
  if (st.currentPage < 1 || st.currentPage > st.pageCount) return "currentPage out of 1..pageCount";
  if (st.paletteMenu < 1 || st.paletteMenu > kPaletteMenus) return "paletteMenu out of 1..3";
  if (st.cursorRow < 1 || st.cursorRow > kRows || st.cursorCol < 1 || st.cursorCol > kCols)
    return "cell cursor off the grid";
  if (st.cellX != cellCornerX(st.cursorCol) || st.cellY != cellCornerY(st.cursorRow))
    return "cellX/cellY disagree with the cursor";

  static const std::set<std::string> kPageNames = [] {
    std::set<std::string> names;
    for (int p = 1; p <= kMaxPages; ++p) names.insert(pageFileNameOf(p));
    return names;
  }();
  // Order does not matter, but a name used twice leaves another one missing, so the sets then
  // differ.
  const std::set<std::string> names(e.pageFileName.begin() + 1, e.pageFileName.end());
  if (names != kPageNames) return "page-file table is no permutation of P01.$$$..P20.$$$";

  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      if (!validCode(e.page.cellSymbol[r][c]))
        return "cell " + cellText(r, c) + " holds code " + std::to_string(e.page.cellSymbol[r][c]);
      if (!validCode(e.erasedSymbol[r][c]))
        return "ERASE copy " + cellText(r, c) + " holds code " + std::to_string(e.erasedSymbol[r][c]);
    }
  if (!validCode(st.recoverSymbol)) return "recoverSymbol out of 1..30";

  // The page text goes on to the RECOVER slot, beyond the grid's cells, while the ERASE copy is
  // read only up to kCells.
  for (int n = 1; n <= kRecoverSlot; ++n)
    for (int k = 1; k <= kLinesPerCell; ++k) {
      if (e.page.cellText[n][k].at(1) != 'X')
        return "text line " + std::to_string(k) + " of cell " + std::to_string(n) + " lost its X";
      if (n <= kCells && e.erasedText[n][k].at(1) != 'X')
        return "ERASE copy line " + std::to_string(k) + " of cell " + std::to_string(n) + " lost its X";
    }
  return {};
}

}  // namespace kestra::test
