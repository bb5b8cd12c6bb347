// kestra-icon OUT.png [SIZE]: the program's icon, a decision symbol drawn by
// the program's own primitives and shown with the monitor's pixel shape;
// SIZE x SIZE pixels (128 unless given).
#include <cairo.h>

#include <cstdio>
#include <cstdlib>

#include "platform/raster.h"
#include "symbols/draw.h"

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[2]) : 128;
  if (argc < 2 || argc > 3 || size < 16 || size > 1024) {
    std::fputs("usage: kestra-icon OUT.png [SIZE]\n", stderr);
    return 2;
  }
  kestra::Screen screen;
  kestra::setPixel(screen, 128, 8, 1);
  kestra::drawZoomOutline(screen, 6);  // DecisionRight

  constexpr int kSize = 128;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / double{kSize}, size / double{kSize});
  // Rounded dark tile.
  const double r = 18;
  cairo_new_sub_path(cr);
  cairo_arc(cr, kSize - r, r, r, -1.5708, 0);
  cairo_arc(cr, kSize - r, kSize - r, r, 0, 1.5708);
  cairo_arc(cr, r, kSize - r, r, 1.5708, 3.14159);
  cairo_arc(cr, r, r, r, 3.14159, 4.71239);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.10, 0.12, 0.14);
  cairo_fill(cr);
  // The zoom window area (8..247, 9..72), each pixel 1 wide and 2.4 high.
  const double sx = 112.0 / 240.0;
  const double sy = sx * 2.4;
  const double ox = (kSize - 240 * sx) / 2;
  const double oy = (kSize - 64 * sy) / 2;
  cairo_set_source_rgb(cr, 0.45, 0.95, 0.60);
  for (int y = 9; y <= 72; ++y)
    for (int x = 8; x <= 247; ++x)
      if (screen.pixel(x, y)) {
        cairo_rectangle(cr, ox + (x - 8) * sx, oy + (y - 9) * sy, sx + 0.35, sy + 0.35);
      }
  cairo_fill(cr);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, argv[1]) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "kestra-icon: cannot write %s\n", argv[1]);
  return ok ? 0 : 1;
}
