// Window sizes and the scaled picture, without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frontends/sdl/scaled_screen.h"
#include "frontends/sdl/window_geometry.h"

namespace kestra {
namespace {

TEST(WindowGeometry, OpeningSize) {
  const struct {
    Extent screen, usable, opens;
  } cases[] = {
      {{1920, 1080}, {1920, 1080}, {1280, 960}},
      {{1920, 1080}, {1920, 1050}, {1280, 960}},  // a panel
      {{1920, 1200}, {1920, 1170}, {1280, 960}},
      {{2560, 1440}, {2560, 1400}, {1280, 960}},
      {{3840, 2160}, {3840, 2120}, {2560, 1920}},
      {{1366, 768}, {1366, 740}, {640, 480}},
      {{1024, 768}, {1024, 768}, {640, 480}},
      {{800, 480}, {800, 450}, {640, 480}},  // smaller than the minimum: the minimum
      {{1920, 1080}, {1200, 900}, {640, 480}},  // a desktop that leaves little room
  };
  for (const auto& c : cases)
    EXPECT_EQ(openingSize(c.screen, c.usable), c.opens) << c.screen.w << " x " << c.screen.h;
}

TEST(WindowGeometry, ShownAreaIsTheLargestCentredFourByThree) {
  const struct {
    Extent drawable;
    Area shown;
  } cases[] = {
      {{640, 480}, {0, 0, 640, 480}},
      {{1280, 960}, {0, 0, 1280, 960}},
      {{1920, 1080}, {240, 0, 1440, 1080}},  // full screen: bars left and right
      {{800, 1000}, {0, 200, 800, 600}},     // tall: bars above and below
      {{640, 400}, {53, 0, 533, 400}},       // a small screen: shrunk
  };
  for (const auto& c : cases)
    EXPECT_EQ(shownArea(c.drawable), c.shown) << c.drawable.w << " x " << c.drawable.h;
}

TEST(WindowGeometry, ScreenPixelUnderAPoint) {
  const struct {
    Extent window, drawable;
    int x, y;
    std::optional<ScreenPixel> pixel;
  } cases[] = {
      {{640, 480}, {640, 480}, 0, 0, ScreenPixel{0, 0}},
      {{640, 480}, {640, 480}, 639, 479, ScreenPixel{639, 199}},
      {{1280, 960}, {1280, 960}, 542, 24, ScreenPixel{271, 5}},
      {{1920, 1080}, {1920, 1080}, 239, 500, std::nullopt},           // the bar left of the picture
      {{1920, 1080}, {1920, 1080}, 240, 0, ScreenPixel{0, 0}},
      {{1920, 1080}, {1920, 1080}, 1679, 1079, ScreenPixel{639, 199}},
      {{1920, 1080}, {1920, 1080}, 1680, 500, std::nullopt},          // the bar on the right
      {{800, 1000}, {800, 1000}, 400, 150, std::nullopt},             // the bar above
      {{640, 480}, {1280, 960}, 320, 240, ScreenPixel{320, 100}},     // a high-density display
      {{640, 480}, {640, 480}, -1, 10, std::nullopt},
      {{0, 0}, {640, 480}, 10, 10, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(screenPixelAt(c.window, c.drawable, c.x, c.y), c.pixel) << c.window.w << " x " << c.window.h << " at " << c.x << "," << c.y;
}

// A canvas of w x h pixels, every pixel 0xDEAD to start with.
struct TestCanvas {
  int w, h;
  std::vector<uint32_t> px;
  Canvas canvas;
  TestCanvas(int width, int height)
      : w(width), h(height), px(static_cast<size_t>(width) * height, 0xDEAD),
        canvas{reinterpret_cast<uint8_t*>(px.data()), width * 4, width, height} {}
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Shades greyShades() {
  Shades s{};
  for (int i = 0; i < 256; ++i) s[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
  return s;
}

std::bitset<kScreenHeight> allRows() { return std::bitset<kScreenHeight>().set(); }

TEST(ScaledScreen, EnlargesCrisplyIntoTheArea) {
  Screen s;
  setPixel(s, 5, 10, 1);
  TestCanvas c(1300, 980);
  ScaledScreen view;
  view.setArea({10, 20, 1280, 960});
  const auto bands = view.paint(s, allRows(), greyShades(), c.canvas);
  EXPECT_EQ(bands, (std::vector<Band>{{20, 960}}));
  // Screen pixel (5, 10) is canvas pixels x 20..21, rows 48..52 of the area.
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x)
      ASSERT_EQ(c.at(10 + x, 20 + y), (x / 2 == 5 && y * 200 / 960 == 10) ? 255u : 0u) << x << ", " << y;
  // Outside the area nothing is touched.
  EXPECT_EQ(c.at(0, 0), 0xDEADu);
  EXPECT_EQ(c.at(1299, 979), 0xDEADu);
  EXPECT_EQ(c.at(9, 500), 0xDEADu);
}

TEST(ScaledScreen, PaintsOnlyTheRowsThatShowChangedScreenRows) {
  Screen s;
  ScaledScreen view;
  view.setArea({0, 0, 1280, 960});
  const struct {
    std::vector<int> rows;
    std::vector<Band> bands;
  } cases[] = {
      {{}, {}},
      {{0}, {{0, 5}}},
      {{10}, {{48, 5}}},
      {{10, 11}, {{48, 10}}},
      {{10, 12}, {{48, 5}, {58, 5}}},
      {{199}, {{956, 4}}},
  };
  for (const auto& c : cases) {
    TestCanvas canvas(1280, 960);
    std::bitset<kScreenHeight> rows;
    for (int r : c.rows) rows.set(static_cast<size_t>(r));
    EXPECT_EQ(view.paint(s, rows, greyShades(), canvas.canvas), c.bands);
    for (int y = 0; y < 960; ++y) {
      bool inBand = false;
      for (const Band& b : c.bands) inBand = inBand || (y >= b.y && y < b.y + b.h);
      ASSERT_EQ(canvas.at(640, y) != 0xDEADu, inBand) << "row " << y;
    }
  }
}

// Shrunk below 640 x 480 every line stays visible, as a dimmer one.
TEST(ScaledScreen, ShrinkingKeepsEveryLine) {
  Screen s;
  for (int x = 101; x < kScreenWidth; x += 7) drawLine(s, x, 0, x, 199, 1);  // one pixel wide
  for (int y = 3; y < kScreenHeight; y += 9) drawLine(s, 0, y, 639, y, 1);
  for (const Area area : {Area{0, 0, 533, 400}, Area{0, 0, 320, 240}, Area{0, 0, 256, 150}}) {
    TestCanvas c(area.w, area.h);
    ScaledScreen view;
    view.setArea(area);
    view.paint(s, allRows(), greyShades(), c.canvas);
    for (int x = 101; x < kScreenWidth; x += 7) {
      // The brighter of the one or two picture columns the line falls into.
      const int lo = x * area.w / kScreenWidth, hi = ((x + 1) * area.w - 1) / kScreenWidth;
      EXPECT_GT(std::max(c.at(lo, area.h / 2 + 1), c.at(hi, area.h / 2 + 1)), 40u) << "column " << x << " in " << area.w;
    }
    for (int y = 3; y < kScreenHeight; y += 9) {
      const int lo = y * area.h / kScreenHeight, hi = ((y + 1) * area.h - 1) / kScreenHeight;
      EXPECT_GT(std::max(c.at(3, lo), c.at(3, hi)), 40u) << "row " << y << " in " << area.h;
    }
    // An all-lit screen stays fully lit: the weights add up.
    Screen lit;
    placeBlock(lit, 0, 0, BlockImage::solid(kScreenWidth, kScreenHeight), PlaceMode::Copy);
    view.paint(lit, allRows(), greyShades(), c.canvas);
    for (int y = 0; y < area.h; y += 7)
      for (int x = 0; x < area.w; x += 5) ASSERT_EQ(c.at(x, y), 255u) << x << ", " << y;
  }
}

}  // namespace
}  // namespace kestra
