#include "print/print_band.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/bit_transpose.h"
#include "platform/keys.h"
#include "platform/printer_codes.h"

namespace kestra {
namespace {

constexpr int kBandRowBytes = 120;  // 960 dots
constexpr int kSlotBytes = 30;      // one zoom picture row, 240 dots
constexpr int kBandRows = 64;
constexpr int kPassRows = 8;

}  // namespace

void captureCellIntoBand(Editor& e, int j) {
  captureBlock(e.scr, zoomLeft, zoomTop, zoomRight, zoomBottom, e.zoomSaveBuffer);
  // The capture fills all 64 rows of 30 bytes; never read past a short one.
  if (e.zoomSaveBuffer.rows.size() < size_t{kSlotBytes * kBandRows}) e.zoomSaveBuffer.rows.resize(kSlotBytes * kBandRows);
  const uint8_t* src = e.zoomSaveBuffer.rows.data();
  uint8_t* dst = e.rasterBuffer.data() + kSlotBytes * (j - 1);
  for (int y = 0; y < kBandRows; ++y) {
    std::memcpy(dst, src, kSlotBytes);
    src += kSlotBytes;
    dst += kBandRowBytes;
  }
}

int printBand(Editor& e) {
  Printer& printer = e.pf.printer;
  // One pass: ESC "L" with its column bytes (when anything is printed), CR LF.
  std::array<uint8_t, 4 + kBandRowBytes * 8 + 2> block;
  for (int p = 0; p < kBandRows / kPassRows; ++p) {
    const uint8_t* pass = e.rasterBuffer.data() + kBandRowBytes * kPassRows * p;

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
      block[n++] = 'L';
      block[n++] = static_cast<uint8_t>(width % 256);
      block[n++] = static_cast<uint8_t>(width / 256);
      rowsToColumns(pass, kBandRowBytes, static_cast<size_t>(widthBytes), block.data() + n);
      n += static_cast<size_t>(width);
    }
    block[n++] = kPrinterCr;
    block[n++] = kPrinterLf;
    printer.send(block.data(), n);

    if (const auto key = e.pf.keyboard.pollKey(); key && key->scan == kScanEsc) return 1;
  }
  return 0;
}

}  // namespace kestra
