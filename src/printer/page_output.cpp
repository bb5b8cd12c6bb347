#include "printer/page_output.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <png.h>
#include <zlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/files.h"
#include "printer/pdf_surface.h"

namespace kestra {
namespace {

constexpr double kPointsPerDotX = 72.0 / 120.0;  // 960 dots over 8 inches
constexpr double kPointsPerDotY = 1.0;           // 72 dot rows per inch
constexpr size_t kMaxPngThreads = 8;

// cairo's A1 rows hold the first pixel in the lowest bit on little-endian
// machines: the bits of each byte are reversed, eight bytes at a time.
uint64_t reverseBitsOfBytes(uint64_t v) {
  v = ((v >> 1) & 0x5555555555555555ull) | ((v & 0x5555555555555555ull) << 1);
  v = ((v >> 2) & 0x3333333333333333ull) | ((v & 0x3333333333333333ull) << 2);
  return ((v >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((v & 0x0F0F0F0F0F0F0F0Full) << 4);
}

void copyA1Row(uint8_t* dst, const uint8_t* src, size_t n) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  constexpr bool kReverse = true;
#else
  constexpr bool kReverse = false;
#endif
  size_t b = 0;
  for (; b + 8 <= n; b += 8) {
    uint64_t v;
    std::memcpy(&v, src + b, 8);
    if (kReverse) v = reverseBitsOfBytes(v);
    std::memcpy(dst + b, &v, 8);
  }
  for (; b < n; ++b) {
    const uint64_t v = src[b];
    dst[b] = static_cast<uint8_t>(kReverse ? reverseBitsOfBytes(v) : v);
  }
}

// A 1-bit cairo surface of the page; set bits are the dots.
cairo_surface_t* pageSurface(const PrintedPage& page) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A1, page.width, page.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_flush(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const size_t rowBytes = static_cast<size_t>((page.width + 7) / 8);
  // The surface starts cleared, so the padding past a row stays zero.
  for (int y = 0; y < page.height; ++y)
    copyA1Row(data + static_cast<ptrdiff_t>(y) * stride, page.bits.data() + rowBytes * static_cast<size_t>(y), rowBytes);
  cairo_surface_mark_dirty(surface);
  return surface;
}

// libpng reports errors by a long jump back into encodePng.
struct PngFailure {
  const char* volatile message = nullptr;
};

void pngError(png_structp png, png_const_charp message) {
  static_cast<PngFailure*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// The bytes libpng writes, into a file that replaces the old one only when
// complete; the first failure is kept and the rest is not written.
struct PngFile {
  ReplacingTextOut out;
  std::optional<DiskFailure> failure;
};

void writePngBytes(png_structp png, png_bytep data, size_t length) {
  auto* file = static_cast<PngFile*>(png_get_io_ptr(png));
  if (file->failure) return;
  try {
    file->out.write(std::string_view(reinterpret_cast<const char*>(data), length));
  } catch (const DiskFailure& failure) {
    file->failure = failure;
  }
}

void flushPngBytes(png_structp) {}

// 120 x 72 dots an inch, in dots a metre.
constexpr png_uint_32 kDotsPerMetreX = 4724;
constexpr png_uint_32 kDotsPerMetreY = 2835;

// One page as a 1-bit greyscale PNG (white paper, black dots) into file;
// nullptr on success, else what libpng reported. Nothing here has a
// destructor, so the long jump of an error skips nothing.
const char* encodePng(const PrintedPage& page, PngFile* file) {
  constexpr const char* kNoMemory = "out of memory";
  PngFailure failure;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, pngError, pngWarning);
  if (!png) return kNoMemory;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return kNoMemory;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return failure.message ? failure.message : "cannot be written";
  }
  png_set_write_fn(png, file, writePngBytes, flushPngBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(page.width), static_cast<png_uint_32>(page.height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The printer's dots are not square: viewers that read the resolution
  // show the page in its printed shape.
  png_set_pHYs(png, info, kDotsPerMetreX, kDotsPerMetreY, PNG_RESOLUTION_METER);
  // Byte filters do little for one bit a pixel; the rows go to deflate as they are.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  // Of deflate's strategies at the default level this gives the smallest
  // pages in the same time; higher levels cost several times more.
  png_set_compression_strategy(png, Z_FILTERED);
  png_write_info(png, info);
  png_set_invert_mono(png);  // a set bit is a dot: black, grey level 0
  const size_t rowBytes = static_cast<size_t>((page.width + 7) / 8);
  for (int y = 0; y < page.height; ++y) png_write_row(png, page.bits.data() + rowBytes * static_cast<size_t>(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return nullptr;
}

// One page into its file, written beside and put in place, so a failure
// leaves the old picture whole; empty on success, else what went wrong.
std::string writePagePng(const PrintedPage& page, const std::string& name) {
  PngFile file;
  try {
    file.out.create(name);
    const char* failure = encodePng(page, &file);
    if (file.failure) throw *file.failure;
    if (failure) return name + ": " + failure;
    file.out.commit();
  } catch (const DiskFailure& failure) {
    return writeFailureText(name, failure);
  }
  return {};
}

std::string cairoError(cairo_status_t status, const std::string& path) {
  return path + ": " + cairo_status_to_string(status);
}

// cairo's output into a file that replaces the old one only when complete.
struct PdfFile {
  ReplacingTextOut out;
  std::optional<DiskFailure> failure;
};

cairo_status_t writePdfBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<PdfFile*>(closure);
  if (file->failure) return CAIRO_STATUS_WRITE_ERROR;
  try {
    file->out.write(std::string_view(reinterpret_cast<const char*>(data), length));
  } catch (const DiskFailure& failure) {
    file->failure = failure;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<std::string> numberedPageNames(const std::string& path, int pages, const std::string& extension) {
  if (pages == 1) return {path};
  std::string base = path;
  if (base.size() >= extension.size()) {
    std::string ext = base.substr(base.size() - extension.size());
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (ext == extension) base.resize(base.size() - extension.size());
  }
  std::vector<std::string> names;
  for (int i = 1; i <= pages; ++i) names.push_back(base + "-" + std::to_string(i) + extension);
  return names;
}

std::vector<std::string> pngPageNames(const std::string& path, int pages) { return numberedPageNames(path, pages, ".png"); }

// Deflate is most of the work, so the pages are compressed side by side.
std::string writePagesPng(const std::vector<PrintedPage>& pages, const std::string& path) {
  const auto names = pngPageNames(path, static_cast<int>(pages.size()));
  std::vector<std::string> errors(pages.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < pages.size();) errors[i] = writePagePng(pages[i], names[i]);
  };
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t share = std::min<size_t>({pages.size(), cores, kMaxPngThreads});
  std::vector<std::thread> threads;
  try {
    for (size_t t = 1; t < share; ++t) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads than asked for: the ones there share the pages.
  }
  work();
  for (std::thread& t : threads) t.join();
  for (const std::string& error : errors)
    if (!error.empty()) return error;
  return {};
}

std::string writePagesPdf(const std::vector<PrintedPage>& pages, const std::string& path) {
  if (pages.empty()) return path + ": no page to write";
  PdfFile file;
  try {
    file.out.create(path);
  } catch (const DiskFailure& failure) {
    return writeFailureText(path, failure);
  }
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(writePdfBytes, &file, pages[0].width * kPointsPerDotX,
                                                             pages[0].height * kPointsPerDotY);
  setReproducibleDate(pdf);
  cairo_t* cr = cairo_create(pdf);
  for (const PrintedPage& page : pages) {
    // A PDF page is white paper already: only the dots are drawn.
    cairo_pdf_surface_set_size(pdf, page.width * kPointsPerDotX, page.height * kPointsPerDotY);

    cairo_surface_t* dots = pageSurface(page);
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(dots);
    cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
    cairo_matrix_t toDots;
    cairo_matrix_init_scale(&toDots, 1 / kPointsPerDotX, 1 / kPointsPerDotY);
    cairo_pattern_set_matrix(mask, &toDots);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_surface_destroy(dots);
    cairo_show_page(cr);
  }
  const cairo_status_t status = finishPdf(cr, pdf);
  if (file.failure) return writeFailureText(path, *file.failure);
  if (status != CAIRO_STATUS_SUCCESS) return cairoError(status, path);
  try {
    file.out.commit();
  } catch (const DiskFailure& failure) {
    return writeFailureText(path, failure);
  }
  return {};
}

}  // namespace kestra
