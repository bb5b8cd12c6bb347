// Text in character cells and the 8 x 8 font.
#include <gtest/gtest.h>

#include <string>

#include "model/editor.h"
#include "model/model.h"
#include "platform/raster.h"
#include "support/test_platform.h"

namespace kestra {
namespace {

// The 8 x 8 cell at row, col (1-based) as 8 bytes.
std::string cellBytes(const Screen& s, int row, int col) {
  std::string b;
  for (int i = 0; i < 8; ++i) b += static_cast<char>(s.bits[static_cast<size_t>((8 * (row - 1) + i) * kScreenRowBytes + col - 1)]);
  return b;
}

std::string glyphBytes(uint8_t ch) { return std::string(reinterpret_cast<const char*>(glyph(ch)), 8); }

TEST(WriteText, EachCharacterReplacesItsWholeCell) {
  Screen s;
  s.bits.fill(0xFF);
  writeText(s, 3, 5, "Ab", false);
  EXPECT_EQ(cellBytes(s, 3, 5), glyphBytes('A'));
  EXPECT_EQ(cellBytes(s, 3, 6), glyphBytes('b'));
  EXPECT_EQ(cellBytes(s, 3, 7), std::string(8, '\xFF'));
  EXPECT_EQ(cellBytes(s, 3, 4), std::string(8, '\xFF'));
  EXPECT_EQ(s.textAt(3, 4, 4), " Ab ");
  EXPECT_EQ(s.textRow, 3);
  EXPECT_EQ(s.textCol, 7);
  writeText(s, 3, 5, " ", false);
  EXPECT_EQ(cellBytes(s, 3, 5), std::string(8, '\0'));
  EXPECT_EQ(s.textAt(3, 5, 2), " b");
}

TEST(WriteText, LineBreakWrapAndPrintTextContinue) {
  Screen s;
  writeText(s, 2, 10, "one", true);
  EXPECT_EQ(s.textRow, 3);
  EXPECT_EQ(s.textCol, 1);
  printText(s, "two", false);
  printText(s, "!", true);
  EXPECT_EQ(s.textAt(3, 1, 4), "two!");
  EXPECT_EQ(s.textRow, 4);

  writeText(s, 6, 79, "xyz", false);
  EXPECT_EQ(s.textAt(6, 79, 2), "xy");
  EXPECT_EQ(s.textAt(7, 1, 1), "z");
  EXPECT_EQ(cellBytes(s, 7, 1), glyphBytes('z'));
  EXPECT_EQ(s.textRow, 7);
  EXPECT_EQ(s.textCol, 2);

  // Filling a row exactly leaves the next character for the next row.
  writeText(s, 9, 71, "0123456789", false);
  printText(s, "k", false);
  EXPECT_EQ(s.textAt(10, 1, 1), "k");
}

TEST(WriteText, OutputBelowTheLastRowScrollsTheScreen) {
  Screen s;
  writeText(s, 1, 1, "top", false);
  writeText(s, 25, 1, "bottom", false);
  drawLine(s, 0, 190, 639, 190, 1);
  EXPECT_EQ(s.textRow, 25);
  writeText(s, 25, 78, "ends", true);  // wraps past 80, then breaks the line
  EXPECT_EQ(s.textAt(1, 1, 3), "   ");
  EXPECT_EQ(s.textAt(23, 1, 6), "bottom");
  EXPECT_EQ(s.textAt(23, 78, 3), "end");
  EXPECT_EQ(s.textAt(24, 1, 2), "s ");
  EXPECT_EQ(s.textAt(25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(cellBytes(s, 23, 1), glyphBytes('b'));
  EXPECT_EQ(s.pixel(5, 190 - 16), 1) << "the line moved up two rows";
  for (int y = 192; y < 200; ++y)
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(s.pixel(x, y), 0);
  EXPECT_EQ(s.textRow, 25);
  EXPECT_EQ(s.textCol, 1);
}

TEST(ClearScreen, ClearsPixelsAndTextAndHomesTheCursor) {
  Screen s;
  writeText(s, 12, 40, "hello", false);
  drawLine(s, 0, 0, 639, 199, 1);
  clearScreen(s);
  for (const uint8_t b : s.bits) ASSERT_EQ(b, 0);
  for (int r = 1; r <= kTextRows; ++r) ASSERT_EQ(s.textAt(r, 1, 80), std::string(80, ' '));
  EXPECT_EQ(s.textRow, 1);
  EXPECT_EQ(s.textCol, 1);
}

// The hotkey letters are drawn from the font: A D E F G I L M N P Q R S U,
// the top seven rows of each glyph, letter k at x = 14k.
TEST(Font, MatchesTheHotkeyLetterStrip) {
  test::TestEditor t;
  buildTables(t.e);
  const BlockImage& strip = t.e.letterStripImage;
  const std::string letters = "ADEFGILMNPQRSU";
  for (size_t k = 0; k < letters.size(); ++k)
    for (int r = 0; r < 7; ++r)
      for (int x = 0; x < 8; ++x) {
        const int sx = static_cast<int>(14 * k) + x;
        const int want = (glyph(static_cast<uint8_t>(letters[k]))[r] >> (7 - x)) & 1;
        const int got = sx < strip.width ? strip.pixel(sx, r) : 0;
        EXPECT_EQ(got, want) << letters[k] << " row " << r << " column " << x;
      }
}

TEST(Font, CoversCodePage437) {
  for (int c = 1; c < 256; ++c) {
    const uint8_t* g = glyph(static_cast<uint8_t>(c));
    int lit = 0;
    for (int r = 0; r < 8; ++r) lit += __builtin_popcount(g[r]);
    const bool blank = c == ' ' || c == 255;
    EXPECT_EQ(lit == 0, blank) << c;
  }
  // Blocks, shades and lines where code page 437 has them.
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(glyph(0xDB)[r], 0xFF);
    for (const uint8_t half : {0xDC, 0xDF}) EXPECT_TRUE(glyph(half)[r] == 0x00 || glyph(half)[r] == 0xFF);
    EXPECT_EQ(glyph(0xDD)[r], 0xF0);
    EXPECT_EQ(glyph(0xDE)[r], 0x0F);
    EXPECT_EQ(glyph(0xB3)[r], glyph(0xB3)[0]) << "vertical line";
    EXPECT_EQ(glyph(0xBA)[r], glyph(0xBA)[0]) << "double vertical line";
  }
  EXPECT_EQ(glyph(0xDC)[0], 0x00);  // lower half
  EXPECT_EQ(glyph(0xDC)[7], 0xFF);
  EXPECT_EQ(glyph(0xDF)[0], 0xFF);  // upper half
  EXPECT_EQ(glyph(0xDF)[7], 0x00);
  int rowsLit = 0;
  for (int r = 0; r < 8; ++r) rowsLit += glyph(0xC4)[r] != 0;
  EXPECT_EQ(rowsLit, 1) << "horizontal line";
  for (int r = 0; r < 8; ++r) {
    // The corners and the cross of the box drawing meet the straight lines.
    const int want = glyph(0xC4)[r] ? 0xFF : glyph(0xB3)[0];
    EXPECT_EQ(glyph(0xC5)[r], want) << r;
  }
  EXPECT_NE(glyphBytes(0xE0), glyphBytes('a')) << "alpha has a glyph of its own";
  EXPECT_NE(glyphBytes(0x82), glyphBytes('e')) << "e acute has its accent";
}

TEST(Font, ArrowsPointTheirWay) {
  // Up and down are mirror images over the top seven rows.
  for (int r = 0; r < 7; ++r) EXPECT_EQ(glyph(24)[r], glyph(25)[6 - r]) << r;
  // Right and left: the head lies on the side the arrow points to.
  auto headSide = [](uint8_t ch) {
    int sum = 0;
    int n = 0;
    int widest = 0;
    for (int r = 1; r < 8; ++r)
      if (__builtin_popcount(glyph(ch)[r]) > __builtin_popcount(glyph(ch)[widest])) widest = r;
    for (int r = 0; r < 8; ++r)
      for (int x = 0; x < 8; ++x)
        if (r != widest && ((glyph(ch)[r] >> (7 - x)) & 1)) {
          sum += 2 * x - 7;
          ++n;
        }
    return n ? sum : 0;
  };
  EXPECT_GT(headSide(26), 0);
  EXPECT_LT(headSide(27), 0);
}

}  // namespace
}  // namespace kestra
