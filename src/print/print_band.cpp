#include "print/print_band.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/bit_transpose.h"
#include "platform/keys.h"
#include "platform/printer_codes.h"

namespace kestra {
namespace {

constexpr int kSlotBytes = kZoomRowBytes;  // one zoom picture row
constexpr int kPassRows = 8;

}  // namespace

void captureCellIntoBand(Screen& s, BlockImage& capture, PrintBand& band, int j) {
  captureBlock(s, zoomLeft, zoomTop, zoomRight, zoomBottom, capture);
  // The capture fills all 64 rows of 30 bytes; never read past a short one.
  if (capture.rows.size() < size_t{kSlotBytes * kBandRows}) capture.rows.resize(kSlotBytes * kBandRows);
  const uint8_t* src = capture.rows.data();
  uint8_t* dst = band.data() + kSlotBytes * (j - 1);
  for (int y = 0; y < kBandRows; ++y) {
    std::memcpy(dst, src, kSlotBytes);
    src += kSlotBytes;
    dst += kBandRowBytes;
  }
}

int printBand(const PrintBand& band, Printer& printer, Keyboard& keyboard) {
  // One pass: ESC "L" with its column bytes (when anything is printed), CR LF.
  std::array<uint8_t, 4 + kBandRowBytes * 8 + 2> block;
  for (int p = 0; p < kBandRows / kPassRows; ++p) {
    const uint8_t* pass = band.data() + kBandRowBytes * kPassRows * p;

    // Width: up to the last byte with a dot in any of the pass's rows.
    int widthBytes = kBandRowBytes;
    auto anyDot = [&](int b) {
      uint8_t any = 0;
      for (int r = 0; r < kPassRows; ++r) any |= pass[kBandRowBytes * r + b];
      return any != 0;
    };
    while (widthBytes > 0 && !anyDot(widthBytes - 1)) --widthBytes;

    size_t n = 0;
    if (widthBytes > 0) {
      const int width = 8 * widthBytes;
      block[n++] = kPrinterEsc;
      block[n++] = kPrinterBitImage;
      block[n++] = static_cast<uint8_t>(width % 256);
      block[n++] = static_cast<uint8_t>(width / 256);
      rowsToColumns(pass, kBandRowBytes, static_cast<size_t>(widthBytes), block.data() + n);
      n += static_cast<size_t>(width);
    }
    block[n++] = kPrinterCr;
    block[n++] = kPrinterLf;
    printer.send(block.data(), n);

    if (const auto key = keyboard.pollKey(); key && key->scan == kScanEsc) return 1;
  }
  return 0;
}

void captureCellIntoBand(Editor& e, int j) { captureCellIntoBand(e.scr, e.zoomSaveBuffer, e.rasterBuffer, j); }

int printBand(Editor& e) { return printBand(e.rasterBuffer, e.pf.printer, e.pf.keyboard); }

}  // namespace kestra
