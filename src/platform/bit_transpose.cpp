#include "platform/bit_transpose.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestra {
namespace {

void storeBigEndian(uint8_t* out, uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  std::memcpy(out, &word, sizeof word);
}

#if defined(__SSE2__)
// Two byte columns of the rows, lined up from the last row to the first in
// each 64-bit half, become 16 column bytes: the top bit of every byte,
// gathered, is one column.
void storeColumnPair(__m128i pair, uint8_t* out) {
  for (int c = 0; c < 8; ++c) {
    const int m = _mm_movemask_epi8(pair);
    out[c] = static_cast<uint8_t>(m);
    out[8 + c] = static_cast<uint8_t>(m >> 8);
    pair = _mm_add_epi8(pair, pair);  // the next dot into the top bits
  }
}

// 16 byte columns of the eight rows at once.
void sixteenColumns(const uint8_t* rows, size_t stride, uint8_t* out) {
  __m128i r[8];
  for (int i = 0; i < 8; ++i) r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + stride * static_cast<size_t>(i)));
  for (int half = 0; half < 2; ++half) {
    // Bytes of rows 7, 6, ..., 0 side by side for each of 8 byte columns.
    auto bytes = [&](__m128i a, __m128i b) { return half ? _mm_unpackhi_epi8(a, b) : _mm_unpacklo_epi8(a, b); };
    const __m128i a0 = bytes(r[7], r[6]), a1 = bytes(r[5], r[4]), a2 = bytes(r[3], r[2]), a3 = bytes(r[1], r[0]);
    const __m128i lo01 = _mm_unpacklo_epi16(a0, a1), lo23 = _mm_unpacklo_epi16(a2, a3);
    const __m128i hi01 = _mm_unpackhi_epi16(a0, a1), hi23 = _mm_unpackhi_epi16(a2, a3);
    uint8_t* at = out + 64 * half;
    storeColumnPair(_mm_unpacklo_epi32(lo01, lo23), at);
    storeColumnPair(_mm_unpackhi_epi32(lo01, lo23), at + 16);
    storeColumnPair(_mm_unpacklo_epi32(hi01, hi23), at + 32);
    storeColumnPair(_mm_unpackhi_epi32(hi01, hi23), at + 48);
  }
}
#endif

}  // namespace

void rowsToColumns(const uint8_t* rows, size_t stride, size_t bytes, uint8_t* columns) {
  size_t b = 0;
#if defined(__SSE2__)
  for (; b + 16 <= bytes; b += 16) sixteenColumns(rows + b, stride, columns + 8 * b);
#endif
  for (; b < bytes; ++b) {
    uint64_t block = 0;
    for (size_t r = 0; r < 8; ++r) block = block << 8 | rows[stride * r + b];
    storeBigEndian(columns + 8 * b, transpose8x8(block));
  }
}

}  // namespace kestra
