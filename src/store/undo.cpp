#include "store/undo.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "model/keyboard.h"
#include "model/model.h"
#include "platform/files.h"
#include "store/disk_error.h"
#include "store/page_store.h"
#include "symbols/text_fields.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

CellContent cellContent(const Editor& e, int n) {
  CellContent c;
  c.symbol = e.page.cellSymbol[cellRowOf(n)][cellColOf(n)];
  for (int k = 1; k <= kLinesPerCell; ++k) c.line(k) = e.page.cellText[n][k];
  return c;
}

void putCell(Editor& e, int n, const CellContent& c) {
  e.page.cellSymbol[cellRowOf(n)][cellColOf(n)] = c.symbol;
  for (int k = 1; k <= kLinesPerCell; ++k) e.page.cellText[n][k] = c.line(k);
}

// Whether two cells are written alike into a page record: the same code and
// the same lines in its fields. Other lines are never shown.
bool storedAlike(const Editor& e, const CellContent& a, const CellContent& b) {
  if (a.symbol != b.symbol) return false;
  const int fields = a.symbol >= 1 && a.symbol <= kSymbolCount ? fieldCount(e.fields, a.symbol) : 0;
  for (int k = 0; k < fields; ++k)
    if (a.text[static_cast<size_t>(k)] != b.text[static_cast<size_t>(k)]) return false;
  return true;
}

// The cells of a page that are not empty; cellAt(n) gives cell n.
template <class CellAt>
std::shared_ptr<const PageCopy> pageCopyOf(CellAt cellAt) {
  auto page = std::make_shared<PageCopy>();
  const CellContent empty;
  for (int n = 1; n <= kCells; ++n) {
    CellContent c = cellAt(n);
    if (!(c == empty)) page->cells.emplace_back(static_cast<int16_t>(n), std::move(c));
  }
  return page;
}

std::shared_ptr<const PageCopy> copyOfPage(const Editor& e) {
  return pageCopyOf([&](int n) { return cellContent(e, n); });
}

std::shared_ptr<const PageCopy> copyOfPage(const DocumentPage& page) {
  return pageCopyOf([&](int n) { return page.cells[static_cast<size_t>(n - 1)]; });
}

DocumentPage documentOf(const PageCopy& copy) {
  DocumentPage page;
  for (const auto& [n, c] : copy.cells) page.cells[static_cast<size_t>(n - 1)] = c;
  return page;
}

void putPage(Editor& e, const PageCopy& page) {
  const CellContent empty;
  for (int n = 1; n <= kCells; ++n) putCell(e, n, empty);
  for (const auto& [n, c] : page.cells) putCell(e, n, c);
}

std::array<CellContent, kCells + 1> cellsOf(const PageCopy& page) {
  std::array<CellContent, kCells + 1> cells;
  for (const auto& [n, c] : page.cells) cells[static_cast<size_t>(n)] = c;
  return cells;
}

bool pagesStoredAlike(const Editor& e, const PageCopy* a, const PageCopy* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  const auto ca = cellsOf(*a);
  const auto cb = cellsOf(*b);
  for (int n = 1; n <= kCells; ++n)
    if (!storedAlike(e, ca[static_cast<size_t>(n)], cb[static_cast<size_t>(n)])) return false;
  return true;
}

// The whole chart: the current page from memory, every other page read from
// its file through the page store. Pages equal to those of like are shared
// with it. A page that cannot be read is reported and there is no copy
// (nullptr): a chart with a page missing could never be put back whole.
std::shared_ptr<const ChartCopy> copyOfChart(Editor& e, const ChartCopy* like) {
  auto chart = std::make_shared<ChartCopy>();
  chart->pageCount = e.st.pageCount;
  chart->currentPage = e.st.currentPage;
  chart->pageFileName = e.pageFileName;
  chart->pages.resize(static_cast<size_t>(e.st.pageCount) + 1);
  for (int p = 1; p <= e.st.pageCount; ++p) {
    std::shared_ptr<const PageCopy> page;
    if (p == e.st.currentPage) {
      page = copyOfPage(e);
    } else {
      DocumentPage stored;
      if (!guarded(e, [&] { stored = readStoredPage(e, p); })) return nullptr;
      page = copyOfPage(stored);
    }
    if (like && p < static_cast<int>(like->pages.size()) && like->pages[static_cast<size_t>(p)] &&
        like->pages[static_cast<size_t>(p)]->cells == page->cells)
      page = like->pages[static_cast<size_t>(p)];
    chart->pages[static_cast<size_t>(p)] = std::move(page);
  }
  return chart;
}

bool chartsStoredAlike(const Editor& e, const ChartCopy& a, const ChartCopy& b) {
  if (a.pageCount != b.pageCount) return false;
  for (size_t p = 1; p < a.pages.size(); ++p)
    if (!pagesStoredAlike(e, a.pages[p].get(), b.pages[p].get())) return false;
  return true;
}

size_t sizeOfPage(const PageCopy* page) {
  return page ? sizeof(PageCopy) + page->cells.capacity() * sizeof(page->cells[0]) : 0;
}

size_t sizeOfChart(const ChartCopy* chart) {
  if (!chart) return 0;
  size_t bytes = sizeof(ChartCopy) + chart->pages.capacity() * sizeof(chart->pages[0]);
  for (const auto& page : chart->pages) bytes += sizeOfPage(page.get());
  return bytes;
}

size_t sizeOfStep(const UndoStep& s) {
  return sizeof(UndoStep) + s.cells.capacity() * sizeof(CellChange) + sizeOfPage(s.dropped.get()) +
         sizeOfChart(s.before.get()) + sizeOfChart(s.after.get());
}

// A new step: what could be redone is dropped, and the oldest steps beyond
// the bounds.
void pushStep(Editor& e, UndoStep step) {
  UndoHistory& u = e.undo;
  while (u.steps.size() > u.position) {
    u.bytes -= u.steps.back().bytes;
    u.steps.pop_back();
  }
  if (u.savedPosition > static_cast<long>(u.position)) u.savedPosition = -1;
  step.bytes = sizeOfStep(step);
  u.bytes += step.bytes;
  u.steps.push_back(std::move(step));
  ++u.position;
  while (u.steps.size() > 1 && (u.steps.size() > static_cast<size_t>(kUndoSteps) || u.bytes > kUndoBytes)) {
    u.bytes -= u.steps.front().bytes;
    u.steps.pop_front();
    --u.position;
    u.savedPosition = u.savedPosition >= 1 ? u.savedPosition - 1 : -1;
  }
}

bool inTypingField(const Editor& e) {
  const UndoHistory& u = e.undo;
  return e.st.currentPage == u.typingPage && e.st.currentCell == u.typingCell &&
         e.st.currentField == u.typingField;
}

// The cells of the current page that the key changed; false when none of
// them is written otherwise into the page record.
bool changedCells(const Editor& e, std::vector<CellChange>& changes) {
  const UndoHistory& u = e.undo;
  bool stored = false;
  for (int n = 1; n <= kCells; ++n) {
    const CellContent& before = u.startCells[static_cast<size_t>(n)];
    CellContent now = cellContent(e, n);
    if (now == before) continue;
    if (!storedAlike(e, before, now)) stored = true;
    changes.push_back({static_cast<int16_t>(n), before, std::move(now)});
  }
  return stored;
}

// The text cursor where the step left it, when it began and ended in the
// cell the undo shows.
void noteTextCursorAfter(const Editor& e, UndoStep& s) {
  const EditorState& st = e.st;
  s.textCursor = s.row == e.undo.startRow && s.col == e.undo.startCol && s.row == st.cursorRow &&
                 s.col == st.cursorCol;
  s.fieldAfter = st.currentField;
  s.textRowAfter = st.textRow;
  s.textColAfter = st.textCol;
}

// The cursor's cell when the step changed it, else the first changed cell.
void pointAtChange(const Editor& e, UndoStep& s) {
  const int cursor = cellNumber(e.st.cursorRow, e.st.cursorCol);
  int n = s.cells.front().cell;
  for (const CellChange& c : s.cells)
    if (c.cell == cursor) n = cursor;
  s.row = static_cast<int16_t>(cellRowOf(n));
  s.col = static_cast<int16_t>(cellColOf(n));
  s.fieldBefore = e.undo.startField;
  s.textRowBefore = e.undo.startTextRow;
  s.textColBefore = e.undo.startTextCol;
  noteTextCursorAfter(e, s);
}

UndoStep stepOfKind(const Editor& e, UndoStep::Kind kind) {
  const UndoHistory& u = e.undo;
  UndoStep s;
  s.kind = kind;
  s.page = e.st.currentPage;
  s.pageBefore = u.startPage;
  s.rowBefore = u.startRow;
  s.colBefore = u.startCol;
  s.row = u.startRow;
  s.col = u.startCol;
  return s;
}

void recordCells(Editor& e) {
  UndoHistory& u = e.undo;
  if (e.st.currentPage != u.startPage || e.st.pageCount != u.startCount) return;
  UndoStep s = stepOfKind(e, UndoStep::Kind::Cells);
  if (!changedCells(e, s.cells)) return;
  pointAtChange(e, s);
  pushStep(e, std::move(s));
}

void recordTyping(Editor& e) {
  UndoHistory& u = e.undo;
  if (e.st.currentPage != u.startPage || e.st.pageCount != u.startCount) return;
  std::vector<CellChange> changes;
  if (changedCells(e, changes)) {
    const bool joins = u.typingOpen && u.position == u.steps.size() && u.position > 0 &&
                       u.typingPage == u.startPage && u.typingCell == u.startCell &&
                       u.typingField == u.startField;
    if (joins) {
      UndoStep& s = u.steps.back();
      for (CellChange& c : changes) {
        auto same = std::find_if(s.cells.begin(), s.cells.end(), [&](const CellChange& o) { return o.cell == c.cell; });
        if (same != s.cells.end())
          same->after = c.after;
        else
          s.cells.push_back(std::move(c));
      }
      noteTextCursorAfter(e, s);
      u.bytes -= s.bytes;
      s.bytes = sizeOfStep(s);
      u.bytes += s.bytes;
    } else {
      UndoStep s = stepOfKind(e, UndoStep::Kind::Cells);
      s.cells = std::move(changes);
      pointAtChange(e, s);
      pushStep(e, std::move(s));
      u.typingOpen = true;
      u.typingPage = u.startPage;
      u.typingCell = u.startCell;
      u.typingField = u.startField;
    }
  }
  if (u.typingOpen && !inTypingField(e)) u.typingOpen = false;
}

void recordPages(Editor& e) {
  UndoHistory& u = e.undo;
  if (e.st.pageCount == u.startCount + 1) {
    UndoStep s = stepOfKind(e, UndoStep::Kind::InsertPage);
    pushStep(e, std::move(s));
  } else if (e.st.pageCount == u.startCount - 1) {
    UndoStep s = stepOfKind(e, UndoStep::Kind::DeletePage);
    s.page = u.startPage;
    s.dropped = pageCopyOf([&](int n) { return u.startCells[static_cast<size_t>(n)]; });
    pushStep(e, std::move(s));
  }
}

// No step can go back past a chart that could not be copied: the history
// before it goes, and the lines the report took are put back.
void forgetHistory(Editor& e) {
  UndoHistory& u = e.undo;
  u.steps.clear();
  u.position = 0;
  u.bytes = 0;
  u.savedPosition = e.st.chartSaved == 1 ? 0 : -1;
  u.typingOpen = false;
  showHotkeyLine(e);
  showStatusLine(e);
}

void recordChart(Editor& e, std::shared_ptr<const ChartCopy> after) {
  UndoHistory& u = e.undo;
  std::shared_ptr<const ChartCopy> before = std::move(u.startChart);
  if (!after) {
    forgetHistory(e);
    return;
  }
  if (!before || chartsStoredAlike(e, *before, *after)) return;
  UndoStep s = stepOfKind(e, UndoStep::Kind::Chart);
  s.page = after->currentPage;
  s.before = std::move(before);
  s.after = std::move(after);
  pushStep(e, std::move(s));
}

// ---- going back and forth ----

// The cell cursor to (row, col) of the current page, and the rectangle of
// cells redrawn; the cursor cell is selected again.
void showCells(Editor& e, int row, int col, CellRect cells) {
  EditorState& st = e.st;
  toggleCellHighlight(e);
  placeCursorCell(st, row, col);
  toggleCellHighlight(e);
  redrawCells(e, cells);
}

void showPage(Editor& e, int row, int col) { showCells(e, row, col, kWholePage); }

// Makes page current as a page key does; false when it cannot be stored or read.
bool turnTo(Editor& e, int page) {
  EditorState& st = e.st;
  if (st.currentPage == page) return true;
  st.diskError = 0;
  if (!storeCurrentPage(e)) return false;
  const int16_t left = st.currentPage;
  st.currentPage = static_cast<int16_t>(page);
  if (fetchPage(e, page)) return true;
  st.currentPage = left;
  return false;
}

bool applyCells(Editor& e, const UndoStep& s, bool back) {
  const bool turned = e.st.currentPage != s.page;
  if (!turnTo(e, s.page)) return false;
  int left = kCols, top = kRows, right = 1, bottom = 1;
  for (const CellChange& c : s.cells) {
    putCell(e, c.cell, back ? c.before : c.after);
    left = std::min(left, cellColOf(c.cell));
    right = std::max(right, cellColOf(c.cell));
    top = std::min(top, cellRowOf(c.cell));
    bottom = std::max(bottom, cellRowOf(c.cell));
  }
  if (turned)
    showPage(e, s.row, s.col);
  else
    showCells(e, s.row, s.col, {left, top, right, bottom});
  // The text cursor back where the typing was, in place of field 1.
  if (s.textCursor && e.st.textCol != 0) {
    EditorState& st = e.st;
    toggleTextCursor(e);
    st.currentField = back ? s.fieldBefore : s.fieldAfter;
    st.textRow = back ? s.textRowBefore : s.textRowAfter;
    st.textCol = back ? s.textColBefore : s.textColAfter;
    toggleTextCursor(e);
  }
  return true;
}

// The empty page that came in at s.page goes again, or comes again.
bool applyInsert(Editor& e, const UndoStep& s, bool back) {
  EditorState& st = e.st;
  st.diskError = 0;
  if (back) {
    if (st.currentPage != s.page && !storeCurrentPage(e)) return false;
    const int16_t was = st.currentPage;
    closePageEntry(e, s.page);
    --st.pageCount;
    st.currentPage = s.pageBefore;
    if (!fetchPage(e, s.pageBefore)) {
      openPageEntry(e, s.page);
      ++st.pageCount;
      st.currentPage = was;
      return false;
    }
    showPage(e, s.rowBefore, s.colBefore);
    return true;
  }
  if (!storeCurrentPage(e)) return false;
  openPageEntry(e, s.page);
  ++st.pageCount;
  st.currentPage = s.page;
  emptyWorkingPage(e);
  showPage(e, 1, 1);
  return true;
}

// The dropped page comes back with its cells, or goes again.
bool applyDelete(Editor& e, const UndoStep& s, bool back) {
  EditorState& st = e.st;
  st.diskError = 0;
  if (back) {
    if (!storeCurrentPage(e)) return false;
    openPageEntry(e, s.page);
    ++st.pageCount;
    st.currentPage = s.page;
    putPage(e, *s.dropped);
    showPage(e, s.rowBefore, s.colBefore);
    return true;
  }
  if (st.currentPage != s.page && !storeCurrentPage(e)) return false;
  const auto table = e.pageFileName;
  const int16_t was = st.currentPage;
  closePageEntry(e, s.page);
  st.currentPage = s.page == st.pageCount ? static_cast<int16_t>(s.page - 1) : s.page;
  --st.pageCount;
  if (!fetchPage(e, st.currentPage)) {
    e.pageFileName = table;
    ++st.pageCount;
    st.currentPage = was;
    return false;
  }
  showPage(e, 1, 1);
  return true;
}

// Every page of the copy but its current one into its file, then the table,
// the counters and the current page. When a file cannot be written, the
// chart left (which is the chart shown) has its page files written back.
bool putChart(Editor& e, const ChartCopy& chart, const ChartCopy& left) {
  e.st.diskError = 0;
  for (int p = 1; p <= chart.pageCount; ++p) {
    const PageCopy* page = chart.pages[static_cast<size_t>(p)].get();
    if (p == chart.currentPage || !page) continue;
    if (guarded(e, [&] { writePageFile(e, chart.pageFileName[static_cast<size_t>(p)], documentOf(*page)); })) continue;
    for (int q = 1; q <= left.pageCount; ++q) {
      const PageCopy* back = left.pages[static_cast<size_t>(q)].get();
      if (q == e.st.currentPage || !back) continue;  // the current page is the working page
      try {
        writePageFile(e, left.pageFileName[static_cast<size_t>(q)], documentOf(*back));
      } catch (const DiskFailure&) {
        // Reported once already, by the failure that stopped the undo.
      }
    }
    return false;
  }
  e.pageFileName = chart.pageFileName;
  e.st.pageCount = chart.pageCount;
  e.st.currentPage = chart.currentPage;
  if (const PageCopy* current = chart.pages[static_cast<size_t>(chart.currentPage)].get()) putPage(e, *current);
  return true;
}

bool applyChart(Editor& e, const UndoStep& s, bool back) {
  if (!putChart(e, back ? *s.before : *s.after, back ? *s.after : *s.before)) return false;
  if (back)
    showPage(e, s.rowBefore, s.colBefore);
  else
    showPage(e, 1, 1);
  return true;
}

bool applyStep(Editor& e, const UndoStep& s, bool back) {
  switch (s.kind) {
    case UndoStep::Kind::Cells:
      return applyCells(e, s, back);
    case UndoStep::Kind::InsertPage:
      return applyInsert(e, s, back);
    case UndoStep::Kind::DeletePage:
      return applyDelete(e, s, back);
    case UndoStep::Kind::Chart:
      return applyChart(e, s, back);
  }
  return false;
}

void showUndone(Editor& e, std::string_view word) {
  UndoHistory& u = e.undo;
  e.st.chartSaved = static_cast<long>(u.position) == u.savedPosition ? 1 : 0;
  showStatusLine(e);
  showMessage(e, std::string(word));
  u.messageShown = true;
}

// After a step that could not be shown: the lines that the disk error
// report took are put back.
void showNotUndone(Editor& e) {
  showHotkeyLine(e);
  showStatusLine(e);
}

}  // namespace

void beginStep(Editor& e, StepKind kind) {
  UndoHistory& u = e.undo;
  const EditorState& st = e.st;
  u.pending = kind;
  u.startPage = st.currentPage;
  u.startCount = st.pageCount;
  u.startCell = st.currentCell;
  u.startField = st.currentField;
  u.startRow = st.cursorRow;
  u.startCol = st.cursorCol;
  u.startTextRow = st.textRow;
  u.startTextCol = st.textCol;
  if (kind == StepKind::Typing || kind == StepKind::Cells || kind == StepKind::Pages)
    for (int n = 1; n <= kCells; ++n) u.startCells[static_cast<size_t>(n)] = cellContent(e, n);
  if (kind == StepKind::Chart) {
    u.startChart = copyOfChart(e, nullptr);
    if (!u.startChart) forgetHistory(e);
  }
}

void endStep(Editor& e) {
  UndoHistory& u = e.undo;
  const StepKind kind = u.pending;
  u.pending = StepKind::None;
  if (kind != StepKind::Typing && kind != StepKind::TextCursor) u.typingOpen = false;
  switch (kind) {
    case StepKind::None:
      break;
    case StepKind::TextCursor:
      if (u.typingOpen && !inTypingField(e)) u.typingOpen = false;
      break;
    case StepKind::Typing:
      recordTyping(e);
      break;
    case StepKind::Cells:
      recordCells(e);
      break;
    case StepKind::Pages:
      recordPages(e);
      break;
    case StepKind::Chart:
      if (e.st.restartFlag == 1) {
        u.restarting = true;  // the fresh chart is taken when the loop starts again
        return;
      }
      recordChart(e, copyOfChart(e, u.startChart.get()));
      break;
  }
  u.startChart.reset();
  if (e.st.chartSaved == 1) u.savedPosition = static_cast<long>(u.position);
}

void finishRestartStep(Editor& e) {
  UndoHistory& u = e.undo;
  if (!u.restarting) return;
  u.restarting = false;
  recordChart(e, copyOfChart(e, u.startChart.get()));
  u.startChart.reset();
  u.savedPosition = static_cast<long>(u.position);
}

void undoStep(Editor& e) {
  UndoHistory& u = e.undo;
  u.typingOpen = false;
  if (u.position == 0) {
    beep(e);
    return;
  }
  if (!applyStep(e, u.steps[u.position - 1], true)) {
    showNotUndone(e);
    return;
  }
  --u.position;
  showUndone(e, "UNDO");
}

void redoStep(Editor& e) {
  UndoHistory& u = e.undo;
  u.typingOpen = false;
  if (u.position == u.steps.size()) {
    beep(e);
    return;
  }
  if (!applyStep(e, u.steps[u.position], false)) {
    showNotUndone(e);
    return;
  }
  ++u.position;
  showUndone(e, "REDO");
}

void clearUndoMessage(Editor& e) {
  if (!e.undo.messageShown) return;
  e.undo.messageShown = false;
  showHotkeyLine(e);
}

}  // namespace kestra
