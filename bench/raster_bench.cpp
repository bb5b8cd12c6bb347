// The raster primitives at the sizes the editor uses them.
#include <benchmark/benchmark.h>

#include "platform/raster.h"

namespace kestra {
namespace {

// Times the drawing primitives, each benchmark on a Screen of its own made before the timed loop.
// The screen is not cleared between passes, so a pass draws over what the last one left.
// DoNotOptimize keeps the buffer writes from being dropped, and the item count gives a rate per
// call, here two fills a pass.
void BM_FillWholeScreen(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    fillArea(s, 320, 100, 1, 1);
    fillArea(s, 320, 100, 0, 0);
    benchmark::DoNotOptimize(s.bits.data());
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_FillWholeScreen);

void BM_PlaceCellXorUnaligned(benchmark::State& state) {
  Screen s;
  const BlockImage solid = BlockImage::solid(90, 16);
  for (auto _ : state) {
    // Xor undoes itself, so passes set and erase the block in turn without a reset.
    placeBlock(s, 271 + 90, 20, solid, PlaceMode::Xor);  // x = 361: not on a byte
    benchmark::DoNotOptimize(s.bits.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlaceCellXorUnaligned);

void BM_CaptureZoomWindow(benchmark::State& state) {
  Screen s;
  for (size_t i = 0; i < s.bits.size(); ++i) s.bits[i] = static_cast<uint8_t>(i * 37);
  BlockImage buffer;
  // Reserved before timing: x 8..247 is 240 pixels or 30 bytes, y 9..72 is 64 rows.
  buffer.rows.reserve(30 * 64);
  for (auto _ : state) {
    captureBlock(s, 8, 9, 247, 72, buffer);
    benchmark::DoNotOptimize(buffer.rows.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CaptureZoomWindow);

void BM_ClearZoomWindow(benchmark::State& state) {
  Screen s;
  BlockImage buffer;
  for (auto _ : state) {
    captureBlock(s, 8, 9, 247, 72, buffer);
    // Xor with its own copy leaves the area 0; from the second pass on it is already blank.
    placeBlock(s, 8, 9, buffer, PlaceMode::Xor);
    benchmark::DoNotOptimize(s.bits.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClearZoomWindow);

void BM_Lines1000(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    // The remainders keep both ends within 640 x 200: i = 1 runs from (7, 13) to (31, 17).
    for (int i = 0; i < 1000; ++i) drawLine(s, (i * 7) % 640, (i * 13) % 200, (i * 31) % 640, (i * 17) % 200, i & 1);
    benchmark::DoNotOptimize(s.bits.data());
  }
  state.SetItemsProcessed(1000 * state.iterations());
}
BENCHMARK(BM_Lines1000);

void BM_EnlargedEllipse(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    drawEllipse(s, 128, 40, 40, 1, 0.5f);
    benchmark::DoNotOptimize(s.bits.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnlargedEllipse);

void BM_WriteTextRow(benchmark::State& state) {
  Screen s;
  const std::string_view row = "Press any key to continue. ------------------------------------------------------";
  for (auto _ : state) {
    writeText(s, 13, 1, row, false);
    benchmark::DoNotOptimize(s.bits.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteTextRow);

}  // namespace
}  // namespace kestra
