/*
 * Carries out the commands that add, drop, choose and turn pages, and the one that puts back a
 * remembered cell. Only one page is held in memory for editing, so a move to another page first
 * stores it and gives up if that fails; only then does the page table, count or current number
 * change. Deleting skips the store, since the page in memory is the one being dropped.
 */
#include "store/page_commands.h"

#include <cmath>
#include <string>

#include "model/keyboard.h"
#include "model/model.h"
#include "platform/keys.h"
#include "ui/input_line.h"
#include "store/page_store.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {

void insertPage(Editor& e, int after) {
  EditorState& st = e.st;
  if (st.pageCount >= kMaxPages) return;
  st.chartSaved = 0;
  st.diskError = 0;
  if (!storeCurrentPage(e)) return;

  // With after 0 the new page takes the current number and the current page moves up one. With
  // after 1 on page 2 of 3, q is 3 and the old page 3 becomes 4. The count check above keeps q
  // within kMaxPages.
  const int q = st.currentPage + after;
  openPageEntry(e, q);
  ++st.pageCount;
  st.currentPage = static_cast<int16_t>(q);

  clearGrid(e);
  clearAllText(e);
  showWholePage(e);
}

void deletePage(Editor& e) {
  EditorState& st = e.st;
  if (st.pageCount == 1) {
    beep(e);
    return;
  }

  // Put back when the page that would be shown next cannot be read.
  const auto table = e.pageFileName;
  const int16_t page = st.currentPage;
  const int16_t count = st.pageCount;
  const int16_t saved = st.chartSaved;
  st.chartSaved = 0;

  closePageEntry(e, st.currentPage);
  // Closing the entry has moved the later pages down, so the number changes only when the last
  // page goes: deleting 2 of 3 shows the old 3 as page 2, deleting 3 of 3 shows page 2.
  if (st.currentPage == st.pageCount) --st.currentPage;
  --st.pageCount;

  st.diskError = 0;
  if (!fetchPageOrEmpty(e, st.currentPage)) {
    // Nothing is deleted: the working page is still the page it was.
    e.pageFileName = table;
    st.currentPage = page;
    st.pageCount = count;
    st.chartSaved = saved;
  }
  showWholePage(e);
}

int readPageNumber(std::string_view text) {
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    ++p;
  }
  double value = 0;
  bool digits = false;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
    // From 1e9 on further digits are skipped, so a long answer cannot overflow; the clamp below
    // cuts it to 32767 anyway.
    if (value < 1e9) value = value * 10 + (text[p] - '0');
    digits = true;
  }
  if (p < text.size() && text[p] == '.') {
    double scale = 0.1;
    for (++p; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p, scale /= 10) {
      value += (text[p] - '0') * scale;
      digits = true;
    }
  }
  if (!digits) return 0;
  if (negative) value = -value;
  const double rounded = std::floor(value + 0.5);  // a half goes up
  if (rounded > 32767) return 32767;
  if (rounded < -32768) return -32768;
  return static_cast<int>(rounded);
}

void gotoPage(Editor& e) {
  EditorState& st = e.st;
  showPrompt(e, "Page #: ");
  readInputLine(e, 2);
  int n = readPageNumber(st.inputText);
  if (n < 1) return;
  if (n > st.pageCount) n = st.pageCount;
  st.diskError = 0;
  if (!storeCurrentPage(e)) return;
  fetchCurrentPage(e, n);
  showWholePage(e);
}

void recoverCell(Editor& e) {
  EditorState& st = e.st;
  if (st.recoverSymbol == kEmptySymbol) return;
  st.chartSaved = 0;
  toggleTextCursor(e);
  e.page.cellSymbol[st.cursorRow][st.cursorCol] = st.recoverSymbol;
  const int n = cellNumber(st.cursorRow, st.cursorCol);
  for (int k = 1; k <= kLinesPerCell; ++k) e.page.cellText[n][k] = e.page.cellText[kRecoverSlot][k];
  // The picture was taken highlighted; inverted it is the plain cell again.
  placeBlock(e.scr, st.cellX, st.cellY, e.recoverImage, PlaceMode::InvertedCopy);
  selectCursorCell(e);
}

void changePage(Editor& e) {
  EditorState& st = e.st;
  if (st.pageCount == 1) return;
  if (storeCurrentPage(e)) {
    int page = st.currentPage;
    if (st.keyScan == kScanPgUp) {
      // Turning wraps round: PgUp on page 1 of 4 gives 4, PgDn on page 4 gives 1.
      if (--page < 1) page = st.pageCount;
    } else {
      if (++page > st.pageCount) page = 1;
    }
    fetchCurrentPage(e, page);
  }
  redrawCells(e, kWholePage);
  showHotkeyLine(e);
  showStatusLine(e);
}

}  // namespace kestra
