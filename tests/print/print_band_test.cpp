/*
 * Checks how one band of the raster buffer, 64 rows of 120 bytes, turns into printer bytes, and
 * how the zoom window on the screen is copied into a band. The tests set single dots by hand, run
 * printBand or captureCellIntoBand on a PrintRig and compare the result with streams put together
 * from blankPasses, imagePass and join. Each print case gets a fresh rig, so no dots, keys or
 * recorded bytes carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "print/print_band.h"
#include "print_rig.h"

namespace kestra::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The leftmost dot of a byte is its highest bit: row 5, dot 100 is bit 0x08 of byte 120 * 5 + 12 =
// 612.
void setBandDot(Editor& e, int row, int dot) {
  e.rasterBuffer[static_cast<size_t>(120 * row + dot / 8)] |= static_cast<uint8_t>(0x80 >> (dot % 8));
}

bool bandDot(const Editor& e, int row, int dot) {
  return (e.rasterBuffer[static_cast<size_t>(120 * row + dot / 8)] >> (7 - dot % 8)) & 1;
}

void setScreenDot(Screen& s, int x, int y) {
  s.bits[static_cast<size_t>(y * kScreenRowBytes + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

Bytes blankPasses(int n) {
  Bytes out;
  for (int i = 0; i < n; ++i) {
    out.push_back(13);
    out.push_back(10);
  }
  return out;
}

// One pass: ESC "L" with the width, the column bytes given as (column, byte)
// on a field of zeros, then CR LF.
Bytes imagePass(int width, std::vector<std::pair<int, uint8_t>> columns) {
  Bytes out = {27, 'L', static_cast<uint8_t>(width % 256), static_cast<uint8_t>(width / 256)};
  Bytes data(static_cast<size_t>(width), 0);
  for (auto [c, b] : columns) data[static_cast<size_t>(c)] = b;
  out.insert(out.end(), data.begin(), data.end());
  out.push_back(13);
  out.push_back(10);
  return out;
}

Bytes join(std::vector<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct BandCase {
  const char* name;
  std::vector<std::pair<int, int>> dots;  // (band row, dot column)
  Bytes expected;
};

// A pass takes eight band rows, the top one in bit 0x80 and the bottom one in 0x01. Its width is
// the last dot rounded up to whole buffer bytes: dot 100 lies in byte 12, so 13 * 8 = 104 columns
// go out. A pass without dots is CR LF alone.
TEST(PrintBand, SendsEachPassUpToItsLastDot) {
  const BandCase cases[] = {
      {"all blank", {}, blankPasses(8)},
      {"top-left dot", {{0, 0}}, join({imagePass(8, {{0, 128}}), blankPasses(7)})},
      {"dot on the pass's bottom row", {{7, 0}}, join({imagePass(8, {{0, 1}}), blankPasses(7)})},
      {"dot in column 959", {{0, 959}}, join({imagePass(960, {{959, 128}}), blankPasses(7)})},
      {"dot in column 8", {{3, 8}}, join({imagePass(16, {{8, 0x10}}), blankPasses(7)})},
      {"widest row of the pass sets the width", {{0, 0}, {5, 100}},
       join({imagePass(104, {{0, 128}, {100, 0x04}}), blankPasses(7)})},
      {"second pass", {{8, 0}}, join({blankPasses(1), imagePass(8, {{0, 128}}), blankPasses(6)})},
      {"bottom-right dot of the band", {{63, 959}}, join({blankPasses(7), imagePass(960, {{959, 1}})})},
      {"a column of all eight rows", {{0, 17}, {1, 17}, {2, 17}, {3, 17}, {4, 17}, {5, 17}, {6, 17}, {7, 17}},
       join({imagePass(24, {{17, 0xFF}}), blankPasses(7)})},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrintRig rig;
    for (auto [row, dot] : c.dots) setBandDot(rig.e, row, dot);
    EXPECT_EQ(printBand(rig.e), 0);
    EXPECT_EQ(rig.recorder.bytes, c.expected);
    EXPECT_EQ(rig.recorder.tested, 0) << "the bit-image output is not status-tested";
  }
}

// The band stays blank, so every pass is a bare CR LF and the bytes count the passes. Esc waiting
// from poll 3 ends the band after three passes, so there is one poll per pass. Esc at the eighth
// poll cuts nothing off but must still give result 1.
TEST(PrintBand, EscStopsAfterThePassDuringWhichItCame) {
  const struct {
    const char* name;
    std::vector<std::pair<uint8_t, int>> keys;  // (scan code, waiting from poll)
    int result;
    int passes;
  } cases[] = {
      {"Esc after the first pass", {{kScanEsc, 1}}, 1, 1},
      {"Esc after the third pass", {{kScanEsc, 3}}, 1, 3},
      {"another key is thrown away", {{0x1E, 1}}, 0, 8},
      {"another key, then Esc", {{0x1E, 1}, {kScanEsc, 2}}, 1, 2},
      {"Esc after the last pass", {{kScanEsc, 8}}, 1, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrintRig rig;
    for (auto [scan, poll] : c.keys) rig.keyboard.pushPolled(scan == kScanEsc ? 27 : 'a', scan, poll);
    EXPECT_EQ(printBand(rig.e), c.result);
    EXPECT_EQ(rig.recorder.bytes, blankPasses(c.passes));
    EXPECT_EQ(rig.keyboard.polledLeft(), 0u) << "the keys pressed are read";
  }
}

TEST(PrintBand, ZoomWindowGoesIntoItsColumnSlot) {
  PrintRig rig;
  clearScreen(rig.screen);
  std::fill(rig.screen.bits.begin(), rig.screen.bits.end(), 0);
  // The zoom window's corners and a dot inside; dots just outside it.
  for (auto [x, y] : {std::pair{8, 9}, {247, 72}, {100, 40}, {7, 9}, {248, 9}, {8, 8}, {8, 73}})
    setScreenDot(rig.screen, x, y);
  for (int j = 1; j <= 4; ++j) {
    SCOPED_TRACE(j);
    // The fill makes leftovers visible: the capture has to clear its own slot as well as set dots,
    // and must leave the other slots at 0xAA.
    rig.e.rasterBuffer.fill(0xAA);
    captureCellIntoBand(rig.e, j);
    const int left = 240 * (j - 1);
    int set = 0;
    for (int row = 0; row < 64; ++row)
      for (int dot = left; dot < left + 240; ++dot) set += bandDot(rig.e, row, dot);
    // Three of the seven screen dots lie inside x 8..247, y 9..72; the inner one at (100, 40)
    // lands at column 100 - 8 = 92, row 40 - 9 = 31.
    EXPECT_EQ(set, 3);
    EXPECT_TRUE(bandDot(rig.e, 0, left));
    EXPECT_TRUE(bandDot(rig.e, 63, left + 239));
    EXPECT_TRUE(bandDot(rig.e, 31, left + 92));
    // A slot is 240 dots or 30 bytes wide, so b / 30 is its index from 0: bytes 30 to 59 belong to
    // j = 2.
    for (int row = 0; row < 64; ++row)
      for (int b = 0; b < 120; ++b)
        if (b / 30 != j - 1) {
          ASSERT_EQ(rig.e.rasterBuffer[static_cast<size_t>(120 * row + b)], 0xAA) << "other slots kept";
        }
  }
}

}  // namespace
}  // namespace kestra::test
