// Screens and one-bit pictures as PNG files, one pixel per pixel, white
// foreground on black.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster.h"

namespace kestra {

// A one-bit picture read back from a PNG.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // one byte per pixel, 0 or 1, row-major

  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  // The pixels of a screen, for comparing it with a picture.
  static Bitmap of(const Screen& s);
  bool operator==(const Bitmap&) const = default;
};

// A picture in colour, 0xRRGGBB per pixel, row-major.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
  // Set pixels white, clear ones black.
  static RgbPicture of(const Bitmap& b);
};

// Writes the screen as a 640 x 200 PNG; false when the file cannot be written.
bool writeScreenPng(const Screen& s, const std::string& path);
bool writeBitmapPng(const Bitmap& b, const std::string& path);
bool writePngPicture(const RgbPicture& p, const std::string& path);

// Reads any PNG, transparent parts on black. Nothing when the file is
// missing or no PNG.
std::optional<RgbPicture> readPngPicture(const std::string& path);
// A pixel is set where it is brighter than mid-grey.
std::optional<Bitmap> readPngBitmap(const std::string& path);

}  // namespace kestra
