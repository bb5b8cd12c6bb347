#include "print/print_band.h"

#include <cstring>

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
  for (int p = 0; p < kBandRows / kPassRows; ++p) {
    const uint8_t* pass = e.rasterBuffer.data() + kBandRowBytes * kPassRows * p;

    // Width: up to the last non-zero byte of any of the pass's rows.
    int width = 0;
    for (int r = 0; r < kPassRows; ++r) {
      const uint8_t* row = pass + kBandRowBytes * r;
      for (int b = kBandRowBytes - 1; b >= width / 8; --b)
        if (row[b] != 0) {
          width = 8 * (b + 1);
          break;
        }
    }

    if (width > 0) {
      printer.sendUntested(kPrinterEsc);
      printer.sendUntested('L');
      printer.sendUntested(static_cast<uint8_t>(width % 256));
      printer.sendUntested(static_cast<uint8_t>(width / 256));
      for (int b = 0; b < width / 8; ++b)
        for (int bit = 7; bit >= 0; --bit) {
          uint8_t column = 0;
          for (int r = 0; r < kPassRows; ++r)
            if ((pass[kBandRowBytes * r + b] >> bit) & 1) column |= static_cast<uint8_t>(0x80 >> r);
          printer.sendUntested(column);
        }
    }
    printer.sendUntested(kPrinterCr);
    printer.sendUntested(kPrinterLf);

    if (const auto key = e.pf.keyboard.pollKey(); key && key->scan == kScanEsc) return 1;
  }
  return 0;
}

}  // namespace kestra
