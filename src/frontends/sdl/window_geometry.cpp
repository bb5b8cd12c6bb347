/*
 * Fits the 4:3 picture into a window and maps window points back to screen pixels, with shownArea
 * deciding the picture's place for both directions.
 */
#include "frontends/sdl/window_geometry.h"

#include <algorithm>

#include "platform/raster.h"

namespace kestra {

Extent openingSize(Extent screen, Extent usable) {
  const int w = std::min(screen.w * 8 / 10, usable.w);
  const int h = std::min(screen.h * 9 / 10, usable.h);
  // The tighter direction sets the scale: 2560 x 1440, all usable, allows 2048 x 1296, so min(3,
  // 2) gives 1280 x 960.
  const int scale = std::max(1, std::min(w / kMinimumWindow.w, h / kMinimumWindow.h));
  return {kMinimumWindow.w * scale, kMinimumWindow.h * scale};
}

Area shownArea(Extent drawable) {
  int w = drawable.w;
  int h = drawable.w * 3 / 4;
  if (h > drawable.h) {
    h = drawable.h;
    w = drawable.h * 4 / 3;
  }
  return {(drawable.w - w) / 2, (drawable.h - h) / 2, w, h};
}

std::optional<ScreenPixel> screenPixelAt(Extent window, Extent drawable, int x, int y) {
  if (window.w <= 0 || window.h <= 0) return std::nullopt;
  const Area a = shownArea(drawable);
  // A drawable one pixel wide gives a height of 0, which the divisions below could not take.
  if (a.w <= 0 || a.h <= 0) return std::nullopt;
  // Into drawable pixels, then across the shown area.
  const long dx = static_cast<long>(x) * drawable.w / window.w - a.x;
  const long dy = static_cast<long>(y) * drawable.h / window.h - a.y;
  if (dx < 0 || dy < 0 || dx >= a.w || dy >= a.h) return std::nullopt;
  return ScreenPixel{static_cast<int>(dx * kScreenWidth / a.w), static_cast<int>(dy * kScreenHeight / a.h)};
}

}  // namespace kestra
