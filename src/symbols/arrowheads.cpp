// Arrowheads: two barbs drawn back from the tip.
#include <string_view>

#include "symbols/draw.h"

namespace kestra {
namespace {

struct Barbs {
  std::string_view first;
  std::string_view second;
};

// Indexed by ArrowDir: the barbs of an arrowhead pointing that way.
constexpr Barbs kSmallBarbs[] = {
    {"R2 U1 R2 U1 R1", "R2 D1 R2 D1 R1"},  // left
    {"L2 U1 L2 U1 L1", "L2 D1 L2 D1 L1"},  // right
    {"D1 R1 D1 R1 D1", "D1 L1 D1 L1 D1"},  // up
    {"U1 R1 U1 R1 U1", "U1 L1 U1 L1 U1"},  // down
};
constexpr Barbs kLargeBarbs[] = {
    {"R2 U1 R3 U1 R2", "R2 D1 R3 D1 R2"},  // left
    {"L2 U1 L3 U1 L2", "L2 D1 L3 D1 L2"},  // right
    {"D1 R1 D2 R1 D2", "D1 L1 D2 L1 D2"},  // up
    {"U1 R1 U2 R1 U2", "U1 L1 U2 L1 U2"},  // down
};

}  // namespace

void drawArrowhead(Screen& s, ArrowDir dir, ArrowSize size, int x, int y) {
  const Barbs& b = (size == ArrowSize::Small ? kSmallBarbs : kLargeBarbs)[static_cast<int>(dir)];
  // Setting the tip makes it the current point and foreground the drawing colour.
  beginSolid(s);
  setPixel(s, x, y, 1);
  drawOutline(s, b.first);
  setPixel(s, x, y, 1);
  drawOutline(s, b.second);
  endSolid(s);
}

}  // namespace kestra
