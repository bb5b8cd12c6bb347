/*
 * Writes and reads one chart page as a text record and converts the numbers used in it. Each cell
 * is a line with its symbol code, followed, if that symbol has text fields, by one line holding
 * all its pieces without separators. Writer and reader both take the number of pieces from the
 * catalogue, so they must agree on it. Malformed input is reported by throwing DiskFailure.
 */
#include "chart/page_record.h"

#include <algorithm>
#include <charconv>

namespace kestra {
namespace {

// One byte that stands for a whole blank line and is recognised only where a piece starts.
constexpr char kBlankPiece = static_cast<char>(254);
constexpr std::string_view kLineEnd = "\r\n";

// Fields a code carries in a record; none for a code outside the catalogue.
int recordFields(SymbolCode code) {
  if (code < 1 || code > kSymbolCount) return 0;
  return fieldCount(builtInTextFields(), code);
}

// Cells are numbered from 1, and cell n itself is emptied too.
void emptyCellsFrom(DocumentPage& page, int n) {
  for (; n <= kCells; ++n) page.cells[static_cast<size_t>(n - 1)] = DocumentCell{};
}

}  // namespace

// The sign takes the first place, a space for zero and above: 42 is written as " 42 " and -7 as
// "-7 ", each with the line end.
void appendNumberLine(std::string& out, long value) {
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value);
  (void)ec;
  out += value < 0 ? '-' : ' ';
  out.append(digits, end);
  out += ' ';
  out += kLineEnd;
}

std::string numberLine(long value) {
  std::string line;
  appendNumberLine(line, value);
  return line;
}

// Accepts spaces, an optional sign, at least one digit and trailing spaces; anything else throws.
long readNumberLine(TextIn& in) {
  const std::string line = in.readLine();
  size_t p = 0;
  while (p < line.size() && line[p] == ' ') ++p;
  const bool negative = p < line.size() && line[p] == '-';
  if (p < line.size() && (line[p] == '-' || line[p] == '+')) ++p;
  const size_t digitsStart = p;
  long value = 0;
  while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
    // Further digits are consumed but no longer added, so value cannot overflow: 12345678901 stops
    // at 1234567, still far too large for a symbol code.
    if (value < 1000000) value = value * 10 + (line[p] - '0');  // far beyond any valid value
    ++p;
  }
  if (p == digitsStart) throw DiskFailure{};
  while (p < line.size() && line[p] == ' ') ++p;
  if (p != line.size()) throw DiskFailure{};
  return negative ? -value : value;
}

void appendPageRecord(std::string& out, const DocumentPage& page) {
  const TextLine blank = TextLine::blank();
  for (const DocumentCell& cell : page.cells) {
    appendNumberLine(out, cell.symbol);
    const int fields = recordFields(cell.symbol);
    // No text line is written for such a symbol, and the reader expects none.
    if (fields == 0) continue;
    for (int k = 1; k <= fields; ++k) {
      const TextLine& line = cell.line(k);
      if (line == blank) {
        out += kBlankPiece;
      } else {
        out += line.all();
      }
    }
    out += kLineEnd;
  }
}

std::string pageRecord(const DocumentPage& page) {
  std::string record;
  record.reserve(4096);
  appendPageRecord(record, page);
  return record;
}

// If reading fails at cell 5, cells 1 to 4 keep what was read, cell 5 and all later ones are
// emptied, and the exception goes on to the caller.
void readPageRecord(TextIn& in, DocumentPage& page) {
  const TextLine blank = TextLine::blank();
  int n = 1;
  std::string line;
  try {
    for (; n <= kCells; ++n) {
      DocumentCell& cell = page.cells[static_cast<size_t>(n - 1)];
      const long code = readNumberLine(in);
      // Checked while still a long, before the cast could change an out-of-range number.
      if (code < 1 || code > kSymbolCount) throw DiskFailure{};
      const int fields = recordFields(static_cast<SymbolCode>(code));
      if (fields > 0) {
        in.readLine(line);
        size_t p = 0;
        for (int k = 1; k <= fields; ++k) {
          // The line ended before every field had its piece.
          if (p >= line.size()) throw DiskFailure{};
          TextLine& slot = cell.line(k);
          slot = blank;
          if (line[p] == kBlankPiece) {
            p += 1;
          } else {
            // Up to 31 characters: a shorter piece fills the start of the line.
            const size_t length = std::min(line.size() - p, static_cast<size_t>(kLineLength));
            slot.put(1, std::string_view(line).substr(p, length));
            slot.at(1) = 'X';  // whatever the file says; it is never shown
            p += length;
          }
        }
      }
      // Lines beyond the fields are not in the record: nothing hidden stays behind.
      for (int k = fields + 1; k <= kLinesPerCell; ++k) cell.line(k) = blank;
      cell.symbol = static_cast<SymbolCode>(code);
    }
  } catch (const DiskFailure&) {
    emptyCellsFrom(page, n);
    throw;
  }
}

DocumentPage pageFromRecord(std::string_view bytes) {
  TextIn in;
  in.openText(bytes);
  DocumentPage page;
  readPageRecord(in, page);
  return page;
}

}  // namespace kestra
