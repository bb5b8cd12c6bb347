// Area fill: a scanline fill with an explicit stack of seeds.
#include <vector>

#include "platform/raster.h"

namespace kestra {
namespace {

inline bool isSet(const Screen& s, int x, int y) {
  return (s.bits[static_cast<size_t>(y * kScreenRowBytes + x / 8)] >> (7 - x % 8)) & 1;
}

// Pixels lo..hi of row y set to colour, a byte at a time in the middle.
void fillSpan(Screen& s, int y, int lo, int hi, int colour) {
  uint8_t* row = s.bits.data() + static_cast<size_t>(y) * kScreenRowBytes;
  const int b0 = lo / 8;
  const int b1 = hi / 8;
  for (int b = b0; b <= b1; ++b) {
    const int first = b == b0 ? lo - b * 8 : 0;
    const int last = b == b1 ? hi - b * 8 : 7;
    const uint8_t mask = static_cast<uint8_t>((0xFF >> first) & (0xFF << (7 - last)));
    row[b] = colour ? static_cast<uint8_t>(row[b] | mask) : static_cast<uint8_t>(row[b] & ~mask);
  }
}

struct Seed {
  int16_t x;
  int16_t y;
};

}  // namespace

void fillArea(Screen& s, int x, int y, int paint, int border) {
  s.drawColour = paint;
  ++s.generation;
  const int p = paint ? 1 : 0;
  const int b = border ? 1 : 0;
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  if (isSet(s, x, y) == b) return;
  // On a two-colour screen every pixel that is not of the border colour is
  // already of any other paint colour: nothing changes.
  if (p != b) return;
  // Painting with the border colour turns every filled pixel into a border
  // pixel, so no span is visited twice and the fill ends.
  thread_local std::vector<Seed> stack;
  stack.clear();
  stack.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
  while (!stack.empty()) {
    const Seed sd = stack.back();
    stack.pop_back();
    const int sy = sd.y;
    if (isSet(s, sd.x, sy) == b) continue;
    int lo = sd.x;
    int hi = sd.x;
    while (lo > 0 && isSet(s, lo - 1, sy) != b) --lo;
    while (hi < kScreenWidth - 1 && isSet(s, hi + 1, sy) != b) ++hi;
    fillSpan(s, sy, lo, hi, p);
    for (const int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      bool inRun = false;
      for (int xx = lo; xx <= hi; ++xx) {
        const bool open = isSet(s, xx, ny) != b;
        if (open && !inRun) stack.push_back({static_cast<int16_t>(xx), static_cast<int16_t>(ny)});
        inRun = open;
      }
    }
  }
}

}  // namespace kestra
