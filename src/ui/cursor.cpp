/*
 * Moves the highlighted cell about the chart grid and the text cursor about the fields of the
 * symbol in that cell. A cell move switches the text cursor off, takes the highlight from the old
 * cell to the new one, and ends in landOnCell, which brings the cell's facts, the zoom window and
 * the text cursor up to date. Both highlight and text cursor are toggled, so each call needs its
 * partner. Text moves change only the field, row and column in EditorState and then redraw. A
 * field with row 0 does not exist, and fields count from 1 to 6.
 */
#include "ui/cursor.h"

#include <chrono>
#include <string_view>

#include "model/keyboard.h"
#include "model/model.h"
#include "platform/keys.h"
#include "ui/workspace.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

// No cursor key has this number, since positionIn counts from 1.
constexpr int kNoStep = 0;
constexpr std::string_view kCursorScans = "GHKMOP";  // in the order of CursorKey

// Position 1..n of the character whose code is c, 0 when it is not there.
int positionIn(std::string_view chars, int c) {
  const size_t at = chars.find(static_cast<char>(c));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The four cursor fields change together and wrap inside the row or column.
void stepCell(EditorState& st, int step) {
  switch (step) {
    case static_cast<int>(CursorKey::Left):
      st.cellX = static_cast<int16_t>(st.cellX - kCellWidth);
      if (st.cellX < cellCornerX(1)) st.cellX = cellCornerX(kCols);
      if (--st.cursorCol < 1) st.cursorCol = kCols;
      break;
    case static_cast<int>(CursorKey::Right):
      st.cellX = static_cast<int16_t>(st.cellX + kCellWidth);
      if (st.cellX > cellCornerX(kCols)) st.cellX = cellCornerX(1);
      if (++st.cursorCol > kCols) st.cursorCol = 1;
      break;
    case static_cast<int>(CursorKey::Up):
      st.cellY = static_cast<int16_t>(st.cellY - kCellHeight);
      if (st.cellY < cellCornerY(1)) st.cellY = cellCornerY(kRows);
      if (--st.cursorRow < 1) st.cursorRow = kRows;
      break;
    case static_cast<int>(CursorKey::Down):
      st.cellY = static_cast<int16_t>(st.cellY + kCellHeight);
      if (st.cellY > cellCornerY(kRows)) st.cellY = cellCornerY(1);
      if (++st.cursorRow > kRows) st.cursorRow = 1;
      break;
    case static_cast<int>(CursorKey::Home):
      st.cellX = cellCornerX(1);
      st.cellY = cellCornerY(1);
      st.cursorCol = 1;
      st.cursorRow = 1;
      break;
    case static_cast<int>(CursorKey::End):
      st.cellX = cellCornerX(kCols);
      st.cellY = cellCornerY(kRows);
      st.cursorCol = kCols;
      st.cursorRow = kRows;
      break;
    default:
      break;
  }
}

// Waits out one repeat window; the step of the first key in it that names one
// (keypad digits or cursor scan codes, by the last character of its key
// text), or kNoStep when the window passes. Other keys are thrown away.
int awaitRepeatStep(Editor& e) {
  using Clock = std::chrono::steady_clock;
  // Digits and scan codes stand in the same key order, six each, so the remainder below joins
  // them: '4' is at 3 and 'K' at 9, and (9 - 1) % 6 + 1 is 3 too.
  constexpr std::string_view kRepeatKeys = "784612GHKMOP";
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kRepeatWindowMs);
  int waitMs = kRepeatWindowMs;
  for (;;) {
    const auto key = e.pf.keyboard.pollKeyWithin(waitMs);
    if (!key) return kNoStep;
    const std::string text = keyTextOf(*key);
    const int at = positionIn(kRepeatKeys, static_cast<unsigned char>(text.back()));
    if (at != 0) return (at - 1) % 6 + 1;
    // Only the rest of the window is waited for, so keys that are thrown away cannot stretch it.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return kNoStep;
    waitMs = static_cast<int>(left);
  }
}

int lastColumn(const Editor& e, int s, int f) { return e.fields.fieldCol[s][f] + e.fields.fieldLen[s][f] - 1; }

// From field 6 down to the last field that exists.
int16_t lastField(const Editor& e, int s) {
  // Stops at 1 even if that row is 0, so the result can be used as a field number.
  int16_t f = 6;
  while (f > 1 && e.fields.fieldRow[s][f] == 0) --f;
  return f;
}

// The cursor has come to rest on a cell: its facts, the zoom window and
// the text cursor follow it.
void landOnCell(Editor& e) {
  refreshCurrentCell(e);
  drawZoomView(e);
  toggleTextCursor(e);
}

}  // namespace

std::optional<CursorKey> cursorKeyOf(int scan) {
  const int at = positionIn(kCursorScans, scan);
  if (at == 0) return std::nullopt;
  return static_cast<CursorKey>(at);
}

void moveCellCursor(Editor& e, CursorKey key) {
  int step = static_cast<int>(key);
  toggleTextCursor(e);
  // While keys keep coming, only the highlight moves; the slower landing waits until a window
  // passes without a cursor key.
  while (step != kNoStep) {
    toggleCellHighlight(e);
    stepCell(e.st, step);
    toggleCellHighlight(e);
    step = awaitRepeatStep(e);
  }
  landOnCell(e);
}

void moveCellCursorTo(Editor& e, int row, int col) {
  EditorState& st = e.st;
  // A cell off the grid is ignored, and so is the current one, before anything is toggled.
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  if (row == st.cursorRow && col == st.cursorCol) return;
  toggleTextCursor(e);
  toggleCellHighlight(e);
  placeCursorCell(st, row, col);
  toggleCellHighlight(e);
  landOnCell(e);
}

void placeTextCursor(Editor& e, int field, int col) {
  EditorState& st = e.st;
  const SymbolCode s = st.currentSymbol;
  // The field number is checked before it is used as an index below.
  if (!takesText(e.fields, s) || field < 1 || field > fieldCount(e.fields, s)) return;
  const int first = e.fields.fieldCol[s][field];
  if (col < first || col > lastColumn(e, s, field)) return;
  st.currentField = static_cast<int16_t>(field);
  st.textRow = e.fields.fieldRow[s][field];
  st.textCol = static_cast<int16_t>(col);
  redrawTextCursor(e);
}

// Changes the position without drawing; the caller redraws. From the first column of field 1 it
// goes to the last column of the last field.
void stepTextCursorLeft(Editor& e) {
  EditorState& st = e.st;
  const int s = st.currentSymbol;
  int16_t& f = st.currentField;
  if (--st.textCol < e.fields.fieldCol[s][f]) {
    if (--f == 0) f = lastField(e, s);
    st.textRow = e.fields.fieldRow[s][f];
    st.textCol = static_cast<int16_t>(lastColumn(e, s, f));
  }
}

void moveTextCursor(Editor& e, CursorKey key) {
  EditorState& st = e.st;
  const SymbolCode s = st.currentSymbol;
  if (!takesText(e.fields, s)) return;
  const auto& row = e.fields.fieldRow[s];
  const auto& col = e.fields.fieldCol[s];
  int16_t& f = st.currentField;
  if (f < 1 || f > 6 || row[f] == 0) f = 1;  // as after landing on the cell
  auto fitColumn = [&] {
    if (st.textCol > lastColumn(e, s, f)) st.textCol = static_cast<int16_t>(lastColumn(e, s, f));
    // Comes second so the first column wins: a field at column 10 with length 0 ends at 9, and
    // this brings the cursor back to 10.
    if (st.textCol < col[f]) st.textCol = col[f];
    st.textRow = row[f];
  };
  switch (key) {
    case CursorKey::Left:
      stepTextCursorLeft(e);
      break;
    case CursorKey::Right:
      if (++st.textCol > lastColumn(e, s, f)) {
        // The limit is tested first, so row is not read at 7.
        if (++f > 6 || row[f] == 0) f = 1;
        st.textRow = row[f];
        st.textCol = col[f];
      }
      break;
    case CursorKey::Up:
      if (--f == 0) f = lastField(e, s);
      fitColumn();
      break;
    case CursorKey::Down:
      if (++f > 6 || row[f] == 0) f = 1;
      fitColumn();
      break;
    case CursorKey::Home:
      f = 1;
      st.textRow = row[1];
      st.textCol = col[1];
      break;
    // End stays in the current field, while Home goes back to field 1.
    case CursorKey::End:
      st.textCol = static_cast<int16_t>(lastColumn(e, s, f));
      break;
  }
  redrawTextCursor(e);
}

}  // namespace kestra
