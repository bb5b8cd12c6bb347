// The 640 x 200 two-colour screen and the raster primitives that draw on it.
// Everything the program shows is drawn through these routines.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestra {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 200;
constexpr int kScreenRowBytes = kScreenWidth / 8;
constexpr int kTextRows = 25;
constexpr int kTextCols = 80;

// Default vertical/horizontal ratio of arcs when a call site gives none.
constexpr float kDefaultAspect = 107.0f / 256.0f;
// Pi as the drawing tables use it, in single precision.
constexpr float kPi = 3.14159f;

// A one-bit picture: rows top to bottom, 8 pixels per byte, most significant
// bit leftmost, ceil(width / 8) bytes per row. As stored, a 4-byte header
// (width, height) precedes the rows: a 240 x 64 capture takes 1,924 bytes.
struct BlockImage {
  int16_t width = 0;
  int16_t height = 0;
  std::vector<uint8_t> rows;

  int rowBytes() const { return (width + 7) / 8; }
  int storedSize() const { return 4 + rowBytes() * height; }
  // Every pixel set.
  static BlockImage solid(int width, int height);
  // From rows given as bytes (rowBytes() per row).
  static BlockImage fromRows(int width, int height, const uint8_t* bytes);
  bool pixel(int x, int y) const {
    return (rows[static_cast<size_t>(y * rowBytes() + x / 8)] >> (7 - x % 8)) & 1;
  }
};

enum class PlaceMode { Copy, InvertedCopy, Xor };

// Hears every drawing primitive as it is drawn, in screen coordinates, so
// that a drawing can be kept as shapes and text (vector pages) as well as
// pixels. A screen with a sink draws the same pixels as one without.
class DrawSink {
 public:
  virtual ~DrawSink() = default;
  virtual void pixel(int x, int y, int colour) = 0;
  virtual void line(int x1, int y1, int x2, int y2, int colour) = 0;
  // whole: the entire ellipse, start and end unused.
  virtual void arc(int cx, int cy, int r, int colour, float start, float end, float aspect, bool whole) = 0;
  virtual void fill(int x, int y, int paint, int border) = 0;
  // One character into text cell (row, column).
  virtual void character(int row, int col, uint8_t ch) = 0;
  virtual void capture(int x1, int y1, int x2, int y2) = 0;
  virtual void place(int x, int y, int width, int height, PlaceMode mode) = 0;
  // The whole screen changed at once (cleared or scrolled).
  virtual void cleared() = 0;
  // The lines drawn between the two calls outline one filled shape.
  virtual void solid(bool begin) = 0;
};

// The screen: the framebuffer and the drawing state kept between calls.
struct Screen {
  // Row-major, 80 bytes per row, most significant bit leftmost.
  std::array<uint8_t, kScreenRowBytes * kScreenHeight> bits{};
  // Current point and drawing colour of the outline strings.
  int curX = 0;
  int curY = 0;
  int drawColour = 1;
  // Where text output without a position continues (row 1..25, column 1..80;
  // 81 after a full row, so that the next character wraps to the next row).
  int textRow = 1;
  int textCol = 1;
  // The character last written into each text cell (space when cleared);
  // lets a terminal front end and tests read the text on the screen.
  std::array<std::array<uint8_t, kTextCols>, kTextRows> textCells{};
  // Bumped by every drawing call; front ends repaint when it moved.
  uint32_t generation = 0;
  // Pixel rows drawn into since a front end last took them (takeChangedRows).
  std::bitset<kScreenHeight> changedRows;
  // Told of every primitive when set; the pixels are drawn either way.
  DrawSink* sink = nullptr;

  Screen();
  int pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
    return (bits[static_cast<size_t>(y * kScreenRowBytes + x / 8)] >> (7 - x % 8)) & 1;
  }
  // The text on row r (1..25) from column c, n characters, as last written.
  std::string_view textAt(int row, int col, int n) const;
};

// Rows top..bottom (either order, clipped to the screen) were drawn into.
void markRows(Screen& s, int top, int bottom);
// The rows drawn into since the last call; the record starts afresh.
std::bitset<kScreenHeight> takeChangedRows(Screen& s);

// Clears every pixel and text cell; text output goes on at row 1, column 1.
void clearScreen(Screen& s);

// One pixel; (x, y) becomes the current point and colour the drawing colour.
void setPixel(Screen& s, int x, int y, int colour);

// Line with both ends drawn (the line rule of the drawing tables); the current
// point becomes (x2, y2). Off-screen pixels are skipped.
void drawLine(Screen& s, int x1, int y1, int x2, int y2, int colour);

// Arc counter-clockwise from start to end (radians, 0 pointing right; through
// 0 when start > end). Horizontal radius r, vertical radius r * aspect. The
// centre may lie off the screen. The current point becomes (cx, cy).
void drawArc(Screen& s, int cx, int cy, int r, int colour, float start, float end,
             float aspect = kDefaultAspect);
// The whole ellipse: drawArc without angles.
void drawEllipse(Screen& s, int cx, int cy, int r, int colour, float aspect = kDefaultAspect);

// Paints the 4-connected area around (x, y) of pixels that are not of the
// border colour. The drawing colour becomes paint.
void fillArea(Screen& s, int x, int y, int paint, int border);

// Copies the rectangle (x1, y1)-(x2, y2), both corners included, into image.
// Reuses image's storage when it is large enough.
void captureBlock(const Screen& s, int x1, int y1, int x2, int y2, BlockImage& image);

// Places image with its top-left at (x, y), clipped to the screen; (x, y)
// becomes the current point.
void placeBlock(Screen& s, int x, int y, const BlockImage& image, PlaceMode mode);

// The lines drawn between beginSolid and endSolid outline one filled shape
// (an arrowhead); only a sink sees the difference.
void beginSolid(Screen& s);
void endSolid(Screen& s);

// Runs an outline command string from the current point in the drawing colour.
void drawOutline(Screen& s, std::string_view commands);

// Text (code page 437 bytes) in 8 x 8 character cells from row, column (1-based);
// each character replaces its whole cell. Text past column 80 goes on at the
// next row. With lineBreak output continues at column 1 of the next row (the
// screen scrolls up when that is below row 25); without, it stays after the text.
void writeText(Screen& s, int row, int col, std::string_view text, bool lineBreak);
// The same from where the last text output left off.
void printText(Screen& s, std::string_view text, bool lineBreak);

// The 8 x 8 glyph of a code page 437 character: 8 rows, MSB leftmost.
const uint8_t* glyph(uint8_t ch);

}  // namespace kestra
