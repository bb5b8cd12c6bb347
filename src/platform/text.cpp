// Text in 8 x 8 character cells.
#include <algorithm>
#include <cstring>

#include "platform/raster.h"

namespace kestra {

// Generated at build time from the console fonts (font8x8_data.cpp).
extern const uint8_t kFont8x8[256][8];

const uint8_t* glyph(uint8_t ch) { return kFont8x8[ch]; }

namespace {

// Everything one character row up; the bottom row becomes blank.
void scrollUp(Screen& s) {
  if (s.sink) s.sink->cleared();
  constexpr size_t band = static_cast<size_t>(8 * kScreenRowBytes);
  std::memmove(s.bits.data(), s.bits.data() + band, s.bits.size() - band);
  std::memset(s.bits.data() + s.bits.size() - band, 0, band);
  for (int r = 0; r + 1 < kTextRows; ++r) s.textCells[static_cast<size_t>(r)] = s.textCells[static_cast<size_t>(r + 1)];
  s.textCells[kTextRows - 1].fill(' ');
  s.changedRows.set();
}

void putCell(Screen& s, int row, int col, uint8_t ch) {
  if (s.sink) s.sink->character(row, col, ch);
  const uint8_t* g = glyph(ch);
  uint8_t* p = s.bits.data() + static_cast<size_t>(8 * (row - 1)) * kScreenRowBytes + (col - 1);
  for (int i = 0; i < 8; ++i) p[i * kScreenRowBytes] = g[i];
  markRows(s, 8 * (row - 1), 8 * row - 1);
  s.textCells[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)] = ch;
}

}  // namespace

void writeText(Screen& s, int row, int col, std::string_view text, bool lineBreak) {
  row = std::clamp(row, 1, kTextRows);
  // Column 81 stands for "after the last column": the next character wraps.
  col = std::clamp(col, 1, kTextCols + 1);
  for (const char c : text) {
    if (col > kTextCols) {
      col = 1;
      if (++row > kTextRows) {
        scrollUp(s);
        row = kTextRows;
      }
    }
    putCell(s, row, col, static_cast<uint8_t>(c));
    ++col;
  }
  if (lineBreak) {
    col = 1;
    if (++row > kTextRows) {
      scrollUp(s);
      row = kTextRows;
    }
  }
  s.textRow = row;
  s.textCol = col;
  ++s.generation;
}

void printText(Screen& s, std::string_view text, bool lineBreak) {
  writeText(s, s.textRow, s.textCol, text, lineBreak);
}

}  // namespace kestra
