// The 640 x 200 screen scaled into a part of a 32-bit pixel buffer in the
// window's own pixel format. Enlarging repeats pixels (crisp); shrinking, as
// on a screen smaller than 640 x 480, averages them, so that every line
// stays visible as a dimmer one. Only the buffer rows that show changed
// screen rows are painted.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "frontends/sdl/window_geometry.h"
#include "platform/raster.h"

namespace kestra {

// Rows of 32-bit pixels, pitch bytes apart.
struct Canvas {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  int w = 0, h = 0;
};

// Rows y .. y + h - 1 of a canvas.
struct Band {
  int y = 0, h = 0;
  bool operator==(const Band&) const = default;
};

// The pixel value for each share of lit area, 0 (unlit) .. 255 (lit).
using Shades = std::array<uint32_t, 256>;

class ScaledScreen {
 public:
  // The part of the canvas the screen fills.
  void setArea(Area area);
  const Area& area() const { return area_; }
  // Paints the canvas rows of the area that show any of the given screen
  // rows; returns them, top to bottom, as bands in canvas coordinates.
  std::vector<Band> paint(const Screen& screen, const std::bitset<kScreenHeight>& rows, const Shades& shades,
                          Canvas& canvas);

 private:
  // Source pixels under one picture pixel along one axis, with weights
  // that add up to 256.
  struct Tap {
    int16_t at;
    int16_t weight;
  };
  struct Axis {
    std::vector<std::vector<Tap>> taps;  // per picture pixel
    bool single = true;                  // every picture pixel takes one source pixel
  };
  static Axis makeAxis(int source, int shown);
  void paintRow(const Screen& screen, int y, const Shades& shades, uint32_t* out);

  Area area_;
  Axis across_, down_;
  std::vector<uint32_t> sums_;
};

}  // namespace kestra
