// Window sizes: pure functions of the screen's size, so they can be tested
// without a display.
#pragma once

#include <optional>

namespace kestra {

struct Extent {
  int w = 0;
  int h = 0;
  bool operator==(const Extent&) const = default;
};

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Area&) const = default;
};

// 640 x 200 shown with the 4:3 shape of the monitor, one window pixel per
// screen pixel across: the smallest window that shows every pixel.
constexpr Extent kMinimumWindow{640, 480};

// The window's size when it opens: the largest whole multiple of 640 x 480
// within about 80 % of the screen (80 % of its width, 90 % of its height,
// which leaves room for panels and the title bar) and inside the area the
// desktop leaves usable: 1280 x 960 on 1920 x 1080. 640 x 480 when not even
// that fits.
Extent openingSize(Extent screen, Extent usable);

// Where the picture goes in a drawable of this size: the largest 4:3 area,
// centred.
Area shownArea(Extent drawable);

struct ScreenPixel {
  int x = 0, y = 0;
  bool operator==(const ScreenPixel&) const = default;
};

// The pixel of the 640 x 200 screen under the point (x, y) of a window of
// this size whose drawable has that size (larger on a high-density
// display); nothing over the bars beside the picture.
std::optional<ScreenPixel> screenPixelAt(Extent window, Extent drawable, int x, int y);

}  // namespace kestra
