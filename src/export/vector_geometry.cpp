#include "export/vector_output.h"

namespace kestra {
namespace {

// How far past the tile's edge an end of the segment from -> end is drawn on.
UnitPoint drawnOn(VectorPoint end, VectorPoint from) {
  UnitPoint p{centre(end.x), centre(end.y)};
  const double reach = 0.5 + kSeamOverlap;
  if (end.y == from.y) {
    if (end.x == zoomLeft && from.x > end.x) p.x -= reach;
    if (end.x == zoomRight && from.x < end.x) p.x += reach;
  }
  if (end.x == from.x) {
    if (end.y == zoomTop && from.y > end.y) p.y -= reach;
    if (end.y == zoomBottom && from.y < end.y) p.y += reach;
  }
  return p;
}

}  // namespace

std::vector<UnitPoint> pathPoints(const VectorShape& s) {
  std::vector<UnitPoint> out;
  out.reserve(s.points.size());
  for (const VectorPoint q : s.points) out.push_back({centre(q.x), centre(q.y)});
  if (s.kind == VectorShape::Kind::Path && s.points.size() >= 2) {
    const size_t n = s.points.size();
    out.front() = drawnOn(s.points[0], s.points[1]);
    out.back() = drawnOn(s.points[n - 1], s.points[n - 2]);
  }
  return out;
}

}  // namespace kestra
