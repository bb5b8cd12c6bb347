// STUB: to be implemented.
#include "platform/raster.h"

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

void clearScreen(Screen&) {}
void setPixel(Screen&, int, int, int) {}
void drawLine(Screen&, int, int, int, int, int) {}
void drawArc(Screen&, int, int, int, int, float, float, float) {}
void drawEllipse(Screen&, int, int, int, int, float) {}
void fillArea(Screen&, int, int, int, int) {}
void captureBlock(const Screen&, int, int, int, int, BlockImage&) {}
void placeBlock(Screen&, int, int, const BlockImage&, PlaceMode) {}
void drawOutline(Screen&, std::string_view) {}
void writeText(Screen&, int, int, std::string_view, bool) {}
void printText(Screen&, std::string_view, bool) {}
const uint8_t* glyph(uint8_t) {
  static const uint8_t blank[8] = {};
  return blank;
}

}  // namespace kestra
