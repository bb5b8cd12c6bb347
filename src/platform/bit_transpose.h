// An 8 x 8 block of dots turned about its diagonal in one word: the meeting
// point of rows of dots (a bitmap) and columns of dots (a printer's pins).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestra {

// Byte i of the block (i = 0 the most significant) is row i, bit 7 of each
// byte its leftmost dot. The result's byte j is column j of the block, row 0
// in bit 7; the same call turns columns back into rows.
constexpr uint64_t transpose8x8(uint64_t x) {
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  x ^= t ^ (t << 28);
  return x;
}

// Eight rows of `bytes` bytes each, `stride` bytes apart, as the 8 * bytes
// column bytes a printer head takes: column c holds dot c of every row, the
// first row in bit 7.
void rowsToColumns(const uint8_t* rows, size_t stride, size_t bytes, uint8_t* columns);

}  // namespace kestra
