/*
 * Integer arithmetic that sizes the window and places the 4:3 picture in it.
 */
#include "frontends/sdl/window_geometry.h"

#include <algorithm>

namespace kestra {

Extent openingSize(Extent screen, Extent usable) {
  const int w = std::min(screen.w * 8 / 10, usable.w);
  const int h = std::min(screen.h * 9 / 10, usable.h);
  const int scale = std::max(1, std::min(w / kMinimumWindow.w, h / kMinimumWindow.h));
  return {kMinimumWindow.w * scale, kMinimumWindow.h * scale};
}

Area shownArea(Extent drawable) {
  int w = drawable.w;
  int h = drawable.w * 3 / 4;
  // Full width is tried first: 1920 x 1080 would need 1440 rows, so the height decides, giving
  // 1440 x 1080 at x = 240.
  if (h > drawable.h) {
    h = drawable.h;
    w = drawable.h * 4 / 3;
  }
  return {(drawable.w - w) / 2, (drawable.h - h) / 2, w, h};
}

}  // namespace kestra
