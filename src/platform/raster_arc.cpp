// Ellipse arcs: a dense parametric walk, rounded to pixels and thinned to an
// 8-connected path, so arcs meet the straight lines drawn to their rounded
// end points.
#include <algorithm>
#include <cmath>

#include "platform/raster.h"
#include "platform/raster_walk.h"

namespace kestra {
namespace {

ArcPoint pointAt(int cx, int cy, double rx, double ry, double a) {
  return {cx + static_cast<int>(std::floor(rx * std::cos(a) + 0.5)),
          cy + static_cast<int>(std::floor(-ry * std::sin(a) + 0.5))};
}

bool touching(ArcPoint a, ArcPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }
bool same(ArcPoint a, ArcPoint b) { return a.x == b.x && a.y == b.y; }

void plotPoints(Screen& s, const std::vector<ArcPoint>& points, int colour) {
  const int c = colour ? 1 : 0;
  // The range starts inverted: when no point is on the screen, top stays greater than bottom and
  // no row is marked.
  int top = kScreenHeight, bottom = -1;
  for (const ArcPoint p : points) {
    if (p.x < 0 || p.y < 0 || p.x >= kScreenWidth || p.y >= kScreenHeight) continue;
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
    uint8_t& byte = s.bits[static_cast<size_t>(p.y * kScreenRowBytes + p.x / 8)];
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (p.x % 8));
    byte = c ? (byte | bit) : (byte & ~bit);
  }
  if (top <= bottom) markRows(s, top, bottom);
}

}  // namespace

void walkArc(int cx, int cy, int r, float start, float end, float aspect, bool whole,
             std::vector<ArcPoint>& points) {
  points.clear();
  const double rx = std::abs(r);
  const double ry = std::abs(static_cast<double>(r) * aspect);
  double a0 = start;
  double a1 = end;
  if (whole) {
    a0 = 0;
    a1 = 2.0 * kPi;
  } else if (end < start) {
    // The extra turn carries the walk through 0: from 5.5 to 0.5 the end becomes about 6.78 and
    // the sweep 1.28.
    a1 = static_cast<double>(end) + 2.0f * kPi;
  }
  const double sweep = a1 - a0;
  // At most half a pixel of travel per step, so rounded neighbours touch.
  const double radius = std::max(rx, ry);
  // A whole circle of radius 100 takes ceil(6.28318 * 100 * 2) = 1257 steps. The minimum of one
  // covers a zero radius or sweep.
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep * radius * 2.0)));
  const ArcPoint first = pointAt(cx, cy, rx, ry, a0);
  points.push_back(first);
  for (int i = 1; i <= steps; ++i) {
    const double a = i == steps ? a1 : a0 + sweep * i / steps;
    // 2 * kPi falls just short of a full turn, so the closing point is the first one reused, not
    // computed again.
    const ArcPoint p = whole && i == steps ? first : pointAt(cx, cy, rx, ry, a);
    if (same(p, points.back())) continue;
    // Drop corner pixels: keep the path one pixel thin.
    while (points.size() >= 2 && touching(points[points.size() - 2], p)) points.pop_back();
    // After (5,5) and (6,5), the point (6,6) touches (5,5), so (6,5) was removed. Where a flat arc
    // doubles back, the removal can leave p itself at the end, hence this second test. The first
    // point is never removed.
    if (same(p, points.back())) continue;
    points.push_back(p);
  }
}

// The symbols draw the same few arcs again and again: their pixel paths are
// kept, so each is walked once.
static const std::vector<ArcPoint>& arcPoints(int cx, int cy, int r, float start, float end, float aspect,
                                              bool whole) {
  struct Entry {
    int cx, cy, r;
    float start, end, aspect;
    bool whole;
    std::vector<ArcPoint> points;
  };
  constexpr size_t kKept = 64;
  // The colour is not part of the key, since the path does not depend on it. A returned reference
  // holds only until the next call, which may grow the vector or refill a slot.
  thread_local std::vector<Entry> kept;
  thread_local size_t next = 0;
  for (const Entry& k : kept)
    if (k.cx == cx && k.cy == cy && k.r == r && k.start == start && k.end == end &&
        k.aspect == aspect && k.whole == whole)
      return k.points;
  if (kept.size() < kKept) {
    kept.push_back({cx, cy, r, start, end, aspect, whole, {}});
    walkArc(cx, cy, r, start, end, aspect, whole, kept.back().points);
    return kept.back().points;
  }
  // With all 64 slots taken, they are overwritten in turn, oldest first.
  Entry& slot = kept[next];
  next = (next + 1) % kKept;
  slot = Entry{cx, cy, r, start, end, aspect, whole, std::move(slot.points)};
  walkArc(cx, cy, r, start, end, aspect, whole, slot.points);
  return slot.points;
}

void drawArc(Screen& s, int cx, int cy, int r, int colour, float start, float end, float aspect) {
  if (s.sink) s.sink->arc(cx, cy, r, colour, start, end, aspect, false);
  plotPoints(s, arcPoints(cx, cy, r, start, end, aspect, false), colour);
  s.curX = cx;
  s.curY = cy;
  s.drawColour = colour;
  ++s.generation;
}

// The angles are passed as 0 so that equal ellipses share one kept path; the whole flag keeps them
// apart from a drawArc with both angles 0.
void drawEllipse(Screen& s, int cx, int cy, int r, int colour, float aspect) {
  if (s.sink) s.sink->arc(cx, cy, r, colour, 0, 0, aspect, true);
  plotPoints(s, arcPoints(cx, cy, r, 0, 0, aspect, true), colour);
  s.curX = cx;
  s.curY = cy;
  s.drawColour = colour;
  ++s.generation;
}

}  // namespace kestra
