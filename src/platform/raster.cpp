// The framebuffer, pixels, lines and block images.
#include "platform/raster.h"

#include <algorithm>
#include <cstring>

#include "platform/raster_walk.h"

namespace kestra {

BlockImage BlockImage::solid(int width, int height) {
  BlockImage b;
  b.width = static_cast<int16_t>(width);
  b.height = static_cast<int16_t>(height);
  b.rows.assign(static_cast<size_t>(b.rowBytes() * height), 0xFF);
  if (width % 8) {
    const uint8_t last = static_cast<uint8_t>(0xFF << (8 - width % 8));
    for (int y = 0; y < height; ++y) b.rows[static_cast<size_t>(y * b.rowBytes() + b.rowBytes() - 1)] = last;
  }
  return b;
}

BlockImage BlockImage::fromRows(int width, int height, const uint8_t* bytes) {
  BlockImage b;
  b.width = static_cast<int16_t>(width);
  b.height = static_cast<int16_t>(height);
  b.rows.assign(bytes, bytes + b.rowBytes() * height);
  return b;
}

Screen::Screen() {
  for (auto& row : textCells) row.fill(' ');
}

std::string_view Screen::textAt(int row, int col, int n) const {
  return {reinterpret_cast<const char*>(textCells[static_cast<size_t>(row - 1)].data()) + (col - 1),
          static_cast<size_t>(n)};
}

namespace {

inline void putPixel(Screen& s, int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  uint8_t& byte = s.bits[static_cast<size_t>(y * kScreenRowBytes + x / 8)];
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  byte = colour ? (byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

// The 8 bits of a bit row starting at bit offset off (which may lie before
// or after the row); bits outside the row's bytes read as 0.
inline uint8_t bitsAt(const uint8_t* row, int rowBytes, int off) {
  const int i = off >> 3;  // floor, also for negative offsets
  const int sh = off & 7;
  const unsigned a = (i >= 0 && i < rowBytes) ? row[i] : 0u;
  if (sh == 0) return static_cast<uint8_t>(a);
  const unsigned b = (i + 1 >= 0 && i + 1 < rowBytes) ? row[i + 1] : 0u;
  return static_cast<uint8_t>(((a << 8 | b) << sh) >> 8);
}

// The part of byte column `byteCol` that lies in pixels lo..hi.
inline uint8_t spanMask(int byteCol, int lo, int hi) {
  const int first = std::max(lo - byteCol * 8, 0);
  const int last = std::min(hi - byteCol * 8, 7);
  return static_cast<uint8_t>((0xFF >> first) & (0xFF << (7 - last)));
}

}  // namespace

void markRows(Screen& s, int top, int bottom) {
  if (top > bottom) std::swap(top, bottom);
  top = std::max(top, 0);
  bottom = std::min(bottom, kScreenHeight - 1);
  for (int y = top; y <= bottom; ++y) s.changedRows.set(static_cast<size_t>(y));
}

std::bitset<kScreenHeight> takeChangedRows(Screen& s) {
  const std::bitset<kScreenHeight> rows = s.changedRows;
  s.changedRows.reset();
  return rows;
}

void clearScreen(Screen& s) {
  if (s.sink) s.sink->cleared();
  s.bits.fill(0);
  for (auto& row : s.textCells) row.fill(' ');
  s.textRow = 1;
  s.textCol = 1;
  s.changedRows.set();
  ++s.generation;
}

void setPixel(Screen& s, int x, int y, int colour) {
  if (s.sink) s.sink->pixel(x, y, colour);
  putPixel(s, x, y, colour);
  markRows(s, y, y);
  s.curX = x;
  s.curY = y;
  s.drawColour = colour;
  ++s.generation;
}

void drawLine(Screen& s, int x1, int y1, int x2, int y2, int colour) {
  if (s.sink) s.sink->line(x1, y1, x2, y2, colour);
  walkLine(x1, y1, x2, y2, [&](int x, int y) { putPixel(s, x, y, colour); });
  markRows(s, y1, y2);
  s.curX = x2;
  s.curY = y2;
  s.drawColour = colour;
  ++s.generation;
}

void beginSolid(Screen& s) {
  if (s.sink) s.sink->solid(true);
}

void endSolid(Screen& s) {
  if (s.sink) s.sink->solid(false);
}

void captureBlock(const Screen& s, int x1, int y1, int x2, int y2, BlockImage& image) {
  if (s.sink) s.sink->capture(x1, y1, x2, y2);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const int w = std::min(x2 - x1 + 1, 0x7FFF);
  const int h = std::min(y2 - y1 + 1, 0x7FFF);
  image.width = static_cast<int16_t>(w);
  image.height = static_cast<int16_t>(h);
  const int rb = image.rowBytes();
  const size_t size = static_cast<size_t>(rb) * h;
  // resize and assign keep the capacity the image already has.
  if (y1 >= 0 && y2 < kScreenHeight)
    image.rows.resize(size);
  else
    image.rows.assign(size, 0);
  const uint8_t lastMask = static_cast<uint8_t>(0xFF << ((8 - w % 8) % 8));
  // Image byte j takes screen bytes first + j and first + j + 1 shifted by sh.
  const int first = x1 >> 3;
  const int sh = x1 & 7;
  // Image bytes jLo..jHi read both screen bytes from inside the row.
  const int jLo = std::max(0, -first);
  const int jHi = std::min(rb - 1, kScreenRowBytes - 2 - first);
  const int yFrom = std::max(y1, 0);
  const int yTo = std::min(y2, kScreenHeight - 1);
  for (int y = yFrom; y <= yTo; ++y) {
    const uint8_t* src = s.bits.data() + static_cast<size_t>(y) * kScreenRowBytes;
    uint8_t* dst = image.rows.data() + static_cast<size_t>(y - y1) * rb;
    if (sh == 0 && jLo == 0 && jHi >= rb - 2) {
      std::copy_n(src + first, rb, dst);  // memcpy here became a rep movs, slow for a few bytes
    } else {
      // The bytes at the row's ends one by one, those inside it in one loop.
      const int lo = std::min(jLo, rb), hi = std::max(jHi, lo - 1);
      for (int j = 0; j < lo; ++j) dst[j] = bitsAt(src, kScreenRowBytes, x1 + 8 * j);
      const uint8_t* p = src + first;
      if (sh == 0)
        for (int j = lo; j <= hi; ++j) dst[j] = p[j];
      else
        for (int j = lo; j <= hi; ++j) dst[j] = static_cast<uint8_t>((p[j] << sh) | (p[j + 1] >> (8 - sh)));
      for (int j = hi + 1; j < rb; ++j) dst[j] = bitsAt(src, kScreenRowBytes, x1 + 8 * j);
    }
    dst[rb - 1] &= lastMask;
  }
}

namespace {

// One image row onto screen bytes byteLo..byteHi of a screen row. Screen byte
// byteLo takes image bytes first (-1 when the image starts inside that byte)
// and first + 1 shifted left by sh; each next screen byte the next pair.
template <PlaceMode mode>
void placeRow(uint8_t* dst, const uint8_t* src, int rb, int byteLo, int byteHi, int first, int sh,
              uint8_t maskLo, uint8_t maskHi) {
  auto at = [&](int i) -> unsigned { return i >= 0 && i < rb ? src[i] : 0u; };
  auto apply = [&](uint8_t& d, unsigned v, uint8_t mask) {
    if constexpr (mode == PlaceMode::InvertedCopy) v = ~v;
    if constexpr (mode == PlaceMode::Xor)
      d = static_cast<uint8_t>(d ^ (v & mask));
    else
      d = static_cast<uint8_t>((d & ~mask) | (v & mask));
  };
  const int n = byteHi - byteLo + 1;
  if (n == 1) {
    apply(dst[byteLo], static_cast<uint8_t>((at(first) << 8 | at(first + 1)) << sh >> 8), static_cast<uint8_t>(maskLo & maskHi));
    return;
  }
  apply(dst[byteLo], static_cast<uint8_t>((at(first) << 8 | at(first + 1)) << sh >> 8), maskLo);
  // Interior bytes: both source bytes lie inside the row.
  const uint8_t* p = src + first + 1;
  uint8_t* d = dst + byteLo + 1;
  if (sh == 0) {
    for (int k = 1; k < n - 1; ++k, ++p, ++d) apply(*d, *p, 0xFF);
  } else {
    for (int k = 1; k < n - 1; ++k, ++p, ++d) apply(*d, static_cast<uint8_t>((p[0] << sh) | (p[1] >> (8 - sh))), 0xFF);
  }
  const int last = first + n - 1;
  apply(dst[byteHi], static_cast<uint8_t>((at(last) << 8 | at(last + 1)) << sh >> 8), maskHi);
}

}  // namespace

void placeBlock(Screen& s, int x, int y, const BlockImage& image, PlaceMode mode) {
  if (s.sink) s.sink->place(x, y, image.width, image.height, mode);
  s.curX = x;
  s.curY = y;
  ++s.generation;
  const int w = image.width;
  const int h = image.height;
  const int rb = image.rowBytes();
  if (w <= 0 || h <= 0 || image.rows.size() < static_cast<size_t>(rb) * h) return;
  // Clip once: screen pixels xLo..xHi, rows yLo..yHi.
  const int xLo = std::max(x, 0);
  const int xHi = std::min(x + w - 1, kScreenWidth - 1);
  const int yLo = std::max(y, 0);
  const int yHi = std::min(y + h - 1, kScreenHeight - 1);
  if (xLo > xHi || yLo > yHi) return;
  markRows(s, yLo, yHi);
  const int byteLo = xLo / 8;
  const int byteHi = xHi / 8;
  const uint8_t maskLo = spanMask(byteLo, xLo, xHi);
  const uint8_t maskHi = spanMask(byteHi, xLo, xHi);
  // Screen byte byteLo starts at image bit byteLo * 8 - x.
  const int offset = byteLo * 8 - x;
  const int first = offset >> 3;  // -1 when the image starts inside that byte
  const int sh = offset & 7;
  auto rows = [&](auto placeOne) {
    for (int yy = yLo; yy <= yHi; ++yy)
      placeOne(s.bits.data() + static_cast<size_t>(yy) * kScreenRowBytes,
               image.rows.data() + static_cast<size_t>(yy - y) * rb, rb, byteLo, byteHi, first, sh, maskLo, maskHi);
  };
  switch (mode) {
    case PlaceMode::Copy: rows(placeRow<PlaceMode::Copy>); break;
    case PlaceMode::InvertedCopy: rows(placeRow<PlaceMode::InvertedCopy>); break;
    case PlaceMode::Xor: rows(placeRow<PlaceMode::Xor>); break;
  }
}

}  // namespace kestra
