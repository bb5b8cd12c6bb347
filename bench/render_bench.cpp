// The printed pages of the full chart written as PNG pictures and as a PDF,
// the last step of kestra-render.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "full_chart.h"
#include "printer/dot_matrix.h"
#include "printer/memory_printer.h"
#include "printer/page_output.h"
#include "print/print_command.h"

namespace {

using namespace kestra;

// Measures turning finished page bitmaps into PNG and PDF. The constructor prints the chart into
// memory and feeds those bytes to the emulated printer, so this work stays outside the timed
// loops, which only encode the resulting pages. Two benchmarks write real files in the chart's
// scratch folder; the third encodes in memory and counts bytes, to compare deflate settings
// without disk cost.
struct PrintedChart {
  FullChartEditor<MemoryPrinter> chart;
  std::vector<PrintedPage> pages;
  PrintedChart() {
    printPages(chart.e, 1, kMaxPages);
    DotMatrixPrinter paper;
    paper.feed(chart.printer.bytes.data(), chart.printer.bytes.size());
    paper.finish();
    pages = paper.pages();
  }
  // The folder goes when chart is destroyed, so file sizes must be read while this object lives.
  std::string file(const std::string& name) const { return (chart.files.folder() / name).string(); }
};

void BM_WriteTwentyPagesPng(benchmark::State& state) {
  PrintedChart c;
  const std::string path = c.file("chart.png");
  for (auto _ : state) benchmark::DoNotOptimize(writePagesPng(c.pages, path));
  double bytes = 0;
  // Each pass writes to the same path, so this sum is the size of one set of pages, not of all
  // passes.
  for (const std::string& name : pngPageNames(path, kMaxPages)) bytes += static_cast<double>(std::filesystem::file_size(name));
  state.counters["bytes"] = bytes;
}
BENCHMARK(BM_WriteTwentyPagesPng)->Unit(benchmark::kMillisecond);

void BM_WriteTwentyPagesPdf(benchmark::State& state) {
  PrintedChart c;
  const std::string path = c.file("chart.pdf");
  for (auto _ : state) benchmark::DoNotOptimize(writePagesPdf(c.pages, path));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_WriteTwentyPagesPdf)->Unit(benchmark::kMillisecond);

// The printed pages through libpng into memory with the given deflate
// level, strategy and row filter, as writePagesPng would write them with
// those settings: what each choice costs and saves on the same pixels.
struct CountingSink {
  size_t bytes = 0;
};

void countBytes(png_structp png, png_bytep, png_size_t n) { static_cast<CountingSink*>(png_get_io_ptr(png))->bytes += n; }
// Given a null flush function, libpng may fall back on its own, which takes the io pointer for a
// FILE*; here it is a CountingSink.
void flushNothing(png_structp) {}

size_t pngBytes(const PrintedPage& page, int level, int strategy, int filter) {
  CountingSink sink;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below jumps back here; the page then counts as 0 bytes.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_set_write_fn(png, &sink, countBytes, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(page.width), static_cast<png_uint_32>(page.height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
  png_set_compression_level(png, level);
  png_set_compression_strategy(png, strategy);
  png_write_info(png, info);
  // In one-bit grey, 0 is black, so a set page bit has to be inverted to come out black.
  png_set_invert_mono(png);
  // Rows are packed eight pixels to a byte and rounded up: a width of 17 takes (17 + 7) / 8 = 3
  // bytes.
  const size_t rowBytes = static_cast<size_t>((page.width + 7) / 8);
  for (int y = 0; y < page.height; ++y) png_write_row(png, page.bits.data() + rowBytes * static_cast<size_t>(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return sink.bytes;
}

// Arguments: deflate level, strategy, row filter. One thread, all 20 pages.
void BM_PngDeflateChoices(benchmark::State& state) {
  PrintedChart c;
  const int level = static_cast<int>(state.range(0));
  const int strategy = static_cast<int>(state.range(1));
  const int filter = static_cast<int>(state.range(2));
  size_t bytes = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter reports one run over the pages however many iterations
    // are made.
    bytes = 0;
    for (const PrintedPage& page : c.pages) bytes += pngBytes(page, level, strategy, filter);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
// The order in Args must match range(0) to range(2). The sets vary strategy, then filter, then
// level around 6, Z_FILTERED, no filter.
BENCHMARK(BM_PngDeflateChoices)
    ->ArgNames({"level", "strategy", "filter"})
    ->Args({6, Z_DEFAULT_STRATEGY, PNG_FILTER_NONE})
    ->Args({6, Z_FILTERED, PNG_FILTER_NONE})  // what writePagesPng uses
    ->Args({6, Z_RLE, PNG_FILTER_NONE})
    ->Args({6, Z_FILTERED, PNG_FILTER_SUB})
    ->Args({6, Z_FILTERED, PNG_FILTER_UP})
    ->Args({6, Z_FILTERED, PNG_FILTER_PAETH})
    ->Args({6, Z_FILTERED, PNG_ALL_FILTERS})
    ->Args({7, Z_FILTERED, PNG_FILTER_NONE})
    ->Args({8, Z_FILTERED, PNG_FILTER_NONE})
    ->Args({9, Z_FILTERED, PNG_FILTER_NONE})
    ->Unit(benchmark::kMillisecond);

}  // namespace
