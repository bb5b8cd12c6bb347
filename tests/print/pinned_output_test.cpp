// Every printed output pinned to its bytes: the printer stream of a full
// chart, the pages the emulated printer makes of it and of an odd stream,
// the PDF (with a fixed date) and the PNG pixels of both, LPT1.PRN and
// LPT1.PDF of a PRINT through the spool file, and the example charts as
// kestra-render writes them. A change to any of them, on purpose or not,
// shows here first.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "print/print_command.h"
#include "print_rig.h"
#include "printer/dot_matrix.h"
#include "printer/file_printer.h"
#include "printer/page_output.h"
#include "store/page_store.h"
#include "support/pinned.h"

namespace kestra::test {
namespace {

constexpr const char* kFixedDate = "1700000000";

// Sets SOURCE_DATE_EPOCH for as long as it lives.
class FixedDate {
 public:
  FixedDate() {
    const char* old = std::getenv("SOURCE_DATE_EPOCH");
    if (old) old_ = old;
    had_ = old != nullptr;
    setenv("SOURCE_DATE_EPOCH", kFixedDate, 1);
  }
  ~FixedDate() {
    if (had_)
      setenv("SOURCE_DATE_EPOCH", old_.c_str(), 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
  }

 private:
  bool had_ = false;
  std::string old_;
};

// Twenty pages, dense and sparse in turn, in page files of the folder.
void makeTwentyPages(PrintRig& rig, const ScratchDir& dir) {
  pageFilesIn(rig.e, dir);
  for (int p = 1; p <= kMaxPages; ++p) {
    fillPage(rig.e, p);
    if (p % 2 == 0)
      for (int col = 1; col <= kCols; ++col)
        for (int row = 1; row <= kRows; ++row)
          if ((row + col + p) % 3 == 0) rig.e.page.cellSymbol[row][col] = kEmptySymbol;
    if (p == 7) clearGrid(rig.e);
    ASSERT_TRUE(storePage(rig.e, rig.e.pageFileName[p]));
  }
  rig.e.st.pageCount = kMaxPages;
  rig.e.st.currentPage = 1;
  ASSERT_TRUE(fetchPage(rig.e, 1));
}

// Every page's height and dots, one after the other.
std::string pageBytes(const std::vector<PrintedPage>& pages) {
  std::string out;
  for (const PrintedPage& page : pages) {
    out += std::to_string(page.width) + "x" + std::to_string(page.height) + ":";
    out.append(page.bits.begin(), page.bits.end());
  }
  return out;
}

// The grey level of every pixel of PNG pages, with each page's size.
std::string pngPixels(const std::vector<std::string>& files) {
  std::string out;
  for (const std::string& file : files) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << file;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
      const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
      out += std::to_string(w) + "x" + std::to_string(h) + ":";
      const int stride = cairo_image_surface_get_stride(s);
      const uint8_t* data = cairo_image_surface_get_data(s);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint32_t argb = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
          out += static_cast<char>(argb & 0xFF);
          EXPECT_TRUE((argb & 0xFFFFFF) == 0 || (argb & 0xFFFFFF) == 0xFFFFFF) << file << " is not black and white";
        }
    }
    cairo_surface_destroy(s);
  }
  return out;
}

std::string fileOrEmpty(const std::string& path) { return fileBytes(path).value_or(""); }

// A stream that walks the emulator's corners: runs of every length, runs
// past the right margin, line spacings, form feeds, resets, skipped
// commands with data, text and control codes, dots below row 768, and a
// run cut off by the end of the stream.
std::vector<uint8_t> oddStream() {
  std::vector<uint8_t> s;
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  auto run = [&](int n) {
    s.insert(s.end(), {27, 'L', static_cast<uint8_t>(n % 256), static_cast<uint8_t>(n / 256)});
    for (int i = 0; i < n; ++i) s.push_back(i % 7 == 0 ? 0 : next());
  };
  s.insert(s.end(), {27, '@', 27, 'A', 8});
  for (int line = 0; line < 150; ++line) {
    run(1 + (line * 37) % 1100);
    if (line % 5 == 0) run(3);  // a second run on the same line, after the first
    s.push_back(13);
    if (line % 11 == 0) s.insert(s.end(), {27, 'A', static_cast<uint8_t>(line % 24)});
    if (line % 13 == 0) s.insert(s.end(), {27, 'K', 4, 0, 1, 2, 3, 4});
    if (line % 17 == 0) s.insert(s.end(), {'h', 'i', 7});
    if (line % 19 == 0) s.insert(s.end(), {27, '*', 39, 2, 0, 1, 2, 3, 4, 5, 6});
    if (line % 23 == 0) s.push_back(12);
    if (line % 29 == 0) s.insert(s.end(), {27, '@'});
    s.push_back(10);
  }
  // Near the bottom of a sheet: rows 768..791 get dots.
  s.push_back(12);
  s.insert(s.end(), {27, 'A', 24});
  for (int i = 0; i < 32; ++i) s.push_back(10);
  run(960);
  s.insert(s.end(), {13, 10});
  s.insert(s.end(), {27, 'L', 200, 0, 0xFF, 0x81});  // cut short
  return s;
}

TEST(PinnedOutput, TwentyPagePrintStreamPagesPdfAndPng) {
  ScratchDir dir;
  PrintRig rig;
  makeTwentyPages(rig, dir);
  printPages(rig.e, 1, kMaxPages);
  const std::vector<uint8_t>& stream = rig.recorder.bytes;
  EXPECT_TRUE(matchesPin("twenty.prn", std::string(stream.begin(), stream.end()), "ff206a1c04fec010"));

  const auto pages = paperOf(stream);
  ASSERT_EQ(pages.size(), size_t{kMaxPages});
  EXPECT_TRUE(matchesPin("twenty.pages", pageBytes(pages), "d6e6fe6a2006c3df"));

  {
    FixedDate date;
    ASSERT_EQ(writePagesPdf(pages, dir.file("twenty.pdf")), "");
  }
  EXPECT_TRUE(matchesPin("twenty.pdf", fileOrEmpty(dir.file("twenty.pdf")), "6ae4f654d978763c"));

  ASSERT_EQ(writePagesPng(pages, dir.file("twenty.png")), "");
  EXPECT_TRUE(matchesPin("twenty.png-pixels", pngPixels(pngPageNames(dir.file("twenty.png"), kMaxPages)), "a30425d8a8f35650"));
}

TEST(PinnedOutput, OddStreamPagesWarningsPdfAndPng) {
  ScratchDir dir;
  const std::vector<uint8_t> stream = oddStream();
  DotMatrixPrinter paper;
  // Fed in pieces of every size, as a port hands them over.
  size_t at = 0;
  for (size_t n = 1; at < stream.size(); n = n % 97 + 1) {
    const size_t take = std::min(n, stream.size() - at);
    paper.feed(stream.data() + at, take);
    at += take;
  }
  paper.finish();
  const auto pages = paper.pages();
  std::string warnings;
  for (const auto& w : paper.warnings()) warnings += w + "\n";
  EXPECT_TRUE(matchesPin("odd.pages", pageBytes(pages), "445ba79261154a32"));
  EXPECT_TRUE(matchesPin("odd.warnings", warnings, "188a68e6d849452f")) << warnings;

  // One byte at a time gives the same.
  DotMatrixPrinter bytewise;
  for (const uint8_t b : stream) bytewise.feed(b);
  bytewise.finish();
  EXPECT_EQ(pageBytes(bytewise.pages()), pageBytes(pages));
  EXPECT_EQ(bytewise.warnings(), paper.warnings());

  {
    FixedDate date;
    ASSERT_EQ(writePagesPdf(pages, dir.file("odd.pdf")), "");
  }
  EXPECT_TRUE(matchesPin("odd.pdf", fileOrEmpty(dir.file("odd.pdf")), "786934fdae8e3f71"));
  ASSERT_EQ(writePagesPng(pages, dir.file("odd.png")), "");
  EXPECT_TRUE(matchesPin("odd.png-pixels",
                         pngPixels(pngPageNames(dir.file("odd.png"), static_cast<int>(pages.size()))), "f49cd7ff24c2c81b"));
}

TEST(PinnedOutput, SpoolFileAndItsPdf) {
  ScratchDir dir;
  FilePrinter printer(dir.path());
  PrintRig rig(&printer);
  makeTwentyPages(rig, dir);
  {
    FixedDate date;
    printPages(rig.e, 2, 4);
  }
  ASSERT_EQ(printer.lastError(), "");
  EXPECT_TRUE(matchesPin("LPT1.PRN", fileOrEmpty(printer.spoolPath()), "c48076f098e0b777"));
  EXPECT_TRUE(matchesPin("LPT1.PDF", fileOrEmpty(printer.pdfPath()), "29ce2a593bb4e70d"));
}

struct ExampleCase {
  const char* chart;
  const char* pdf;
  const char* pngPixels;
};

TEST(PinnedOutput, ExampleChartsAsRendered) {
  const ExampleCase cases[] = {
      {"morning", "bbec84e85fefe73f", "1441a7d90f148f02"},
      {"order", "29b238ec1592a7b4", "13b0292cd4fa79b2"},
      {"search", "0c7d8c8d92cdb798", "9e5578e06340bb89"},
  };
  for (const ExampleCase& c : cases) {
    SCOPED_TRACE(c.chart);
    ScratchDir dir;
    const std::string chart = std::string(KESTRA_SOURCE_DIR) + "/examples/" + c.chart + ".kes";
    const std::string pdf = dir.file("out.pdf"), png = dir.file("out.png");
    const std::string render = std::string("'") + KESTRA_RENDER_EXE + "' '" + chart + "' -o ";
    ASSERT_EQ(std::system((std::string("SOURCE_DATE_EPOCH=") + kFixedDate + " " + render + "'" + pdf + "'").c_str()), 0);
    ASSERT_EQ(std::system((render + "'" + png + "'").c_str()), 0);
    EXPECT_TRUE(matchesPin(std::string(c.chart) + ".pdf", fileOrEmpty(pdf), c.pdf));
    std::vector<std::string> pngs;
    for (int i = 1; std::filesystem::exists(dir.file("out-" + std::to_string(i) + ".png")); ++i)
      pngs.push_back(dir.file("out-" + std::to_string(i) + ".png"));
    if (pngs.empty()) pngs.push_back(png);
    EXPECT_TRUE(matchesPin(std::string(c.chart) + ".png-pixels", pngPixels(pngs), c.pngPixels));
  }
}

}  // namespace
}  // namespace kestra::test
