// The sink that keeps a print as vector pages. PRINT draws each cell in the
// zoom window and captures it into the print band; every such capture
// becomes one tile, so the vector page shows what the printed page shows.
#pragma once

#include <array>
#include <vector>

#include "export/vector_page.h"
#include "platform/raster.h"

namespace kestra {

class VectorRecorder : public DrawSink {
 public:
  VectorRecorder();

  void pixel(int x, int y, int colour) override;
  void line(int x1, int y1, int x2, int y2, int colour) override;
  void arc(int cx, int cy, int r, int colour, float start, float end, float aspect, bool whole) override;
  void fill(int x, int y, int paint, int border) override;
  void character(int row, int col, uint8_t ch) override;
  void capture(int x1, int y1, int x2, int y2) override;
  void place(int x, int y, int width, int height, PlaceMode mode) override;
  void cleared() override;
  void solid(bool begin) override;

  // The zoom window at each band capture, in the order PRINT took them.
  const std::vector<VectorTile>& tiles() const { return tiles_; }
  // The tiles as pages of 48 cells in reading order, numbered from firstPage.
  std::vector<VectorPage> pages(int firstPage) const;

 private:
  void keep(VectorShape shape);
  void clearZoom();
  VectorTile snapshot() const;

  std::vector<VectorShape> live_;  // what the zoom window shows now
  // Characters of the text cells over the zoom window (0: none).
  std::array<std::array<uint8_t, kTextCols + 1>, kTextRows + 1> cells_{};
  bool inSolid_ = false;
  std::vector<VectorPoint> barbEnds_;
  VectorPoint tip_{0, 0};
  bool justCaptured_ = false;  // the last event captured the zoom window
  std::vector<VectorTile> tiles_;
};

}  // namespace kestra
