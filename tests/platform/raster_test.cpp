// Lines, outline strings, block images, fills and arcs on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster.h"
#include "platform/raster_walk.h"

namespace kestra {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Collects the lit pixels as (x, y) pairs. Comparing whole sets finds stray pixels as well as
// missing ones, but says nothing about drawing order.
Pixels setPixels(const Screen& s) {
  Pixels p;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (s.pixel(x, y)) p.insert({x, y});
  return p;
}

// Sets bits and clears none, so the percentage holds for a screen that starts dark. It writes the
// bits directly, leaving the pen, the colour and the record of changed rows alone. The generator's
// sequence is fixed by the C++ standard, so a seed gives the same screen on each platform.
void randomise(Screen& s, unsigned seed, int percent = 50) {
  std::mt19937 rng(seed);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool on = static_cast<int>(rng() % 100) < percent;
      // A row is kScreenRowBytes long with the leftmost pixel in the top bit: x = 10 lies in byte
      // 1 under mask 20h.
      uint8_t& b = s.bits[static_cast<size_t>(y * kScreenRowBytes + x / 8)];
      if (on) b = static_cast<uint8_t>(b | 0x80 >> (x % 8));
    }
}

// ---- lines

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  std::vector<std::pair<int, int>> pixels;  // in drawing order
};

// The minor coordinate is the exact line rounded to a pixel: from (0,0) to (5,2) the heights 0,
// 0.4, 0.8, 1.2, 1.6 and 2 become 0, 0, 1, 1, 2 and 2. An exact half takes the step. Between (0,0)
// and (4,1) this happens at x = 2, so the pixel there has y = 1 going forwards and y = 0 coming
// back.
const LineCase kLines[] = {
    {"horizontal", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
    {"vertical upwards", 3, 5, 3, 1, {{3, 5}, {3, 4}, {3, 3}, {3, 2}, {3, 1}}},
    {"shallow", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {"steep", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
    {"45 degrees", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    {"45 degrees up left", 4, 4, 1, 1, {{4, 4}, {3, 3}, {2, 2}, {1, 1}}},
    {"odd length", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"forwards", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
    // The accumulator runs from the first point: reversed, the step falls elsewhere.
    {"reversed", 4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},
    {"steep reversed", 1, 4, 0, 0, {{1, 4}, {1, 3}, {0, 2}, {0, 1}, {0, 0}}},
    {"single point", 7, 7, 7, 7, {{7, 7}}},
};

// walkLine is checked for the order of its points, drawLine for the set of lit pixels, moved by
// (10, 20). The pen must end on the second end point.
TEST(DrawLine, FollowsTheLineRule) {
  for (const LineCase& c : kLines) {
    std::vector<std::pair<int, int>> walked;
    walkLine(c.x1, c.y1, c.x2, c.y2, [&](int x, int y) { walked.emplace_back(x, y); });
    EXPECT_EQ(walked, c.pixels) << c.name;

    Screen s;
    drawLine(s, c.x1 + 10, c.y1 + 20, c.x2 + 10, c.y2 + 20, 1);
    Pixels expected;
    for (auto [x, y] : c.pixels) expected.insert({x + 10, y + 20});
    EXPECT_EQ(setPixels(s), expected) << c.name;
    EXPECT_EQ(s.curX, c.x2 + 10) << c.name;
    EXPECT_EQ(s.curY, c.y2 + 20) << c.name;
  }
}

// A major distance of 100 gives 101 points because both ends are plotted. The minor coordinate may
// stay or rise by one at each step, and must reach 37 exactly at the end.
TEST(DrawLine, LongLinePlotsOnePixelPerMajorStep) {
  std::vector<std::pair<int, int>> walked;
  walkLine(0, 0, 100, 37, [&](int x, int y) { walked.emplace_back(x, y); });
  ASSERT_EQ(walked.size(), 101u);
  for (size_t i = 1; i < walked.size(); ++i) {
    EXPECT_EQ(walked[i].first, walked[i - 1].first + 1);
    EXPECT_LE(walked[i].second - walked[i - 1].second, 1);
    EXPECT_GE(walked[i].second, walked[i - 1].second);
  }
  EXPECT_EQ(walked.back(), std::make_pair(100, 37));
}

// Three pixels of each line fall outside and are dropped, not wrapped into a neighbouring row. The
// pen still goes to the true end point, here x = 645, and colour 0 both erases and stays on as the
// drawing colour.
TEST(DrawLine, SkipsOffScreenPixelsAndSetsTheDrawingState) {
  Screen s;
  drawLine(s, -3, 199, 2, 199, 1);
  drawLine(s, 637, 0, 645, 0, 1);
  EXPECT_EQ(setPixels(s), (Pixels{{0, 199}, {1, 199}, {2, 199}, {637, 0}, {638, 0}, {639, 0}}));
  EXPECT_EQ(s.curX, 645);
  EXPECT_EQ(s.curY, 0);
  drawLine(s, 0, 199, 2, 199, 0);
  EXPECT_EQ(s.drawColour, 0);
  EXPECT_EQ(s.pixel(1, 199), 0);
}

// ---- outline strings

struct OutlineCase {
  // The expected pixels and final pen position hold for a start at (10, 10) in colour 1.
  const char* commands;
  Pixels drawn;
  int endX, endY;
};

// B moves without drawing, N returns to the start of the move, and a missing count means 1. A move
// that draws also plots its starting pixel, so U0 leaves one dot. In "nl2 bd1 g" the pen draws
// left to (8,10) and returns, moves unseen to (10,11), then draws one step down and left to
// (9,12).
const OutlineCase kOutlines[] = {
    {"R3", {{10, 10}, {11, 10}, {12, 10}, {13, 10}}, 13, 10},
    {"BR3 D2", {{13, 10}, {13, 11}, {13, 12}}, 13, 12},
    {"NR2 U", {{10, 10}, {11, 10}, {12, 10}, {10, 9}}, 10, 9},
    {"nl2 bd1 g", {{10, 10}, {9, 10}, {8, 10}, {10, 11}, {9, 12}}, 9, 12},
    {"E2", {{10, 10}, {11, 9}, {12, 8}}, 12, 8},
    {"F1 H1", {{10, 10}, {11, 11}}, 10, 10},
    {"BNR5", {}, 10, 10},
    {"NBR5 D", {{10, 10}, {10, 11}}, 10, 11},
    {"bu2 r", {{10, 8}, {11, 8}}, 11, 8},
    {"U0", {{10, 10}}, 10, 10},
    {"", {}, 10, 10},
    // Anything unknown is passed over.
    {"R1 ;X? Z# B", {{10, 10}, {11, 10}}, 11, 10},
    {"7 R1", {{10, 10}, {11, 10}}, 11, 10},
};

TEST(DrawOutline, RunsMovesWithPrefixesAndCounts) {
  for (const OutlineCase& c : kOutlines) {
    Screen s;
    // The string holds relative moves and no colour, so the pen and the drawing colour must be set
    // before the call.
    s.curX = 10;
    s.curY = 10;
    s.drawColour = 1;
    drawOutline(s, c.commands);
    EXPECT_EQ(setPixels(s), c.drawn) << '"' << c.commands << '"';
    EXPECT_EQ(s.curX, c.endX) << '"' << c.commands << '"';
    EXPECT_EQ(s.curY, c.endY) << '"' << c.commands << '"';
  }
}

TEST(DrawOutline, DrawsInTheColourOfTheLatestPrimitive) {
  Screen s;
  drawLine(s, 0, 5, 20, 5, 1);
  // The single-point line also leaves the pen at (0, 5), which is why only curX is set before the
  // outline.
  drawLine(s, 0, 5, 0, 5, 0);  // colour 0 from here on
  s.curX = 2;
  drawOutline(s, "R4");
  for (int x = 2; x <= 6; ++x) EXPECT_EQ(s.pixel(x, 5), 0) << x;
  EXPECT_EQ(s.pixel(7, 5), 1);

  fillArea(s, 100, 100, 1, 1);  // fills the screen, colour 1
  // Clearing must keep the drawing colour: the D1 below still lights its two pixels with the 1
  // left by the fill.
  clearScreen(s);
  s.curX = 3;
  s.curY = 3;
  drawOutline(s, "D1");
  EXPECT_EQ(setPixels(s), (Pixels{{3, 3}, {3, 4}}));

  // Setting a dark pixel to 0 changes nothing visible, but it moves the pen to (50, 50) and
  // selects colour 0. The outline then ends at x = 48 without lighting a pixel.
  setPixel(s, 50, 50, 0);
  drawOutline(s, "L2");
  EXPECT_EQ(setPixels(s), (Pixels{{3, 3}, {3, 4}}));
  EXPECT_EQ(s.curX, 48);
}

// The count has more digits than a 64-bit integer can hold. The pen stops at 32767 and the rest of
// the string is still obeyed: BD takes the row from 100 to 101. As the pen starts at 0, the test
// does not tell a limit on the count from a limit on the position.
TEST(DrawOutline, HugeCountsStaySafe) {
  Screen s;
  s.curX = 0;
  s.curY = 100;
  drawOutline(s, "R99999999999999999999 BD");
  EXPECT_EQ(s.curX, 32767);
  EXPECT_EQ(s.curY, 101);
  for (int x = 0; x < kScreenWidth; ++x) EXPECT_EQ(s.pixel(x, 100), 1) << x;
}

// ---- block images

// What placing img at (x, y) must give, pixel by pixel.
Screen placedByHand(const Screen& before, int x, int y, const BlockImage& img, PlaceMode mode) {
  // Works on a copy and handles one pixel at a time, giving placeBlock a plain result to be
  // compared with. The pen is not moved here, so only the bits of the two screens can be compared.
  Screen s = before;
  for (int j = 0; j < img.height; ++j)
    for (int i = 0; i < img.width; ++i) {
      const int sx = x + i;
      const int sy = y + j;
      // Without this check a column beyond the edge would index a byte of a neighbouring row, and
      // a row beyond it would lie outside the bits.
      if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) continue;
      const int v = img.pixel(i, j);
      const int old = s.pixel(sx, sy);
      const int now = mode == PlaceMode::Copy ? v : mode == PlaceMode::InvertedCopy ? !v : old ^ v;
      uint8_t& b = s.bits[static_cast<size_t>(sy * kScreenRowBytes + sx / 8)];
      b = now ? static_cast<uint8_t>(b | 0x80 >> (sx % 8)) : static_cast<uint8_t>(b & ~(0x80 >> (sx % 8)));
    }
  return s;
}

BlockImage randomImage(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  // Rows are rounded up to whole bytes: a width of 17 takes 3 bytes and leaves 7 padding bits.
  // Random padding makes it visible if those bits reach the screen.
  std::vector<uint8_t> bytes(static_cast<size_t>((w + 7) / 8 * h));
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());  // padding bits too
  return BlockImage::fromRows(w, h, bytes.data());
}

// The places cover x on and off a byte boundary, images cut at each edge and images wholly
// outside. Six sizes, fourteen places and three modes make 252 runs. Comparing the whole screen
// also finds writes outside the image.
TEST(PlaceBlock, AllModesAtAnyOffsetAndAtTheEdges) {
  const int places[][2] = {{0, 0},    {8, 3},     {13, 5},    {1, 7},     {7, 190},  {-5, 10},  {-17, -3},
                           {630, 50}, {635, 195}, {633, -10}, {300, 198}, {-90, 0},  {640, 0},  {0, 200}};
  const int sizes[][2] = {{90, 16}, {12, 3}, {8, 8}, {1, 1}, {17, 5}, {240, 64}};
  const PlaceMode modes[] = {PlaceMode::Copy, PlaceMode::InvertedCopy, PlaceMode::Xor};
  unsigned seed = 1;
  for (auto [w, h] : sizes)
    for (auto [x, y] : places)
      for (PlaceMode mode : modes) {
        // The seed advances twice per run, so screen and image differ from run to run but are the
        // same each time the test is started.
        Screen s;
        randomise(s, seed++);
        const BlockImage img = randomImage(w, h, seed++);
        const Screen expected = placedByHand(s, x, y, img, mode);
        placeBlock(s, x, y, img, mode);
        ASSERT_TRUE(s.bits == expected.bits) << w << "x" << h << " at " << x << "," << y << " mode "
                                             << static_cast<int>(mode);
        // The pen goes to the given corner even where that corner is off the screen.
        EXPECT_EQ(s.curX, x);
        EXPECT_EQ(s.curY, y);
      }
}

// The rectangle covers x from 271 to 360, so it takes the last bit of one byte and the first bit
// of another. Pixels 270 and 361 share those bytes and must survive. Xor with a solid image
// inverts, so a second one restores the screen, while InvertedCopy of it writes zeros.
TEST(PlaceBlock, SolidImageClearsOrInvertsItsRectangle) {
  Screen s;
  randomise(s, 7);
  const Screen before = s;
  const BlockImage solid = BlockImage::solid(90, 16);
  placeBlock(s, 271, 20, solid, PlaceMode::Xor);
  for (int y = 20; y < 36; ++y)
    for (int x = 271; x < 361; ++x) ASSERT_NE(s.pixel(x, y), before.pixel(x, y));
  EXPECT_EQ(s.pixel(270, 20), before.pixel(270, 20));
  EXPECT_EQ(s.pixel(361, 20), before.pixel(361, 20));
  placeBlock(s, 271, 20, solid, PlaceMode::Xor);
  EXPECT_TRUE(s.bits == before.bits);
  placeBlock(s, 271, 20, solid, PlaceMode::InvertedCopy);
  for (int y = 20; y < 36; ++y)
    for (int x = 271; x < 361; ++x) ASSERT_EQ(s.pixel(x, y), 0);
}

// Corners are inclusive and may come in either order: {30, 40, 10, 35} gives 21 by 6 pixels with
// its corner at (10, 35). Rectangles that reach past the screen keep their full size.
TEST(CaptureBlock, CopiesTheRectangleWithCleanPadding) {
  Screen s;
  randomise(s, 11);
  const int rects[][4] = {{8, 9, 247, 72}, {13, 5, 30, 9}, {0, 0, 639, 199}, {635, 190, 645, 205},
                          {-4, -2, 3, 1},  {20, 20, 20, 20}, {30, 40, 10, 35}, {-16, 3, 20, 4},
                          {632, 0, 660, 1}, {-3, 0, 700, 0}, {624, 7, 639, 8}};
  for (auto [x1, y1, x2, y2] : rects) {
    BlockImage img;
    captureBlock(s, x1, y1, x2, y2, img);
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    ASSERT_EQ(img.width, std::abs(x2 - x1) + 1);
    ASSERT_EQ(img.height, std::abs(y2 - y1) + 1);
    ASSERT_EQ(img.rows.size(), static_cast<size_t>(img.rowBytes() * img.height));
    // Runs through the padding as well: a width of 18 takes 3 bytes, and the last 6 bits must be
    // 0.
    for (int j = 0; j < img.height; ++j)
      for (int i = 0; i < img.rowBytes() * 8; ++i) {
        // Also asks for points off the screen, so Screen::pixel has to accept them and the capture
        // must hold the same answer.
        const int want = i < img.width ? s.pixel(left + i, top + j) : 0;
        ASSERT_EQ(img.pixel(i, j), want) << x1 << "," << y1 << " pixel " << i << "," << j;
      }
  }
}

TEST(CaptureBlock, ZoomCaptureReusesStorageAndXorClearsIt) {
  Screen s;
  randomise(s, 3);
  BlockImage buffer;
  // The capture is 240 by 64 pixels, 30 bytes a row, so 1920 bytes are reserved. An unchanged data
  // pointer after the capture shows that it did not allocate again.
  buffer.rows.reserve(30 * 64);
  const uint8_t* storage = buffer.rows.data();
  captureBlock(s, 8, 9, 247, 72, buffer);
  // The stored size is the 1920 bytes of pixels plus 4.
  EXPECT_EQ(buffer.storedSize(), 1924);
  EXPECT_EQ(buffer.rows.data(), storage);
  // A pixel combined by Xor with its own copy gives 0, so placing the capture where it was taken
  // must leave the rectangle dark.
  placeBlock(s, 8, 9, buffer, PlaceMode::Xor);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inside = x >= 8 && x <= 247 && y >= 9 && y <= 72;
      if (inside) {
        ASSERT_EQ(s.pixel(x, y), 0) << x << "," << y;
      }
    }
  captureBlock(s, 8, 9, 247, 72, buffer);
  EXPECT_EQ(buffer.rows.data(), storage);
}

// ---- fills

// A plain breadth-first flood fill to compare with.
void fillByHand(Screen& s, int x0, int y0, int paint, int border) {
  // The start must lie on the screen, because it indexes the seen array below. Past this line
  // paint equals border, so a painted pixel also stops the fill from then on.
  if (s.pixel(x0, y0) == border || paint != border) return;
  std::vector<char> seen(static_cast<size_t>(kScreenWidth * kScreenHeight));
  std::deque<std::pair<int, int>> todo{{x0, y0}};
  seen[static_cast<size_t>(y0 * kScreenWidth + x0)] = 1;
  while (!todo.empty()) {
    auto [x, y] = todo.front();
    todo.pop_front();
    uint8_t& b = s.bits[static_cast<size_t>(y * kScreenRowBytes + x / 8)];
    b = paint ? static_cast<uint8_t>(b | 0x80 >> (x % 8)) : static_cast<uint8_t>(b & ~(0x80 >> (x % 8)));
    // Four neighbours, without diagonals: the fill does not slip between two border pixels that
    // touch at their corners.
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (auto [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= kScreenWidth || ny >= kScreenHeight) continue;
      char& v = seen[static_cast<size_t>(ny * kScreenWidth + nx)];
      if (v || s.pixel(nx, ny) == border) continue;
      // Marked when queued and not when painted; otherwise a pixel reached from two sides would be
      // queued twice.
      v = 1;
      todo.emplace_back(nx, ny);
    }
  }
}

// The outline runs from (100, 50) round to the same point, with its far corner at (140, 70). The
// lit island is border colour, so the fill has to flow round it, and the finished box is solid. A
// leak or a missed pocket breaks the check over the whole screen.
TEST(FillArea, ClosedBoxFillsInsideOnly) {
  Screen s;
  s.curX = 100;
  s.curY = 50;
  s.drawColour = 1;
  drawOutline(s, "R40 D20 L40 U20");
  setPixel(s, 120, 60, 1);  // an island inside
  fillArea(s, 101, 51, 1, 1);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool box = x >= 100 && x <= 140 && y >= 50 && y <= 70;
      ASSERT_EQ(s.pixel(x, y), box ? 1 : 0) << x << "," << y;
    }
  EXPECT_EQ(s.drawColour, 1);
}

TEST(FillArea, MatchesAFloodFillOnNoisyScreens) {
  // Border pixels make up about 30 to 45 percent of these screens, counting dark pixels where the
  // colour is 0. The open regions therefore wind and branch. Should a start fall on the border
  // colour, both fills must leave the screen alone.
  const int cases[][5] = {
      // seed, percent set, x, y, colour (paint = border)
      {1, 30, 320, 100, 1}, {2, 45, 0, 0, 1}, {3, 55, 639, 199, 0}, {4, 70, 17, 3, 0}, {5, 40, 500, 150, 1},
  };
  for (auto [seed, percent, x, y, c] : cases) {
    Screen s;
    randomise(s, static_cast<unsigned>(seed), percent);
    Screen expected = s;
    fillByHand(expected, x, y, c, c);
    fillArea(s, x, y, c, c);
    EXPECT_TRUE(s.bits == expected.bits) << "seed " << seed;
  }
}

TEST(FillArea, WholeScreenAndDegenerateCases) {
  Screen s;
  // With no border pixel anywhere, the fill must reach the corners and the last bit of each row.
  fillArea(s, 320, 100, 1, 1);
  for (const uint8_t b : s.bits) ASSERT_EQ(b, 0xFF);
  fillArea(s, 0, 0, 0, 0);
  for (const uint8_t b : s.bits) ASSERT_EQ(b, 0x00);

  // Start on the border colour: nothing happens.
  drawLine(s, 0, 10, 639, 10, 1);
  // One snapshot serves the checks below, since none of these calls may change a pixel.
  Screen before = s;
  fillArea(s, 5, 10, 1, 1);
  EXPECT_TRUE(s.bits == before.bits);
  // Paint other than the border: ends, and the drawing colour is the paint.
  fillArea(s, 5, 20, 0, 1);
  fillArea(s, 5, 10, 1, 0);
  EXPECT_TRUE(s.bits == before.bits);
  EXPECT_EQ(s.drawColour, 1);
  // Off the screen: nothing.
  fillArea(s, -1, 300, 1, 1);
  EXPECT_TRUE(s.bits == before.bits);
}

// ---- arcs

ArcPoint rounded(int cx, int cy, int r, float aspect, double a) {
  // Screen y grows downwards, hence the minus before the sine. Adding 0.5 and taking the floor
  // rounds to the nearest pixel, for negative offsets too: with r = 40 and aspect 0.5, a quarter
  // turn gives floor(-19.5) = -20, twenty rows above the centre.
  return {cx + static_cast<int>(std::floor(r * std::cos(a) + 0.5)),
          cy + static_cast<int>(std::floor(-r * static_cast<double>(aspect) * std::sin(a) + 0.5))};
}

// Angles are in radians and run counter-clockwise. An end smaller than the start means that the
// arc passes through angle 0.
struct ArcCase {
  int cx, cy, r;
  float start, end, aspect;
};

const ArcCase kArcs[] = {
    {25, 7, 8, 0.5f * kPi, 1.5f * kPi, kDefaultAspect},
    {64, 7, 8, 1.5f * kPi, 0.5f * kPi, kDefaultAspect},  // through 0
    {68, 42, 24, 0.5f * kPi, 1.5f * kPi, kDefaultAspect},
    {180, 42, 24, 1.5f * kPi, 0.5f * kPi, kDefaultAspect},
    {100, 100, 40, 0.25f * kPi, 1.75f * kPi, 0.5f},
    {100, 100, 40, 1.9f * kPi, 0.1f * kPi, 0.5f},
    {300, 100, 150, 0.0f, kPi, kDefaultAspect},
    {50, 50, 3, 0.0f, 1.0f, 1.0f},
};

TEST(DrawArc, IsConnectedAndEndsAtTheRoundedEndPoints) {
  // The same vector serves each arc, so walkArc must discard the points of the previous one;
  // otherwise front() would belong to an earlier arc.
  std::vector<ArcPoint> pts;
  for (const ArcCase& c : kArcs) {
    walkArc(c.cx, c.cy, c.r, c.start, c.end, c.aspect, false, pts);
    ASSERT_FALSE(pts.empty());
    const ArcPoint first = rounded(c.cx, c.cy, c.r, c.aspect, c.start);
    // Unwraps an arc through 0 so that its end lies after its start: from 1.9 pi to 0.1 pi the end
    // becomes 2.1 pi.
    const double end = c.end < c.start ? static_cast<double>(c.end) + 2.0f * kPi : c.end;
    const ArcPoint last = rounded(c.cx, c.cy, c.r, c.aspect, end);
    EXPECT_EQ(pts.front().x, first.x) << c.cx;
    EXPECT_EQ(pts.front().y, first.y) << c.cx;
    EXPECT_EQ(pts.back().x, last.x) << c.cx;
    EXPECT_EQ(pts.back().y, last.y) << c.cx;
    for (size_t i = 1; i < pts.size(); ++i) {
      ASSERT_LE(std::abs(pts[i].x - pts[i - 1].x), 1) << c.cx << " point " << i;
      ASSERT_LE(std::abs(pts[i].y - pts[i - 1].y), 1) << c.cx << " point " << i;
      // One pixel thin: no corner where the path could cut across.
      if (i >= 2) {
        // After (0,0) and (1,0) a point at (1,1) would touch the first one diagonally, making the
        // middle one a needless corner. Together with the step limit above this keeps the path
        // connected and thin.
        const bool shortcut = std::abs(pts[i].x - pts[i - 2].x) <= 1 && std::abs(pts[i].y - pts[i - 2].y) <= 1;
        ASSERT_FALSE(shortcut) << c.cx << " point " << i;
      }
    }
  }
}

// The vertical radius is the radius times the aspect, rounded: 3 rows for radius 8 and 10 rows for
// radius 24 at the default aspect. The arcs must hit these exact pixels for lines ending there to
// join without a gap. The pen finishes at the centre, not at the end of the arc.
TEST(DrawArc, MeetsTheStraightLinesOfTheSymbols) {
  Screen s;
  drawArc(s, 25, 7, 8, 1, 0.5f * kPi, 1.5f * kPi);
  EXPECT_EQ(s.pixel(25, 4), 1);
  EXPECT_EQ(s.pixel(25, 10), 1);
  EXPECT_EQ(s.pixel(17, 7), 1);
  for (auto [x, y] : setPixels(s)) EXPECT_LE(x, 25) << "left half only";
  EXPECT_EQ(s.curX, 25);
  EXPECT_EQ(s.curY, 7);

  clearScreen(s);
  drawArc(s, 64, 7, 8, 1, 1.5f * kPi, 0.5f * kPi);  // the right half, through 0
  EXPECT_EQ(s.pixel(64, 4), 1);
  EXPECT_EQ(s.pixel(64, 10), 1);
  EXPECT_EQ(s.pixel(72, 7), 1);
  for (auto [x, y] : setPixels(s)) EXPECT_GE(x, 64) << "right half only";

  clearScreen(s);
  drawArc(s, 68, 42, 24, 1, 0.5f * kPi, 1.5f * kPi);
  EXPECT_EQ(s.pixel(68, 32), 1);
  EXPECT_EQ(s.pixel(68, 52), 1);
  EXPECT_EQ(s.pixel(44, 42), 1);
}

// From angle 0 to a quarter turn the arc goes from (130, 100) up to (100, 85), as 30 times 0.5 is
// 15. A missing sign change in y would put it below the centre.
TEST(DrawArc, RunsCounterClockwiseAsSeen) {
  Screen s;
  drawArc(s, 100, 100, 30, 1, 0.0f, 0.5f * kPi, 0.5f);
  const Pixels p = setPixels(s);
  ASSERT_FALSE(p.empty());
  for (auto [x, y] : p) {
    EXPECT_GE(x, 100);
    EXPECT_LE(y, 100) << "the first quarter lies above the centre";
  }
  EXPECT_TRUE(p.count({130, 100}));
  EXPECT_TRUE(p.count({100, 85}));
}

TEST(DrawEllipse, IsClosedAndClipsOffScreen) {
  for (const float aspect : {kDefaultAspect, 0.5f, 1.0f}) {
    Screen s;
    drawEllipse(s, 200, 100, 40, 1, aspect);
    EXPECT_EQ(s.pixel(240, 100), 1);
    EXPECT_EQ(s.pixel(160, 100), 1);
    // Uses the same rounding as the arcs; aspect 0.5 gives 20 rows.
    const int ry = static_cast<int>(std::floor(40 * aspect + 0.5f));
    EXPECT_EQ(s.pixel(200, 100 - ry), 1);
    EXPECT_EQ(s.pixel(200, 100 + ry), 1);
    // No gap: a fill from the centre stays inside.
    fillArea(s, 200, 100, 1, 1);
    EXPECT_EQ(s.pixel(0, 0), 0) << aspect;
    EXPECT_EQ(s.pixel(200, 100 + ry + 1), 0) << aspect;
  }
  Screen s;
  // Centres off the screen are allowed. The first ellipse reaches x = -10 + 30 = 20 on row 100.
  // The second is centred below the screen, and its lowest and leftmost points, (320, 280) and
  // (220, 230), would light the two pixels checked on row 199 if they were clamped to the edge
  // instead of dropped.
  drawEllipse(s, -10, 100, 30, 1, 0.5f);
  drawEllipse(s, 320, 230, 100, 1, 0.5f);
  EXPECT_EQ(s.pixel(20, 100), 1);
  EXPECT_EQ(s.pixel(320, 199), 0);
  EXPECT_EQ(s.pixel(220, 199), 0);
  EXPECT_EQ(s.curX, 320);
  EXPECT_EQ(s.curY, 230);
}

// The fill starts on its border colour and draws nothing, yet it must move the generation: a
// change there means that a drawing call ran, not that a pixel changed. The test asks for a
// different value and not a larger one, so the unsigned counter may wrap.
TEST(Screen, EveryDrawingCallMovesTheGeneration) {
  Screen s;
  BlockImage img = BlockImage::solid(8, 8);
  const std::vector<std::pair<const char*, void (*)(Screen&, BlockImage&)>> calls = {
      {"clearScreen", [](Screen& t, BlockImage&) { clearScreen(t); }},
      {"setPixel", [](Screen& t, BlockImage&) { setPixel(t, 1, 1, 1); }},
      {"drawLine", [](Screen& t, BlockImage&) { drawLine(t, 1, 1, 5, 5, 1); }},
      {"drawArc", [](Screen& t, BlockImage&) { drawArc(t, 50, 50, 10, 1, 0, 1); }},
      {"drawEllipse", [](Screen& t, BlockImage&) { drawEllipse(t, 50, 50, 10, 1); }},
      {"fillArea", [](Screen& t, BlockImage&) { fillArea(t, 300, 100, 0, 0); }},
      {"placeBlock", [](Screen& t, BlockImage& i) { placeBlock(t, 3, 3, i, PlaceMode::Xor); }},
      {"drawOutline", [](Screen& t, BlockImage&) { drawOutline(t, "R2"); }},
      {"writeText", [](Screen& t, BlockImage&) { writeText(t, 1, 1, "A", false); }},
      {"printText", [](Screen& t, BlockImage&) { printText(t, "B", false); }},
  };
  for (auto& [name, call] : calls) {
    const uint32_t before = s.generation;
    call(s, img);
    EXPECT_NE(s.generation, before) << name;
  }
}


// Each drawing call marks the pixel rows it may have drawn into, and only
// those: a front end repaints just them.
TEST(Screen, DrawingCallsMarkTheRowsTheyDrawInto) {
  BlockImage img = BlockImage::solid(16, 5);
  struct Case {
    const char* name;
    std::function<void(Screen&)> draw;
    int top, bottom;  // rows marked; top > bottom: none
  };
  // Text rows count from 1 and are 8 pixels high, so row 2 covers 8 to 15, and text that wraps
  // from row 3 covers 16 to 31. Erasing pixels that are already dark still marks their row.
  // Off-screen drawing and moves without drawing mark nothing, written as 1 to 0, a range that
  // holds no row.
  const std::vector<Case> cases = {
      {"setPixel", [](Screen& t) { setPixel(t, 10, 17, 1); }, 17, 17},
      {"setPixel off the screen", [](Screen& t) { setPixel(t, 10, 250, 1); }, 1, 0},
      {"drawLine downwards", [](Screen& t) { drawLine(t, 0, 20, 100, 30, 1); }, 20, 30},
      {"drawLine upwards", [](Screen& t) { drawLine(t, 0, 30, 100, 20, 1); }, 20, 30},
      {"drawLine in erase colour", [](Screen& t) { drawLine(t, 0, 40, 5, 40, 0); }, 40, 40},
      {"drawLine leaving the screen", [](Screen& t) { drawLine(t, 5, 190, 5, 260, 1); }, 190, 199},
      {"drawArc upper half", [](Screen& t) { drawArc(t, 100, 100, 40, 1, 0, kPi, 0.5f); }, 80, 100},
      {"drawEllipse", [](Screen& t) { drawEllipse(t, 100, 100, 40, 1, 0.5f); }, 80, 120},
      {"drawEllipse partly above", [](Screen& t) { drawEllipse(t, 100, 0, 40, 1, 0.5f); }, 0, 20},
      {"drawOutline", [](Screen& t) { t.curX = 50; t.curY = 60; drawOutline(t, "D10R5"); }, 60, 70},
      {"drawOutline blind move", [](Screen& t) { drawOutline(t, "BD10"); }, 1, 0},
      {"placeBlock", [&img](Screen& t) { placeBlock(t, 3, 50, img, PlaceMode::Copy); }, 50, 54},
      {"placeBlock clipped", [&img](Screen& t) { placeBlock(t, 3, 197, img, PlaceMode::Xor); }, 197, 199},
      {"placeBlock off the screen", [&img](Screen& t) { placeBlock(t, 700, 50, img, PlaceMode::Copy); }, 1, 0},
      {"writeText row 2", [](Screen& t) { writeText(t, 2, 5, "AB", false); }, 8, 15},
      {"writeText wrapping", [](Screen& t) { writeText(t, 3, 80, "AB", false); }, 16, 31},
      {"writeText scrolling", [](Screen& t) { writeText(t, 25, 1, "A", true); }, 0, 199},
      {"clearScreen", [](Screen& t) { clearScreen(t); }, 0, 199},
      {"fillArea inside a box", [](Screen& t) {
         drawLine(t, 10, 60, 30, 60, 1);
         drawLine(t, 30, 60, 30, 70, 1);
         drawLine(t, 30, 70, 10, 70, 1);
         drawLine(t, 10, 70, 10, 60, 1);
         // Drops the rows marked by the four lines of the box, so that what remains comes from the
         // fill. It paints rows 61 to 69 and leaves the border rows 60 and 70 unmarked.
         takeChangedRows(t);
         fillArea(t, 20, 65, 1, 1);
       }, 61, 69},
      {"fillArea on its border colour", [](Screen& t) { fillArea(t, 20, 65, 0, 0); }, 1, 0},
  };
  for (const Case& c : cases) {
    Screen s;
    // Drops whatever a new Screen has marked, so the record starts with the call under test.
    takeChangedRows(s);
    c.draw(s);
    const std::bitset<kScreenHeight> rows = takeChangedRows(s);
    for (int y = 0; y < kScreenHeight; ++y)
      EXPECT_EQ(rows.test(static_cast<size_t>(y)), y >= c.top && y <= c.bottom) << c.name << ", row " << y;
    EXPECT_TRUE(takeChangedRows(s).none()) << c.name << ": taking the rows starts a fresh record";
  }
}

// A marked row always holds what was drawn: after any sequence of calls the
// rows not marked are exactly as they were.
TEST(Screen, RowsNotMarkedKeepTheirPixels) {
  Screen s;
  writeText(s, 1, 1, std::string(80, 'X'), false);
  writeText(s, 25, 1, std::string(80, 'Y'), false);
  drawEllipse(s, 320, 100, 200, 1);
  // The copy and the emptied record must start from the same moment; a drawing call between these
  // two lines would change rows without a mark to show for it.
  const auto before = s.bits;
  takeChangedRows(s);
  drawLine(s, 0, 120, 639, 130, 0);
  writeText(s, 10, 10, "hello", false);
  placeBlock(s, 100, 150, BlockImage::solid(40, 3), PlaceMode::Xor);
  const std::bitset<kScreenHeight> rows = takeChangedRows(s);
  for (int y = 0; y < kScreenHeight; ++y) {
    // Checks one direction: a marked row may be unchanged, but an unmarked row that changed would
    // stay stale for a front end that repaints by these marks.
    if (rows.test(static_cast<size_t>(y))) continue;
    for (int b = 0; b < kScreenRowBytes; ++b)
      ASSERT_EQ(s.bits[static_cast<size_t>(y * kScreenRowBytes + b)], before[static_cast<size_t>(y * kScreenRowBytes + b)])
          << "row " << y;
  }
}

}  // namespace
}  // namespace kestra
