/*
 * Converts the working page to and from a text record and keeps one file per page. writePageRecord
 * and readPageRecord must walk the cells in the same order and agree on the number of fields, as
 * the record holds no cell numbers. The functions that throw do the work; storePage, fetchPage and
 * those built on them report a failure and return a result. Pages are reached through the
 * pageFileName table, so inserting or dropping one moves names and leaves the files untouched.
 */
#include "store/page_store.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "store/disk_error.h"
#include "symbols/catalogue.h"
#include "ui/workspace.h"

namespace kestra {

namespace {

// Stands for a whole field equal to blankLine; the reader recognises it by the first character of
// a piece.
constexpr char kBlankPiece = static_cast<char>(254);
constexpr std::string_view kLineEnd = "\r\n";

// Fields a code carries in a record; none for a code outside the catalogue.
int recordFields(const Editor& e, SymbolCode code) {
  // Keeps fieldCount from being asked about a code outside 1..kSymbolCount.
  if (code < 1 || code > kSymbolCount) return 0;
  return fieldCount(e.fields, code);
}

// The first place holds the sign or a space: -5 becomes "-5 " and 30 becomes " 30 ", each followed
// by CR LF.
void appendNumberLine(std::string& out, long value) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value);
  (void)ec;
  out += value < 0 ? '-' : ' ';
  out.append(digits, end);
  out += ' ';
  out += kLineEnd;
}

// Cell n from here on becomes empty: code 30 and blank lines.
void emptyCellsFrom(Editor& e, int n) {
  // With n above kCells nothing is changed.
  for (; n <= kCells; ++n) {
    e.page.cellSymbol[cellRowOf(n)][cellColOf(n)] = kEmptySymbol;
    for (int k = 1; k <= kLinesPerCell; ++k) e.page.cellText[n][k] = e.st.blankLine;
  }
}

}  // namespace

std::string numberLine(long value) {
  std::string line;
  appendNumberLine(line, value);
  return line;
}

long readNumberLine(TextIn& in) {
  const std::string line = in.readLine();
  size_t p = 0;
  while (p < line.size() && line[p] == ' ') ++p;
  const bool negative = p < line.size() && line[p] == '-';
  if (p < line.size() && (line[p] == '-' || line[p] == '+')) ++p;
  const size_t digitsStart = p;
  long value = 0;
  while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
    // Later digits are passed over but not added, so value stays at or below 9999999 and cannot
    // overflow.
    if (value < 1000000) value = value * 10 + (line[p] - '0');  // far beyond any valid value
    ++p;
  }
  // A blank line or a lone sign ends up here.
  if (p == digitsStart) throw DiskFailure{};
  while (p < line.size() && line[p] == ' ') ++p;
  if (p != line.size()) throw DiskFailure{};
  return negative ? -value : value;
}

void writePageRecord(Editor& e, TextOut& out) {
  std::string record;
  record.reserve(4096);
  // Down each column, then on to the next: the reader counts n up in this same order, so the two
  // loops must change together.
  for (int col = 1; col <= kCols; ++col) {
    for (int row = 1; row <= kRows; ++row) {
      const int n = cellNumber(row, col);
      const SymbolCode code = e.page.cellSymbol[row][col];
      appendNumberLine(record, code);
      const int fields = recordFields(e, code);
      // A symbol without fields has no text line at all, and the reader skips it by the same
      // count.
      if (fields == 0) continue;
      for (int k = 1; k <= fields; ++k) {
        const TextLine& slot = e.page.cellText[n][k];
        if (slot == e.st.blankLine) {
          record += kBlankPiece;
        } else {
          record += slot.all();
        }
      }
      record += kLineEnd;
    }
  }
  out.write(record);
}

void readPageRecord(Editor& e, TextIn& in) {
  int n = 1;
  std::string line;
  try {
    for (int col = 1; col <= kCols; ++col) {
      // n moves on only when a cell is complete, so after a failure it still names the cell that
      // was cut short, and the emptying starts there.
      for (int row = 1; row <= kRows; ++row, ++n) {
        const long code = readNumberLine(in);
        if (code < 1 || code > kSymbolCount) throw DiskFailure{};
        const int fields = recordFields(e, static_cast<SymbolCode>(code));
        if (fields > 0) {
          in.readLine(line);
          size_t p = 0;
          // Pieces follow each other without separators. With three fields, a line of 31
          // characters, one blank mark and 10 characters has its pieces at 0, 31 and 32, and p
          // ends at 42. Only the last piece can be short, since an earlier one would take in
          // characters of the next.
          for (int k = 1; k <= fields; ++k) {
            // The line ended before each field had its piece.
            if (p >= line.size()) throw DiskFailure{};
            if (line[p] == kBlankPiece) {
              e.page.cellText[n][k] = e.st.blankLine;
              p += 1;
            } else {
              // Up to 31 characters: a shorter piece (its trailing spaces
              // stripped by a text editor) fills the start of a blank slot.
              const size_t length = std::min(line.size() - p, static_cast<size_t>(kLineLength));
              TextLine& slot = e.page.cellText[n][k];
              slot = e.st.blankLine;
              slot.put(1, std::string_view(line).substr(p, length));
              slot.at(1) = 'X';  // whatever the file says; it is never shown
              p += length;
            }
          }
        }
        // Lines beyond the fields are not in the record: nothing hidden stays behind.
        for (int k = fields + 1; k <= kLinesPerCell; ++k) e.page.cellText[n][k] = e.st.blankLine;
        e.page.cellSymbol[row][col] = static_cast<SymbolCode>(code);
      }
    }
  } catch (const DiskFailure&) {
    // What the reading did not reach is empty, never a leftover of another page.
    emptyCellsFrom(e, n);
    throw;
  }
}

void writePageFile(Editor& e, const std::string& fileName) {
  InPlaceTextOut file;
  try {
    file.create(fileName);
    writePageRecord(e, file.out());
    file.commit();
  } catch (const DiskFailure&) {
    // Noted by file name, not page number, so the mark stays with the file when the table entries
    // shift.
    if (!file.oldKept()) e.pageFilesNotWhole.insert(fileName);
    throw;
  }
  e.pageFilesNotWhole.erase(fileName);
}

void readPageFile(Editor& e, int page) {
  if (page < 1 || page > kMaxPages) throw DiskFailure{};
  // The working page stays as it was until the whole record has been read.
  const ChartPage kept = e.page;
  // A failing readPageRecord has already overwritten cells and emptied the rest, which is why the
  // copy is needed.
  try {
    if (e.pageFilesNotWhole.count(e.pageFileName[page]) != 0) throw DiskFailure{};
    TextIn in;
    in.open(e.pageFileName[page]);
    readPageRecord(e, in);
    in.close();
  } catch (const DiskFailure&) {
    e.page = kept;
    throw;
  }
}

bool storePage(Editor& e, const std::string& fileName) {
  return guarded(e, [&] { writePageFile(e, fileName); });
}

bool fetchPage(Editor& e, int page) {
  return guarded(e, [&] { readPageFile(e, page); });
}

bool fetchPageOrEmpty(Editor& e, int page) {
  bool noPage = false;
  const bool read = guarded(e, [&] {
    try {
      readPageFile(e, page);
    } catch (const DiskFailure& failure) {
      // Noted here because guarded returns only false, without the reason. An errnum of 0 or
      // ENOENT is taken to mean there is no page to lose; other errors may hide a good page, so
      // the caller must not show it as empty.
      noPage = failure.errnum == 0 || failure.errnum == ENOENT;
      throw;
    }
  });
  if (read || !noPage) return read;
  emptyWorkingPage(e);
  return true;
}

bool storeCurrentPage(Editor& e) { return storePage(e, e.pageFileName[e.st.currentPage]); }

bool fetchCurrentPage(Editor& e, int page) {
  const int16_t left = e.st.currentPage;
  e.st.currentPage = static_cast<int16_t>(page);
  if (fetchPageOrEmpty(e, page)) return true;
  e.st.currentPage = left;
  return false;
}

void emptyWorkingPage(Editor& e) { emptyCellsFrom(e, 1); }

void openPageEntry(Editor& e, int q) {
  const std::string spare = e.pageFileName[kMaxPages];
  // Runs from the top down so that each name is copied before it is overwritten. With names A B C
  // ... S T and q = 2, the table becomes A T B C ... S.
  for (int i = kMaxPages; i >= q + 1; --i) e.pageFileName[i] = e.pageFileName[i - 1];
  e.pageFileName[q] = spare;
}

void closePageEntry(Editor& e, int p) {
  const std::string dropped = e.pageFileName[p];
  // Runs upwards for the same reason. Dropping page 2 from A T B C ... S gives A B C ... S T, and
  // T is the next name openPageEntry hands out.
  for (int i = p; i <= kMaxPages - 1; ++i) e.pageFileName[i] = e.pageFileName[i + 1];
  e.pageFileName[kMaxPages] = dropped;
}

void showWholePage(Editor& e) {
  EditorState& st = e.st;
  // The cursor's row and column and its corner in cellX and cellY describe the same cell and have
  // to change together, before the redraw.
  st.cursorCol = 1;
  st.cursorRow = 1;
  st.cellX = static_cast<int16_t>(cellCornerX(1));
  st.cellY = static_cast<int16_t>(cellCornerY(1));
  redrawCells(e, kWholePage);
}

}  // namespace kestra
