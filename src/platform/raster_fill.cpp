// Area fill: a scanline fill with an explicit stack of seeds, scanning a
// byte (8 pixels) at a time.
#include <bit>
#include <vector>

#include "platform/raster.h"

namespace kestra {
namespace {

struct Seed {
  int16_t x;
  int16_t y;
};

// The fill of one screen: "open" pixels are those not of the border colour.
struct Filler {
  Screen& s;
  uint8_t flip;  // xor with a screen byte gives its open pixels as 1 bits

  const uint8_t* row(int y) const { return s.bits.data() + static_cast<size_t>(y) * kScreenRowBytes; }
  uint8_t openBits(int y, int b) const { return static_cast<uint8_t>(row(y)[b] ^ flip); }
  bool open(int x, int y) const { return (openBits(y, x / 8) >> (7 - x % 8)) & 1; }

  // The first pixel left of x (x included) that is open, walking left while open.
  int leftEnd(int x, int y) const {
    while (x > 0) {
      if (x % 8 == 0 && x >= 8 && openBits(y, x / 8 - 1) == 0xFF) {
        x -= 8;
        continue;
      }
      if (!open(x - 1, y)) break;
      --x;
    }
    return x;
  }
  int rightEnd(int x, int y) const {
    while (x < kScreenWidth - 1) {
      if (x % 8 == 7 && x + 8 < kScreenWidth && openBits(y, x / 8 + 1) == 0xFF) {
        x += 8;
        continue;
      }
      if (!open(x + 1, y)) break;
      ++x;
    }
    return x;
  }

  // Pixels lo..hi of row y painted: they become border pixels.
  void paintSpan(int y, int lo, int hi) {
    uint8_t* r = s.bits.data() + static_cast<size_t>(y) * kScreenRowBytes;
    s.changedRows.set(static_cast<size_t>(y));
    for (int b = lo / 8; b <= hi / 8; ++b) r[b] = static_cast<uint8_t>(r[b] ^ (mask(b, lo, hi) & openBits(y, b)));
  }

  static uint8_t mask(int b, int lo, int hi) {
    const int first = lo > b * 8 ? lo - b * 8 : 0;
    const int last = hi < b * 8 + 7 ? hi - b * 8 : 7;
    return static_cast<uint8_t>((0xFF >> first) & (0xFF << (7 - last)));
  }

  // A seed at the start of every run of open pixels of row y within lo..hi.
  void seedRuns(int y, int lo, int hi, std::vector<Seed>& stack) const {
    unsigned carry = 0;  // the pixel left of the current byte was open
    for (int b = lo / 8; b <= hi / 8; ++b) {
      const unsigned open = openBits(y, b) & mask(b, lo, hi);
      unsigned starts = open & ~((open >> 1) | (carry << 7)) & 0xFFu;
      while (starts) {
        const int bit = std::countl_zero(static_cast<uint8_t>(starts));
        stack.push_back({static_cast<int16_t>(b * 8 + bit), static_cast<int16_t>(y)});
        starts &= ~(0x80u >> bit);
      }
      carry = open & 1u;
    }
  }
};

}  // namespace

void fillArea(Screen& s, int x, int y, int paint, int border) {
  if (s.sink) s.sink->fill(x, y, paint, border);
  s.drawColour = paint;
  ++s.generation;
  const int p = paint ? 1 : 0;
  const int b = border ? 1 : 0;
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  Filler f{s, static_cast<uint8_t>(b ? 0xFF : 0x00)};
  if (!f.open(x, y)) return;
  // On a two-colour screen every pixel that is not of the border colour is
  // already of any other paint colour: nothing changes.
  if (p != b) return;
  // Painting with the border colour turns every filled pixel into a border
  // pixel, so no span is filled twice and the fill ends.
  thread_local std::vector<Seed> stack;
  stack.clear();
  stack.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
  while (!stack.empty()) {
    const Seed sd = stack.back();
    stack.pop_back();
    if (!f.open(sd.x, sd.y)) continue;
    const int lo = f.leftEnd(sd.x, sd.y);
    const int hi = f.rightEnd(sd.x, sd.y);
    f.paintSpan(sd.y, lo, hi);
    if (sd.y > 0) f.seedRuns(sd.y - 1, lo, hi, stack);
    if (sd.y < kScreenHeight - 1) f.seedRuns(sd.y + 1, lo, hi, stack);
  }
}

}  // namespace kestra
