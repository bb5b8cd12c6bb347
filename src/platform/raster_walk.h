// The pixel walks behind the primitives, apart from the framebuffer: each hands
// the pixels it visits to a callback, so they can be tested without a screen.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kestra {

// The line rule: M + 1 pixels along the major axis (y when |dx| == |dy|), an
// accumulator starting at floor(M / 2) that steps the minor axis each time
// it reaches M.
template <class Plot>
void walkLine(int x1, int y1, int x2, int y2, Plot&& plot) {
  const int adx = std::abs(x2 - x1);
  const int ady = std::abs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const bool yMajor = ady >= adx;
  const int big = yMajor ? ady : adx;
  const int small = yMajor ? adx : ady;
  int acc = big / 2;
  int x = x1;
  int y = y1;
  for (int i = 0; i <= big; ++i) {
    plot(x, y);
    acc += small;
    if (acc >= big) {
      acc -= big;
      if (yMajor)
        x += sx;
      else
        y += sy;
    }
    if (yMajor)
      y += sy;
    else
      x += sx;
  }
}

struct ArcPoint {
  int x;
  int y;
};

// The pixels of an ellipse arc from angle start counter-clockwise (as seen,
// y down) to angle end, as an 8-connected path without corner pixels whose
// first and last points are the rounded parametric end points. A closed
// ellipse when whole is set. Fills points (cleared first).
void walkArc(int cx, int cy, int r, float start, float end, float aspect, bool whole,
             std::vector<ArcPoint>& points);

}  // namespace kestra
