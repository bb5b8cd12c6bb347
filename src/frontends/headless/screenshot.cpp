/*
 * Converts between screens, one-bit bitmaps, colour pictures and PNG files, with cairo doing the
 * file work. Writing goes step by step from screen to bitmap to RGB picture to a cairo surface,
 * and reading comes back through a surface to a picture and, if wanted, a bitmap. The pixel lists
 * are packed without gaps, while cairo's rows may be padded, so the copies go row by row.
 */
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

RgbPicture RgbPicture::of(const Bitmap& b) {
  RgbPicture p{b.width, b.height, {}};
  p.pixels.reserve(b.pixels.size());
  for (uint8_t v : b.pixels) p.pixels.push_back(v ? 0xFFFFFFu : 0x000000u);
  return p;
}

bool writePngPicture(const RgbPicture& p, const std::string& path) {
  if (p.width <= 0 || p.height <= 0) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
  // cairo reports failure through a status on the returned surface, not a null pointer, and even a
  // failed surface is handed back to destroy.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  // cairo wants a flush before its pixels are touched directly and mark_dirty afterwards, or it
  // may use stale contents.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < p.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < p.width; ++x) row[x] = p.at(x, y);
  }
  cairo_surface_mark_dirty(surface);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

bool writeBitmapPng(const Bitmap& b, const std::string& path) { return writePngPicture(RgbPicture::of(b), path); }

bool writeScreenPng(const Screen& s, const std::string& path) { return writeBitmapPng(Bitmap::of(s), path); }

std::optional<RgbPicture> readPngPicture(const std::string& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return std::nullopt;
  }
  // Whatever format the file had, drawn onto a known one.
  const int w = cairo_image_surface_get_width(png);
  const int h = cairo_image_surface_get_height(png);
  cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(rgb);
  cairo_set_source_surface(cr, png, 0, 0);
  // cairo holds colours already multiplied by alpha; copying them to a surface without alpha
  // leaves clear pixels black and half-clear white mid-grey.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(rgb);
  RgbPicture p{w, h, {}};
  p.pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  const unsigned char* data = cairo_image_surface_get_data(rgb);
  const int stride = cairo_image_surface_get_stride(rgb);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    // The top byte of an RGB24 pixel is unused; dropping it keeps the values in 0xRRGGBB form.
    for (int x = 0; x < w; ++x) p.pixels.push_back(row[x] & 0xFFFFFFu);
  }
  cairo_surface_destroy(rgb);
  cairo_surface_destroy(png);
  return p;
}

std::optional<Bitmap> readPngBitmap(const std::string& path) {
  const auto picture = readPngPicture(path);
  if (!picture) return std::nullopt;
  Bitmap b{picture->width, picture->height, {}};
  b.pixels.reserve(picture->pixels.size());
  for (uint32_t p : picture->pixels) {
    // The weights add up to 1000, so white gives 255. Pure green gives 149 and is set; pure red
    // gives 76 and is clear.
    const int lum = static_cast<int>(((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000;
    b.pixels.push_back(lum >= 128 ? 1 : 0);
  }
  return b;
}

}  // namespace kestra
