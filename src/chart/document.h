// A chart as a value: pages of 48 cells, each a symbol code and its six text
// lines. It knows no editor, screen or file; the codecs, the flow graph and
// the drawing of a page take and give these values.
#pragma once

#include <array>
#include <vector>

#include "chart/chart_size.h"
#include "chart/text_line.h"
#include "symbols/text_fields.h"

namespace kestra {

struct DocumentCell {
  SymbolCode symbol = kEmptySymbol;
  std::array<TextLine, kLinesPerCell> text = blankText();

  // Line l, 1..6.
  TextLine& line(int l) { return text[static_cast<size_t>(l - 1)]; }
  const TextLine& line(int l) const { return text[static_cast<size_t>(l - 1)]; }
  bool operator==(const DocumentCell&) const = default;

  static std::array<TextLine, kLinesPerCell> blankText() {
    std::array<TextLine, kLinesPerCell> t;
    t.fill(TextLine::blank());
    return t;
  }
};

struct DocumentPage {
  // Indexed by cell number - 1 (cell numbers run down the columns).
  std::array<DocumentCell, kCells> cells{};

  // Cell (row 1..12, column 1..4).
  DocumentCell& cell(int row, int col) { return cells[static_cast<size_t>(cellNumber(row, col) - 1)]; }
  const DocumentCell& cell(int row, int col) const { return cells[static_cast<size_t>(cellNumber(row, col) - 1)]; }
  bool operator==(const DocumentPage&) const = default;
};

// One empty page to begin with, as a new chart has.
struct ChartDocument {
  std::vector<DocumentPage> pages = std::vector<DocumentPage>(1);

  int pageCount() const { return static_cast<int>(pages.size()); }
  // Page p, 1..pageCount().
  DocumentPage& page(int p) { return pages[static_cast<size_t>(p - 1)]; }
  const DocumentPage& page(int p) const { return pages[static_cast<size_t>(p - 1)]; }
  bool operator==(const ChartDocument&) const = default;
};

}  // namespace kestra
