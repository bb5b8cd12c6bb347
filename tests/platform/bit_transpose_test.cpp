#include "platform/bit_transpose.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kestra {
namespace {

// Column c of the rows, dot by dot: bit 7 from the first row.
uint8_t columnByDots(const std::vector<uint8_t>& rows, size_t stride, size_t c) {
  uint8_t column = 0;
  for (size_t r = 0; r < 8; ++r)
    if ((rows[stride * r + c / 8] >> (7 - c % 8)) & 1) column |= static_cast<uint8_t>(0x80 >> r);
  return column;
}

TEST(BitTranspose, BlockTurnsAboutItsDiagonalAndBack) {
  EXPECT_EQ(transpose8x8(0x8000000000000000ull), 0x8000000000000000ull);  // top-left stays
  EXPECT_EQ(transpose8x8(0xFF00000000000000ull), 0x8080808080808080ull);  // first row: bit 7 of every column
  EXPECT_EQ(transpose8x8(0x0000000000000001ull), 0x0000000000000001ull);  // bottom-right stays
  EXPECT_EQ(transpose8x8(0x0100000000000000ull), 0x0000000000000080ull);  // row 0's last dot: column 7, row 0
  uint64_t x = 0x0123456789ABCDEFull;
  EXPECT_EQ(transpose8x8(transpose8x8(x)), x);
}

TEST(BitTranspose, RowsToColumnsMatchesDotByDotForEveryWidth) {
  uint32_t seed = 7;
  for (const size_t stride : {size_t{40}, size_t{120}}) {
    std::vector<uint8_t> rows(stride * 8);
    for (auto& b : rows) {
      seed = seed * 1103515245u + 12345u;
      b = static_cast<uint8_t>(seed >> 16);
    }
    for (size_t bytes = 0; bytes <= stride; ++bytes) {
      std::vector<uint8_t> columns(8 * bytes + 1, 0xA5);
      rowsToColumns(rows.data(), stride, bytes, columns.data());
      for (size_t c = 0; c < 8 * bytes; ++c)
        ASSERT_EQ(columns[c], columnByDots(rows, stride, c)) << "stride " << stride << " bytes " << bytes << " column " << c;
      EXPECT_EQ(columns[8 * bytes], 0xA5) << "nothing written past the columns";
    }
  }
}

}  // namespace
}  // namespace kestra
