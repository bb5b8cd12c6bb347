// The print band and its bit-image output.
#pragma once

#include <array>
#include <cstdint>

#include "model/editor.h"

namespace kestra {

// The print band: 64 rows of 960 dots, 120 bytes a row, the zoom pictures of
// a grid row's four cells side by side.
constexpr int kBandRowBytes = 4 * kZoomRowBytes;
constexpr int kBandRows = kZoomHeight;
using PrintBand = std::array<uint8_t, kRasterBufferSize>;
static_assert(kBandRowBytes * kBandRows == kRasterBufferSize);

// Copies the zoom window (through capture) into column slot j (1..4) of band.
void captureCellIntoBand(Screen& s, BlockImage& capture, PrintBand& band, int j);
// Sends the band as 8 passes; 1 when Esc on keyboard stopped it, else 0.
int printBand(const PrintBand& band, Printer& printer, Keyboard& keyboard);

// The same on the editor's zoom capture and raster buffer.
void captureCellIntoBand(Editor& e, int j);
int printBand(Editor& e);

}  // namespace kestra
