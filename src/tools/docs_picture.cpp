// kestra-docs-picture IN.png OUT.png: a picture for the documentation, shown
// with the shape its pixels have for a person.
// - A screenshot (640 x 200) gets the monitor's tall pixels (1 : 2.4), each
//   screen pixel 2 x 4.8 picture pixels, in the window's default colours.
// - A printed page (960 dots wide, 120 x 72 dots per inch) gets square dots
//   at 96 pixels per inch, dark ink on white paper.
// Each picture pixel is the share of ink under it, so thin lines stay visible.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frontends/headless/screenshot.h"
#include "platform/phosphor.h"

namespace {

using kestra::Bitmap;

struct Colour {
  double r, g, b;
};

struct Look {
  double scaleX, scaleY;
  Colour ink, ground;
  bool inkIsBright;  // in the input: a screen's ink is white, a page's is black
};

Colour colourOf(kestra::Rgb c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0}; }

// The window's own colours: the default phosphor on the black screen.
const Look kScreenLook{2.0, 4.8, colourOf(kestra::phosphorColour(kestra::kDefaultPhosphor)),
                       colourOf(kestra::kScreenBlack), true};
constexpr Look kPageLook{96.0 / 120.0, 96.0 / 72.0, {0.05, 0.05, 0.10}, {1.0, 1.0, 1.0}, false};

// The part of [a, b) that lies inside [lo, hi).
double overlap(double a, double b, double lo, double hi) { return std::max(0.0, std::min(b, hi) - std::max(a, lo)); }

int channel(double ink, double ground, double share) {
  return static_cast<int>(std::lround(255.0 * (ground + (ink - ground) * share)));
}

bool convert(const Bitmap& in, const Look& look, const std::string& out) {
  const int w = static_cast<int>(std::lround(in.width * look.scaleX));
  const int h = static_cast<int>(std::lround(in.height * look.scaleY));
  kestra::RgbPicture picture{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h))};
  for (int y = 0; y < h; ++y) {
    // The input rows under picture row y.
    const double top = y / look.scaleY, bottom = (y + 1) / look.scaleY;
    for (int x = 0; x < w; ++x) {
      const double left = x / look.scaleX, right = (x + 1) / look.scaleX;
      double ink = 0, area = 0;
      for (int sy = static_cast<int>(top); sy < bottom && sy < in.height; ++sy) {
        const double dy = overlap(top, bottom, sy, sy + 1);
        for (int sx = static_cast<int>(left); sx < right && sx < in.width; ++sx) {
          const double a = dy * overlap(left, right, sx, sx + 1);
          area += a;
          if ((in.at(sx, sy) != 0) == look.inkIsBright) ink += a;
        }
      }
      const double share = area > 0 ? ink / area : 0;
      picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          static_cast<uint32_t>(channel(look.ink.r, look.ground.r, share) << 16 |
                                channel(look.ink.g, look.ground.g, share) << 8 | channel(look.ink.b, look.ground.b, share));
    }
  }
  return kestra::writePngPicture(picture, out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("Usage: kestra-docs-picture IN.png OUT.png\n"
               "A 640 x 200 screenshot of kestra-replay, or a 960-dot page of kestra-render,\n"
               "as a person sees it: screen pixels 1 : 2.4, printer dots square.\n",
               stderr);
    return 1;
  }
  const auto in = kestra::readPngBitmap(argv[1]);
  if (!in) {
    std::fprintf(stderr, "kestra-docs-picture: %s is no PNG picture\n", argv[1]);
    return 1;
  }
  const Look* look = nullptr;
  if (in->width == kestra::kScreenWidth && in->height == kestra::kScreenHeight) look = &kScreenLook;
  if (in->width == 960) look = &kPageLook;
  if (!look) {
    std::fprintf(stderr, "kestra-docs-picture: %s is %d x %d, neither a screen (640 x 200) nor a page (960 wide)\n",
                 argv[1], in->width, in->height);
    return 1;
  }
  if (!convert(*in, *look, argv[2])) {
    std::fprintf(stderr, "kestra-docs-picture: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
