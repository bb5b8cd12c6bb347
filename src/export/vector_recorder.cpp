#include "export/vector_recorder.h"

#include <algorithm>

namespace kestra {
namespace {

// Text rows and columns whose cells lie in the zoom window (rows 2..9 hold
// every text field; row 2 loses only its top pixel row).
constexpr int kFirstTextRow = zoomTop / 8 + 1;
constexpr int kLastTextRow = zoomBottom / 8;
constexpr int kFirstTextCol = zoomLeft / 8 + 1;
constexpr int kLastTextCol = (zoomRight + 1) / 8;

bool isZoomRect(int x1, int y1, int x2, int y2) {
  return std::min(x1, x2) == zoomLeft && std::max(x1, x2) == zoomRight && std::min(y1, y2) == zoomTop &&
         std::max(y1, y2) == zoomBottom;
}

bool touchesZoom(int xLo, int yLo, int xHi, int yHi) {
  return xHi >= zoomLeft && xLo <= zoomRight && yHi >= zoomTop && yLo <= zoomBottom;
}

}  // namespace

VectorRecorder::VectorRecorder() = default;

void VectorRecorder::keep(VectorShape shape) {
  int xLo = 1 << 30, yLo = 1 << 30, xHi = -(1 << 30), yHi = -(1 << 30);
  if (shape.kind == VectorShape::Kind::Arc) {
    const int ry = static_cast<int>(shape.r * shape.aspect) + 1;
    xLo = shape.cx - shape.r;
    xHi = shape.cx + shape.r;
    yLo = shape.cy - ry;
    yHi = shape.cy + ry;
  } else {
    for (const VectorPoint p : shape.points) {
      xLo = std::min(xLo, p.x);
      xHi = std::max(xHi, p.x);
      yLo = std::min(yLo, p.y);
      yHi = std::max(yHi, p.y);
    }
  }
  if (touchesZoom(xLo, yLo, xHi, yHi)) live_.push_back(std::move(shape));
}

void VectorRecorder::pixel(int x, int y, int colour) {
  justCaptured_ = false;
  if (inSolid_) {
    tip_ = {x, y};  // each barb starts at the tip
    return;
  }
  VectorShape dot;
  dot.kind = VectorShape::Kind::Dot;
  dot.colour = colour;
  dot.points = {{x, y}};
  keep(std::move(dot));
}

void VectorRecorder::line(int x1, int y1, int x2, int y2, int colour) {
  justCaptured_ = false;
  if (inSolid_) {
    // A barb runs from the tip; where it ends is a corner of the shape.
    if (!barbEnds_.empty() && barbEnds_.back().x == x1 && barbEnds_.back().y == y1)
      barbEnds_.back() = {x2, y2};
    else
      barbEnds_.push_back({x2, y2});
    return;
  }
  // A line that goes on from the end of the last one continues its path, so
  // outline strings become polylines with proper joins.
  if (!live_.empty()) {
    VectorShape& last = live_.back();
    if (last.kind == VectorShape::Kind::Path && last.colour == colour && last.points.back().x == x1 &&
        last.points.back().y == y1) {
      last.points.push_back({x2, y2});
      return;
    }
  }
  VectorShape path;
  path.colour = colour;
  path.points = {{x1, y1}, {x2, y2}};
  keep(std::move(path));
}

void VectorRecorder::arc(int cx, int cy, int r, int colour, float start, float end, float aspect, bool whole) {
  justCaptured_ = false;
  VectorShape a;
  a.kind = VectorShape::Kind::Arc;
  a.colour = colour;
  a.cx = cx;
  a.cy = cy;
  a.r = r;
  a.start = start;
  a.end = end;
  a.aspect = aspect;
  a.whole = whole;
  keep(std::move(a));
}

// No form in the zoom window is filled; a fill elsewhere changes nothing here.
void VectorRecorder::fill(int, int, int, int) { justCaptured_ = false; }

void VectorRecorder::character(int row, int col, uint8_t ch) {
  justCaptured_ = false;
  if (row >= 1 && row <= kTextRows && col >= 1 && col <= kTextCols) cells_[row][col] = ch;
}

void VectorRecorder::capture(int x1, int y1, int x2, int y2) {
  justCaptured_ = isZoomRect(x1, y1, x2, y2);
  if (justCaptured_) tiles_.push_back(snapshot());
}

void VectorRecorder::place(int x, int y, int width, int height, PlaceMode mode) {
  // A capture placed back with exclusive-or where it was taken clears the
  // window; that capture was no band's.
  if (justCaptured_ && mode == PlaceMode::Xor && isZoomRect(x, y, x + width - 1, y + height - 1)) {
    tiles_.pop_back();
    clearZoom();
  }
  justCaptured_ = false;
}

void VectorRecorder::cleared() {
  justCaptured_ = false;
  live_.clear();
  for (auto& row : cells_) row.fill(0);
}

void VectorRecorder::solid(bool begin) {
  justCaptured_ = false;
  if (begin) {
    inSolid_ = true;
    barbEnds_.clear();
    return;
  }
  inSolid_ = false;
  VectorShape shape;
  shape.kind = VectorShape::Kind::Solid;
  shape.points.push_back(tip_);
  for (const VectorPoint p : barbEnds_) shape.points.push_back(p);
  keep(std::move(shape));
}

void VectorRecorder::clearZoom() {
  live_.clear();
  for (int r = kFirstTextRow; r <= kLastTextRow; ++r)
    for (int c = kFirstTextCol; c <= kLastTextCol; ++c) cells_[r][c] = 0;
}

VectorTile VectorRecorder::snapshot() const {
  VectorTile t;
  t.shapes = live_;
  // Runs of text on each row; two blanks or more end a run.
  for (int r = kFirstTextRow; r <= kLastTextRow; ++r) {
    int c = kFirstTextCol;
    while (c <= kLastTextCol) {
      auto shown = [&](int k) { return k <= kLastTextCol && cells_[r][k] != 0 && cells_[r][k] != ' '; };
      if (!shown(c)) {
        ++c;
        continue;
      }
      VectorText run{r, c, {}};
      int end = c;  // one past the last shown character
      int k = c;
      while (k <= kLastTextCol) {
        if (shown(k)) {
          end = k + 1;
          ++k;
        } else if (k + 1 <= kLastTextCol && shown(k + 1) && cells_[r][k] == ' ') {
          ++k;  // one blank inside a run
        } else {
          break;
        }
      }
      for (int i = c; i < end; ++i) run.text.push_back(static_cast<char>(cells_[r][i]));
      t.texts.push_back(std::move(run));
      c = end;
    }
  }
  return t;
}

std::vector<VectorPage> VectorRecorder::pages(int firstPage) const {
  std::vector<VectorPage> out;
  for (size_t i = 0; i < tiles_.size(); ++i) {
    if (i % kCells == 0) {
      out.emplace_back();
      out.back().number = firstPage + static_cast<int>(i / kCells);
    }
    out.back().tiles[i % kCells] = tiles_[i];
  }
  return out;
}

}  // namespace kestra
