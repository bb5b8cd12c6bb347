/*
 * Compares a drawn picture with a PNG on disk and, when they differ, leaves evidence for the
 * person who has to judge the change. matchesGolden turns a bitmap into RGB and either rewrites
 * the golden or passes it to samePicture, which can also be called directly with any expected
 * file. samePicture demands equal size and equal pixels; a mismatch writes the actual picture and,
 * if the expected one could be read, the map from diffPicture. Output names depend on the name
 * argument alone, so two comparisons sharing a name overwrite each other's files.
 */
#include "golden/golden.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace kestra::test {

namespace fs = std::filesystem;

namespace {

// Weighted brightness of a 0xRRGGBB pixel in integers. The weights add up to 1000, so the result
// stays within 0 to 255: white gives 255, pure green 149, pure red 76 and pure blue 29.
int luminance(uint32_t p) {
  return static_cast<int>(((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000;
}

// Squeezes the brightness into a grey from 24 (black) to 87 (white), so unchanged parts stay
// recognisable and cannot be mistaken for the green, red or magenta marks.
uint32_t dimmed(uint32_t p) {
  const uint32_t g = static_cast<uint32_t>(luminance(p) / 4 + 24);
  return g << 16 | g << 8 | g;
}

// Only the exact value "1" switches updating on; unset, empty or "true" leaves the goldens alone.
bool updating() {
  const char* v = std::getenv("KESTRA_UPDATE_GOLDENS");
  return v && std::string_view(v) == "1";
}

// The error_code overload does not throw, and a file that is not there is no error, so callers
// need not check first.
void removeQuietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

}  // namespace

RgbPicture diffPicture(const RgbPicture& expected, const RgbPicture& actual) {
  // Takes the larger width and the larger height, so that no pixel of either picture falls outside
  // the map.
  RgbPicture d{std::max(expected.width, actual.width), std::max(expected.height, actual.height), {}};
  d.pixels.reserve(static_cast<size_t>(d.width) * static_cast<size_t>(d.height));
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      const bool inExpected = x < expected.width && y < expected.height;
      const bool inActual = x < actual.width && y < actual.height;
      if (!inExpected || !inActual) {
        d.pixels.push_back(0xFF00FFu);
        continue;
      }
      // Both pictures reach this point, so both reads are in range. Red also covers a changed
      // colour of equal luminance.
      const uint32_t e = expected.at(x, y), a = actual.at(x, y);
      if (e == a)
        d.pixels.push_back(dimmed(e));
      else
        d.pixels.push_back(luminance(a) > luminance(e) ? 0x00FF00u : 0xFF0000u);
    }
  return d;
}

fs::path goldenOutputDir() { return KESTRA_GOLDEN_OUT; }

::testing::AssertionResult samePicture(const RgbPicture& actual, const fs::path& expectedFile,
                                       const std::string& name, const std::string& hint) {
  const fs::path out = goldenOutputDir();
  const fs::path actualFile = out / (name + "_actual.png");
  const fs::path diffFile = out / (name + "_diff.png");
  const auto expected = readPngPicture(expectedFile);
  // The sizes are compared as well as the pixels, because a 2 x 6 and a 3 x 4 picture of one
  // colour hold identical pixel lists.
  if (expected && expected->width == actual.width && expected->height == actual.height &&
      expected->pixels == actual.pixels) {
    removeQuietly(actualFile);  // left from an earlier failing run
    removeQuietly(diffFile);
    return ::testing::AssertionSuccess();
  }
  // The error is not examined here; if the folder cannot be made, the writes below fail and say so
  // in the message.
  std::error_code ec;
  fs::create_directories(out, ec);
  auto failure = ::testing::AssertionFailure();
  if (!expected) {
    failure << expectedFile.string() << " is missing or no PNG";
    // With nothing to compare against there is no new diff, and one from an earlier run would
    // mislead.
    removeQuietly(diffFile);
  } else {
    long differing = 0;
    int firstX = -1, firstY = -1;
    const RgbPicture diff = diffPicture(*expected, actual);
    for (int y = 0; y < diff.height; ++y)
      for (int x = 0; x < diff.width; ++x) {
        // Pixels that only one picture has count as differing: 4 x 3 against 3 x 3 gives at least
        // 3, in column 3. The bounds come first so that at() is not called outside a picture.
        const bool same = x < expected->width && y < expected->height && x < actual.width && y < actual.height &&
                          expected->at(x, y) == actual.at(x, y);
        if (same) continue;
        if (differing++ == 0) firstX = x, firstY = y;
      }
    failure << name << " differs from " << expectedFile.string() << ": ";
    if (expected->width != actual.width || expected->height != actual.height)
      failure << "it is " << actual.width << " x " << actual.height << ", not " << expected->width << " x "
              << expected->height << "; ";
    failure << differing << " pixels differ, the first at (" << firstX << ", " << firstY << ")";
    if (!writePngPicture(diff, diffFile)) failure << "; cannot write " << diffFile.string();
    else failure << "\n  where: " << diffFile.string() << " (green: brighter now, red: darker now)";
  }
  // Written even when the expected file is missing, so a first picture can be looked at.
  if (!writePngPicture(actual, actualFile)) failure << "\n  cannot write " << actualFile.string();
  else failure << "\n  now:   " << actualFile.string();
  failure << "\n  " << hint;
  return failure;
}

::testing::AssertionResult matchesGolden(const Bitmap& actual, const std::string& name) {
  const fs::path golden = fs::path(KESTRA_GOLDEN_DIR) / (name + ".png");
  const RgbPicture picture = RgbPicture::of(actual);
  // Updating counts as success unless the write fails. An equal golden is not rewritten, so its
  // file stays untouched, and leftovers of earlier failures are cleared either way.
  if (updating()) {
    const auto old = readPngPicture(golden);
    const bool same = old && old->width == picture.width && old->height == picture.height && old->pixels == picture.pixels;
    if (!same && !writePngPicture(picture, golden)) return ::testing::AssertionFailure() << "cannot write " << golden.string();
    removeQuietly(goldenOutputDir() / (name + "_actual.png"));
    removeQuietly(goldenOutputDir() / (name + "_diff.png"));
    return ::testing::AssertionSuccess();
  }
  return samePicture(picture, golden, name,
                     "when the new picture is right: KESTRA_UPDATE_GOLDENS=1 ctest -R Golden (see tests/data/README.md)");
}

// Copies row by row without clipping; the rectangle's coordinates go to Screen::pixel as they are.
Bitmap crop(const Screen& s, int x, int y, int w, int h) {
  Bitmap b{w, h, {}};
  b.pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int dy = 0; dy < h; ++dy)
    for (int dx = 0; dx < w; ++dx) b.pixels.push_back(static_cast<uint8_t>(s.pixel(x + dx, y + dy)));
  return b;
}

}  // namespace kestra::test
