// The emulated dot-matrix printer: reads an ESC/P byte stream and lays its
// bit-image dots onto 11-inch pages at 120 x 72 dots per inch.
//
// Understood: ESC "@" (reset), ESC "A" n (line spacing n/72 inch), ESC "L"
// n1 n2 and its n1 + 256 n2 column bytes (120 dpi, bit 7 on the top pin), CR,
// LF and FF. Other ESC commands are skipped with their arguments (when their
// length is known) and reported in warnings(); text is not printed. Any byte
// stream is accepted: counts and lengths are bounded, a truncated command at
// the end is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestra {

constexpr int kPrinterDots = 960;         // 8 inches at 120 dpi
constexpr int kPrinterRowBytes = kPrinterDots / 8;
constexpr int kPaperRows = 792;           // 11 inches at 72 dpi
constexpr int kPictureRows = 768;         // 12 bands of 64 dot rows
constexpr int kMaxPrinterPages = 250;     // longer streams are cut off
constexpr int64_t kMaxRow = int64_t{kMaxPrinterPages} * kPaperRows;

// One page of paper as a picture: 960 dots wide, 768 rows (or all 792 when
// there are dots below row 768); 120 bytes a row, bit 7 the leftmost dot.
struct PrintedPage {
  int width = kPrinterDots;
  int height = kPictureRows;
  std::vector<uint8_t> bits;

  bool dot(int x, int y) const {
    return (bits[static_cast<size_t>(y * kPrinterRowBytes + x / 8)] >> (7 - x % 8)) & 1;
  }
};

class DotMatrixPrinter {
 public:
  DotMatrixPrinter();
  // Takes the next bytes of the stream.
  void feed(uint8_t byte);
  void feed(const uint8_t* bytes, size_t n);
  // The end of the stream: a command left incomplete is reported.
  void finish();
  // The paper has run out (the page limit is passed): nothing further can
  // be printed, so the rest of a stream need not be fed.
  bool paperOut() const { return y_ >= kMaxRow; }
  // Every sheet the paper has reached or a dot has been printed on. An empty
  // stream gives no page.
  std::vector<PrintedPage> pages() const;
  // Messages about what was skipped, each once with how often it happened.
  std::vector<std::string> warnings() const;

 private:
  enum class State { Text, Command, Arguments, Columns, Skip, SkipToNul };
  enum class Pending { None, LineSpacing, BitImage, SkipCount, SkipCountWide, SkipEscCExtra, SkipExtended };

  void reset();
  void command(uint8_t c);
  void arguments();
  void column(uint8_t bits);
  void columns(const uint8_t* bits, size_t n);
  void lineFeed(int rows);
  void setDot(int x, int64_t row);
  // Row y of a sheet, the sheet made blank when first reached.
  uint8_t* sheetRow(size_t sheet, int64_t y);
  void warn(const std::string& message);

  // Printer settings and head position.
  int lineSpacing_ = 12;  // in 1/72 inch
  int x_ = 0;             // dot column at 120 dpi
  int64_t y_ = 0;         // dot row at 72 dpi from the top of the first page

  // Parser.
  State state_ = State::Text;
  Pending pending_ = Pending::None;
  uint8_t command_ = 0;
  uint8_t args_[4] = {};
  int argCount_ = 0;
  int argsNeeded_ = 0;
  int64_t remaining_ = 0;  // column bytes or bytes to skip

  std::vector<std::vector<uint8_t>> sheets_;  // empty: nothing printed on it
  int highestSheet_ = -1;
  bool clipped_ = false;

  std::vector<std::pair<std::string, long>> warnings_;
  bool moreWarnings_ = false;
};

}  // namespace kestra
