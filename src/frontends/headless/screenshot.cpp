#include "frontends/headless/screenshot.h"

#include <cairo.h>

namespace kestra {

Bitmap Bitmap::of(const Screen& s) {
  Bitmap b{kScreenWidth, kScreenHeight, {}};
  b.pixels.resize(static_cast<size_t>(kScreenWidth * kScreenHeight));
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) b.pixels[static_cast<size_t>(y * kScreenWidth + x)] = static_cast<uint8_t>(s.pixel(x, y));
  return b;
}

bool writeBitmapPng(const Bitmap& b, const std::string& path) {
  if (b.width <= 0 || b.height <= 0) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b.width, b.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < b.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < b.width; ++x) row[x] = b.at(x, y) ? 0xFFFFFFu : 0x000000u;
  }
  cairo_surface_mark_dirty(surface);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

bool writeScreenPng(const Screen& s, const std::string& path) { return writeBitmapPng(Bitmap::of(s), path); }

std::optional<Bitmap> readPngBitmap(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  // Whatever format the file had, draw it onto a known one.
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(rgb);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(rgb);
  Bitmap b{w, h, {}};
  b.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  const unsigned char* data = cairo_image_surface_get_data(rgb);
  const int stride = cairo_image_surface_get_stride(rgb);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      const int lum = static_cast<int>(((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000;
      b.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = lum >= 128 ? 1 : 0;
    }
  }
  cairo_surface_destroy(rgb);
  cairo_surface_destroy(surface);
  return b;
}

}  // namespace kestra
