// Typing into the fields of the current cell: overwrite, word carry, centring
// and left-aligning, Backspace, Ins, Del and the line operations.
#include "edit/text_entry.h"

#include <string>

#include "symbols/catalogue.h"
#include "ui/cursor.h"
#include "ui/workspace.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

int16_t fieldRow(const Editor& e, int k) { return e.fields.fieldRow[e.st.currentSymbol][k]; }
int16_t fieldCol(const Editor& e, int k) { return e.fields.fieldCol[e.st.currentSymbol][k]; }
int16_t fieldLen(const Editor& e, int k) { return e.fields.fieldLen[e.st.currentSymbol][k]; }
// The column just after field k.
int endColumn(const Editor& e, int k) { return fieldCol(e, k) + fieldLen(e, k); }

bool symbolTakesText(const Editor& e) { return takesText(e.fields, e.st.currentSymbol); }

// Field k exists when its row is neither 0 nor the no-text mark.
bool fieldExists(const Editor& e, int k) {
  if (k < 1 || k > kLinesPerCell) return false;
  const int row = fieldRow(e, k);
  return row != 0 && row != kNoTextRow;
}

// The handlers index the line at textCol, which stays between the first
// column and the end column of an existing current field.
bool cursorInLine(const Editor& e) {
  const int k = e.st.currentField;
  return fieldExists(e, k) && e.st.textCol >= fieldCol(e, k) && e.st.textCol <= endColumn(e, k);
}

// Decisions keep their exit labels (fields 5 and 6) out of line shifting.
int lastShiftableLine(const Editor& e) {
  const SymbolCode s = e.st.currentSymbol;
  return symbolFacts(s).decision ? 4 : 6;
}

TextLine& lineOf(Editor& e, int k) { return e.page.cellText[e.st.currentCell][k]; }
TextLine& currentLine(Editor& e) { return lineOf(e, e.st.currentField); }

void tone(Editor& e, int frequency) { e.pf.tone.tone(frequency, 1); }

void printAtCursor(Editor& e, uint8_t ch) {
  const char c = static_cast<char>(ch);
  writeText(e.scr, e.st.textRow, e.st.textCol, std::string_view(&c, 1), false);
}

// Field k + 1, or field 1 after the last field.
int nextField(const Editor& e, int k) { return fieldExists(e, k + 1) ? k + 1 : 1; }

void goToFieldStart(Editor& e, int k) {
  e.st.currentField = static_cast<int16_t>(k);
  e.st.textRow = fieldRow(e, k);
  e.st.textCol = fieldCol(e, k);
}

}  // namespace

void drawFieldLine(Editor& e, int k) {
  if (!symbolTakesText(e) || !fieldExists(e, k)) return;
  const int a = fieldCol(e, k);
  writeText(e.scr, fieldRow(e, k), a, lineOf(e, k).view(a, fieldLen(e, k)), false);
}

void typeCharacter(Editor& e, uint8_t ch) {
  if (!symbolTakesText(e) || ch < 32 || !cursorInLine(e)) return;
  e.st.chartSaved = 0;
  const int k = e.st.currentField;
  const int end = endColumn(e, k);
  if (e.st.textCol != end) {
    currentLine(e).at(e.st.textCol) = ch;
    printAtCursor(e, ch);  // replaces the cursor block as well
    ++e.st.textCol;
    if (e.st.textCol == end) tone(e, kFullFieldTone);
    toggleTextCursor(e);
    return;
  }
  if (ch == ' ') {
    goToFieldStart(e, nextField(e, k));
    redrawTextCursor(e);
    return;
  }
  wrapWord(e, ch);
}

void wrapWord(Editor& e, uint8_t ch) {
  const int k = e.st.currentField;
  if (k >= 6 || !fieldExists(e, k + 1) || fieldLen(e, k + 1) < 5) {
    tone(e, kRefusalTone);
    return;
  }
  const int a = fieldCol(e, k);
  const int end = endColumn(e, k);
  TextLine& line = currentLine(e);
  int p = a - 1;
  for (int q = end - 1; q >= a; --q)
    if (line.at(q) == ' ') {
      p = q;
      break;
    }
  const int w = end - p;
  if (w >= fieldLen(e, k + 1)) {
    tone(e, kRefusalTone);
    return;
  }
  std::string word(line.view(p + 1, w - 1));
  word.push_back(static_cast<char>(ch));

  // An empty line opens at field k + 1, as Shift+Ins there would make it.
  e.st.currentField = static_cast<int16_t>(k + 1);
  insertBlankLine(e);
  lineOf(e, k + 1).put(fieldCol(e, k + 1), word);
  TextLine& left = lineOf(e, k);
  for (int q = p < 2 ? 2 : p; q <= kLineLength; ++q) left.at(q) = ' ';  // "X" stays

  drawFieldLine(e, k);
  e.st.textRow = fieldRow(e, k + 1);
  e.st.textCol = static_cast<int16_t>(fieldCol(e, k + 1) + w);
  drawFieldLine(e, k + 1);
  redrawTextCursor(e);
}

void finishLine(Editor& e) {
  if (!symbolTakesText(e) || !cursorInLine(e)) return;
  e.st.chartSaved = 0;
  toggleTextCursor(e);
  if (e.st.keyShift == 0)
    centreLine(e);
  else
    alignLineLeft(e);
  drawFieldLine(e, e.st.currentField);
  goToFieldStart(e, nextField(e, e.st.currentField));
  toggleTextCursor(e);
}

void centreLine(Editor& e) {
  TextLine& line = currentLine(e);
  if (line == e.st.blankLine) return;
  const int k = e.st.currentField;
  const int a = fieldCol(e, k);
  const int n = fieldLen(e, k);
  const int b = a + n - 1;
  int lead = 0;
  while (lead < n && line.at(a + lead) == ' ') ++lead;
  const int s = a + lead;
  // Trailing spaces of the field only: a field of spaces counts once.
  int trail = 0;
  while (trail < n && line.at(b - trail) == ' ') ++trail;
  if (trail == lead || trail == lead + 1) return;
  const int before = (lead + trail) / 2;  // an odd space goes to the right
  const std::string rest(line.view(s, kLineLength - s + 1));
  line = e.st.blankLine;
  line.put(a + before, rest);
}

void alignLineLeft(Editor& e) {
  TextLine& line = currentLine(e);
  const int a = fieldCol(e, e.st.currentField);
  int q = a;
  while (q <= 29 && line.at(q) == ' ') ++q;  // none up to 29: position 30
  const std::string rest(line.view(q, kLineLength - q + 1));
  line = e.st.blankLine;
  line.put(a, rest);
}

void eraseBack(Editor& e) {
  if (!symbolTakesText(e) || !cursorInLine(e)) return;
  e.st.chartSaved = 0;
  stepTextCursorLeft(e);
  currentLine(e).at(e.st.textCol) = ' ';
  printAtCursor(e, ' ');
  redrawTextCursor(e);
}

void insertSpace(Editor& e) {
  if (!symbolTakesText(e) || !cursorInLine(e)) return;
  const int col = e.st.textCol;
  if (col == endColumn(e, e.st.currentField)) return;
  e.st.chartSaved = 0;
  TextLine& line = currentLine(e);
  for (int p = kLineLength; p > col; --p) line.at(p) = line.at(p - 1);
  line.at(col) = ' ';
  drawFieldLine(e, e.st.currentField);
  toggleTextCursor(e);
}

void deleteCharacter(Editor& e) {
  if (!symbolTakesText(e) || !cursorInLine(e)) return;
  const int col = e.st.textCol;
  if (col == endColumn(e, e.st.currentField)) return;
  e.st.chartSaved = 0;
  TextLine& line = currentLine(e);
  for (int p = col; p < kLineLength; ++p) line.at(p) = line.at(p + 1);
  line.at(kLineLength) = ' ';
  drawFieldLine(e, e.st.currentField);
  toggleTextCursor(e);
}

void insertBlankLine(Editor& e) {
  e.st.chartSaved = 0;
  toggleTextCursor(e);
  const int k = e.st.currentField;
  const int m = lastShiftableLine(e);
  for (int i = m; i > k; --i) lineOf(e, i) = lineOf(e, i - 1);
  if (k >= 1 && k <= kLinesPerCell) lineOf(e, k) = e.st.blankLine;
  if (!symbolTakesText(e)) return;  // the stored lines shift; nothing is shown
  drawFieldTexts(e);
  toggleTextCursor(e);
}

void clearToLineEnd(Editor& e) {
  if (!symbolTakesText(e) || !cursorInLine(e)) return;
  e.st.chartSaved = 0;
  toggleTextCursor(e);
  TextLine& line = currentLine(e);
  for (int p = e.st.textCol; p <= kLineLength; ++p) line.at(p) = ' ';
  if (line == e.st.blankLine) removeBlankLine(e);
  drawFieldTexts(e);
  toggleTextCursor(e);
}

void removeBlankLine(Editor& e) {
  const int k = e.st.currentField;
  const int m = lastShiftableLine(e);
  if (k >= m) return;
  for (int i = k; i < m; ++i) lineOf(e, i) = lineOf(e, i + 1);
  lineOf(e, m) = e.st.blankLine;
}

}  // namespace kestra
