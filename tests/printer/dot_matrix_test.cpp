/*
 * Feeds byte streams to the emulated dot matrix printer and checks the pages it makes, the PNG and
 * PDF files written from such pages, and FilePrinter, which goes the whole way from sent bytes to
 * LPT1.PRN and LPT1.PDF. Streams are joined from byte vectors with + and repeat; a lone dot from
 * kTopLeftColumn at the end often marks where the paper and head stand after the commands before
 * it. A stream is closed with finish before its pages are read.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "print/print_rig.h"
#include "printer/dot_matrix.h"
#include "printer/file_printer.h"
#include "printer/page_output.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes repeat(Bytes what, int n) {
  Bytes out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), what.begin(), what.end());
  return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Reset, then a line spacing of 8/72 inch: as high as one 8-pin column, so 99 lines make a page of
// 792 rows or 11 inches.
const Bytes kSetUp = {27, '@', 27, 'A', 8};
const Bytes kCrLf = {13, 10};
const Bytes kTopLeftColumn = {27, 'L', 1, 0, 0x80};

int dotCount(const PrintedPage& page) {
  int n = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) n += page.dot(x, y);
  return n;
}

bool warned(const DotMatrixPrinter& p, const std::string& part) {
  for (const auto& w : p.warnings())
    if (w.find(part) != std::string::npos) return true;
  return false;
}

TEST(DotMatrixPrinter, BitImageColumnsPutTheTopPinOnBit7) {
  DotMatrixPrinter p;
  // 0x80 gives dot (0, 0), 0x01 gives (1, 7) and 0x81 both (2, 0) and (2, 7). The second image
  // starts at row 8; its column 1 holds 0x40, one pin below the top, so the dot is (1, 9).
  const Bytes s = kSetUp + Bytes{27, 'L', 3, 0, 0x80, 0x01, 0x81} + kCrLf + Bytes{27, 'L', 2, 0, 0, 0x40};
  p.feed(s.data(), s.size());
  p.finish();
  const auto pages = p.pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(dotCount(pages[0]), 5);
  EXPECT_TRUE(pages[0].dot(0, 0));
  EXPECT_TRUE(pages[0].dot(1, 7));
  EXPECT_TRUE(pages[0].dot(2, 0));
  EXPECT_TRUE(pages[0].dot(2, 7));
  EXPECT_TRUE(pages[0].dot(1, 9)) << "CR returns to the left, LF moves down 8/72 inch";
  EXPECT_TRUE(p.warnings().empty());
}

TEST(DotMatrixPrinter, LineSpacingAndPagesOfElevenInches) {
  // The marker's row is the sum of the line feeds: 98 x 8 = 784, while 99 x 8 = 792 is row 0 of
  // the next page. Height is 768 until a dot lies lower, which makes it 792: a dot at row 760
  // leaves 768, one at row 768 does not.
  const struct {
    const char* name;
    Bytes stream;
    int pages;
    int dotPage;  // page (0-based) and row of the top-left dot of the stream's last image
    int dotRow;
    int height;
  } cases[] = {
      {"default spacing is 12/72 inch", Bytes{27, '@', 10} + kTopLeftColumn, 1, 0, 12, 768},
      {"ESC A 8 after 99 line feeds is on the next page", kSetUp + repeat(kCrLf, 99) + kTopLeftColumn, 2, 1, 0, 768},
      {"ESC A 8 after 98 line feeds is the last line", kSetUp + repeat(kCrLf, 98) + kTopLeftColumn, 1, 0, 784, 792},
      {"96 line feeds: the first row below the picture", kSetUp + repeat(kCrLf, 96) + kTopLeftColumn, 1, 0, 768, 792},
      {"95 line feeds: the last band of the picture", kSetUp + repeat(kCrLf, 95) + kTopLeftColumn, 1, 0, 760, 768},
      {"ESC A 3", Bytes{27, 'A', 3, 10, 10} + kTopLeftColumn, 1, 0, 6, 768},
      {"reset keeps the paper where it is", kSetUp + repeat(kCrLf, 2) + Bytes{27, '@'} + kTopLeftColumn, 1, 0, 16, 768},
      {"form feed goes to the next page", kSetUp + kCrLf + Bytes{12} + kTopLeftColumn, 2, 1, 0, 768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DotMatrixPrinter p;
    p.feed(c.stream.data(), c.stream.size());
    p.finish();
    const auto pages = p.pages();
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
    const PrintedPage& page = pages[static_cast<size_t>(c.dotPage)];
    EXPECT_EQ(page.height, c.height);
    ASSERT_LT(c.dotRow, page.height);
    EXPECT_TRUE(page.dot(0, c.dotRow));
    EXPECT_EQ(dotCount(page), 1);
  }
}

TEST(DotMatrixPrinter, PageCountFollowsThePaper) {
  // Paper moved without any dot counts too: 99 lines of 8 rows fill one page, the 100th begins a
  // second, and 297 = 3 x 99 end exactly at the third without opening a fourth. With no movement
  // and no dots there is no page.
  const struct {
    const char* name;
    Bytes stream;
    size_t pages;
  } cases[] = {
      {"empty stream", {}, 0},
      {"set-up and reset only", kSetUp + Bytes{27, '@'}, 0},
      {"one blank page", kSetUp + repeat(kCrLf, 99), 1},
      {"a page and a bit", kSetUp + repeat(kCrLf, 100), 2},
      {"three pages", kSetUp + repeat(kCrLf, 297) + Bytes{27, '@'}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(paperOf(c.stream).size(), c.pages);
  }
}

TEST(DotMatrixPrinter, SkipsCommandsItDoesNotKnowWithAMessage) {
  // A wrong length would show: ESC * 39 with 2 columns of 3 bytes owns the next 6 bytes, and read
  // as commands the two line feeds among them would move the marker off row 0. ESC D runs up to
  // its closing 0, and ESC ( takes its length from the two bytes after U. Text is dropped without
  // moving the head, as the marker must still land in column 0.
  const struct {
    const char* name;
    Bytes skipped;
    const char* message;
  } cases[] = {
      {"60 dpi image with ESC bytes in its data", {27, 'K', 3, 0, 27, 'L', 5}, "ESC \"K\""},
      {"selectable bit image, 3 bytes a column", {27, '*', 39, 2, 0, 27, '@', 27, '@', 10, 10}, "ESC \"*\""},
      {"line spacing n/216", {27, '3', 10}, "ESC \"3\""},
      {"bold", {27, 'E'}, "ESC \"E\""},
      {"page length in inches", {27, 'C', 0, 11}, "ESC \"C\""},
      {"tab stops", {27, 'D', 8, 16, 24, 0}, "ESC \"D\""},
      {"extended command", {27, '(', 'U', 1, 0, 10}, "ESC \"(\""},
      {"unknown command", {27, 200}, "unknown command ESC 200"},
      {"text", {'H', 'i'}, "text"},
      {"control code", {7}, "control code 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DotMatrixPrinter p;
    const Bytes s = kSetUp + c.skipped + kTopLeftColumn;
    p.feed(s.data(), s.size());
    p.finish();
    const auto pages = p.pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].dot(0, 0)) << "the stream goes on after the skipped command";
    EXPECT_EQ(dotCount(pages[0]), 1);
    EXPECT_TRUE(warned(p, c.message));
  }
}

TEST(DotMatrixPrinter, RepeatedWarningsAreCountedOnce) {
  DotMatrixPrinter p;
  const Bytes text(1000, 'x');
  p.feed(text.data(), text.size());
  p.finish();
  ASSERT_EQ(p.warnings().size(), 1u);
  EXPECT_NE(p.warnings()[0].find("1000 times"), std::string::npos);
}

TEST(DotMatrixPrinter, DotsBeyondTheRightMarginAreDropped) {
  DotMatrixPrinter p;
  // 0xC4 + 256 x 0x03 = 196 + 768 = 964, four more than the 960 dots of a line.
  Bytes s = {27, 'L', 0xC4, 0x03};  // 964 columns
  for (int i = 0; i < 964; ++i) s.push_back(0xFF);
  p.feed(s.data(), s.size());
  p.finish();
  const auto pages = p.pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(dotCount(pages[0]), 960 * 8);
  EXPECT_TRUE(warned(p, "right margin"));
}

TEST(DotMatrixPrinter, TruncatedStreamsAreReported) {
  const Bytes full = kSetUp + Bytes{27, 'L', 4, 0, 1, 2, 3, 4} + kCrLf;
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    SCOPED_TRACE(cut);
    DotMatrixPrinter p;
    p.feed(full.data(), cut);
    p.finish();
    // The cut falls inside a command after 1, 3 or 4 bytes (ESC, ESC, ESC A) and after 6 to 12,
    // within the image; 0, 2, 5 and 13 or more lie between commands.
    const bool inside = (cut > 0 && cut < 5 && cut != 2) || (cut > 5 && cut < 13);
    EXPECT_EQ(warned(p, "the stream ends"), inside);
    // A second finish must not add a page.
    p.finish();
    EXPECT_LE(p.pages().size(), 1u);
  }
  DotMatrixPrinter huge;
  // The count is 255 + 256 x 255 = 65535 and one column byte follows, so 65534 are missing.
  const Bytes s = {27, 'L', 255, 255, 0xFF};
  huge.feed(s.data(), s.size());
  huge.finish();
  EXPECT_TRUE(warned(huge, "65534 column bytes short"));
}

TEST(DotMatrixPrinter, AnyByteStreamIsSafe) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated; the low bits of
  // such a generator have short cycles, hence the shift.
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<uint8_t>(state >> 16);
  };
  for (int run = 0; run < 20; ++run) {
    Bytes s(20000);
    // About one byte in six is below 40 and is swapped for one of 13 command bytes, as purely
    // random bytes seldom make a whole command.
    for (auto& b : s) {
      b = next();
      // Lean towards the commands the printer reads.
      if (b < 40) b = "\x1b\x1b\x1b\r\n\n\n\x0c@ALLL"[b % 13];
    }
    DotMatrixPrinter p;
    p.feed(s.data(), s.size());
    p.finish();
    const auto pages = p.pages();
    EXPECT_LE(pages.size(), static_cast<size_t>(kMaxPrinterPages));
    for (const auto& page : pages) ASSERT_EQ(page.bits.size(), static_cast<size_t>(120 * page.height));
  }
  // Paper runs out of the page limit: line feeds of 255/72 inch.
  DotMatrixPrinter p;
  // 2000 feeds of 255 rows are 510000 rows, about 643 pages of 792, so kMaxPrinterPages has to
  // stay below that for the limit to be reached here.
  const Bytes longFeed = Bytes{27, 'A', 255} + repeat({10}, 2000) + kTopLeftColumn;
  p.feed(longFeed.data(), longFeed.size());
  p.finish();
  EXPECT_EQ(p.pages().size(), static_cast<size_t>(kMaxPrinterPages));
  EXPECT_TRUE(warned(p, "longer than"));
}

// A PNG read back: whether each pixel is black.
struct Picture {
  int width = 0, height = 0;
  std::vector<bool> black;
  bool at(int x, int y) const { return black[static_cast<size_t>(y * width + x)]; }
};

Picture readPng(const std::string& path) {
  Picture pic;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    pic.width = cairo_image_surface_get_width(s);
    pic.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Cairo picks the format from the PNG, so both 32-bit pixels and single bytes are read; a
    // pixel in another format counts as not dark.
    const auto format = cairo_image_surface_get_format(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        const uint8_t* row = data + y * stride;
        bool dark = false;
        if (format == CAIRO_FORMAT_RGB24 || format == CAIRO_FORMAT_ARGB32)
          dark = (reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF) < 0x808080;
        else if (format == CAIRO_FORMAT_A8)
          dark = row[x] < 128;
        pic.black.push_back(dark);
      }
  }
  cairo_surface_destroy(s);
  return pic;
}

std::string readFile(const std::string& path) { return test::fileBytes(path).value_or(""); }

// Sets the height and bits only and leaves the width at its default. A dot (17, 300) goes to byte
// 120 x 300 + 2 = 36002 with mask 0x40.
PrintedPage pageWithDots(int height, std::vector<std::pair<int, int>> dots) {
  PrintedPage page;
  page.height = height;
  page.bits.assign(static_cast<size_t>(120 * height), 0);
  for (auto [x, y] : dots) page.bits[static_cast<size_t>(120 * y + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
  return page;
}

TEST(PageOutput, PngIsOnePixelPerDotBlackOnWhite) {
  ScratchDir dir;
  const std::vector<PrintedPage> one = {pageWithDots(768, {{0, 0}, {959, 767}, {17, 300}})};
  ASSERT_EQ(writePagesPng(one, dir.file("one.png")), "");
  const Picture pic = readPng(dir.file("one.png"));
  ASSERT_EQ(pic.width, 960);
  ASSERT_EQ(pic.height, 768);
  int black = 0;
  for (bool b : pic.black) black += b;
  EXPECT_EQ(black, 3);
  EXPECT_TRUE(pic.at(0, 0));
  EXPECT_TRUE(pic.at(959, 767));
  EXPECT_TRUE(pic.at(17, 300));

  const std::vector<PrintedPage> two = {pageWithDots(768, {{1, 1}}), pageWithDots(792, {{2, 780}})};
  ASSERT_EQ(writePagesPng(two, dir.file("two.PNG")), "");
  EXPECT_EQ(pngPageNames(dir.file("two.PNG"), 2),
            (std::vector<std::string>{dir.file("two-1.png"), dir.file("two-2.png")}));
  EXPECT_TRUE(readPng(dir.file("two-1.png")).at(1, 1));
  const Picture second = readPng(dir.file("two-2.png"));
  EXPECT_EQ(second.height, 792);
  EXPECT_TRUE(second.at(2, 780));
}

TEST(PageOutput, PngIsOneBitGreyscale) {
  ScratchDir dir;
  ASSERT_EQ(writePagesPng({pageWithDots(768, {{3, 3}})}, dir.file("one.png")), "");
  const std::string png = readFile(dir.file("one.png"));
  // 8 bytes of signature and 4 of chunk length come before IHDR; width and height follow at 16 to
  // 23, so depth is at 24 and colour type at 25.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(png[24], 1) << "bit depth";
  EXPECT_EQ(png[25], 0) << "colour type: greyscale";
  // The resolution of the dots: 120 x 72 an inch, as dots a metre.
  const size_t phys = png.find("pHYs");
  ASSERT_NE(phys, std::string::npos);
  // 120 / 0.0254 is about 4724 = 0x1274 and 72 / 0.0254 about 2835 = 0x0b13; the last byte 1 names
  // the metre. The length 9 is needed as the string holds zero bytes.
  EXPECT_EQ(png.substr(phys + 4, 9), std::string("\0\0\x12\x74\0\0\x0b\x13\x01", 9));

  // Over an older, longer file of the name: only the new picture is left.
  test::writeFileBytes(dir.file("old.png"), std::string(200000, 'x'));
  ASSERT_EQ(writePagesPng({pageWithDots(768, {{3, 3}})}, dir.file("old.png")), "");
  EXPECT_EQ(readFile(dir.file("old.png")), png);
}

TEST(PageOutput, PngThatCannotBeWrittenSaysWhyAndLeavesNoFile) {
  ScratchDir dir;
  const std::vector<PrintedPage> pages(3, pageWithDots(768, {{1, 1}}));
  const std::string missing = writePagesPng(pages, dir.file("no folder/out.png"));
  EXPECT_EQ(missing.rfind(dir.file("no folder/out-1.png") + ": ", 0), 0u) << missing;
  EXPECT_NE(missing.find("No such file"), std::string::npos) << missing;
  // This device opens but fails each write with a full disk; where it cannot be opened, the part
  // is left out.
  if (std::FILE* full = std::fopen("/dev/full", "wb")) {
    std::fclose(full);
    const std::string error = writePagesPng({pages[0]}, "/dev/full");
    EXPECT_EQ(error, "/dev/full: No space left on device");
    EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device named as the output is never removed";
  }
  EXPECT_EQ(dir.fileCount(), 0u);
}

TEST(PageOutput, PdfPagesAreEightInchesWideAndCrisp) {
  ScratchDir dir;
  const std::vector<PrintedPage> pages = {pageWithDots(768, {{5, 5}}), pageWithDots(792, {{5, 790}})};
  // A point is 1/72 inch, so a row is one point high and 960 dots at 120 an inch are 576 points
  // wide.
  ASSERT_EQ(writePagesPdf(pages, dir.file("out.pdf")), "");
  const std::string pdf = readFile(dir.file("out.pdf"));
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 576 768 ]"), std::string::npos);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 576 792 ]"), std::string::npos);
  EXPECT_NE(pdf.find("/Interpolate false"), std::string::npos);
  EXPECT_EQ(pdf.find("/Interpolate true"), std::string::npos);

  EXPECT_NE(writePagesPdf(pages, dir.file("no folder/out.pdf")), "");
  EXPECT_NE(writePagesPng(pages, dir.file("no folder/out.png")), "");
}

TEST(FilePrinter, EachJobEmptiesTheSpoolFileAndRendersAPdf) {
  ScratchDir dir;
  {
    std::FILE* old = std::fopen(dir.file("LPT1.PRN").c_str(), "wb");
    std::fputs("an older job", old);
    std::fclose(old);
  }
  FilePrinter printer(dir.path());
  printer.begin();
  const Bytes stream = kSetUp + kTopLeftColumn + repeat(kCrLf, 99) + Bytes{27, '@'};
  // The two ways of sending take turns, so the spool file also shows that their bytes keep the
  // order they were sent in.
  for (size_t i = 0; i < stream.size(); ++i) {
    if (i % 2)
      EXPECT_TRUE(printer.sendTested(stream[i]));
    else
      printer.sendUntested(stream[i]);
  }
  printer.end();
  EXPECT_EQ(printer.lastError(), "");
  EXPECT_EQ(readFile(dir.file("LPT1.PRN")), std::string(stream.begin(), stream.end()));
  const std::string pdf = readFile(dir.file("LPT1.PDF"));
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_NE(pdf.find("/Count 1"), std::string::npos);

  // A job that puts nothing on paper leaves no picture of an older one.
  printer.begin();
  // The set-up alone neither prints nor moves the paper, so this job has no page and the PDF of
  // the first one must go.
  for (uint8_t b : kSetUp) EXPECT_TRUE(printer.sendTested(b));
  printer.end();
  EXPECT_EQ(readFile(dir.file("LPT1.PRN")).size(), kSetUp.size());
  EXPECT_FALSE(std::filesystem::exists(dir.file("LPT1.PDF")));
}

TEST(FilePrinter, PortThatCannotBeOpenedFailsEveryTestedSend) {
  ScratchDir dir;
  FilePrinter printer(dir.file("missing"));
  printer.begin();
  // An untested send has no result, so the failed opening can only show in the tested ones.
  printer.sendUntested(27);
  EXPECT_FALSE(printer.sendTested(27));
  EXPECT_FALSE(printer.sendTested('@'));
  printer.end();
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(FilePrinter, FullDiskFailsTheNextTestedSend) {
  ScratchDir dir;
  FilePrinter printer(dir.path());
  printer.begin();
  // Fails writes only. The hook outlives this scope, so it is taken off below before end and
  // before other tests write files; EXPECT rather than ASSERT until then makes sure that line is
  // reached.
  setFileFaultHook([](FileCall call) { return call == FileCall::Write ? ENOSPC : 0; });
  for (int i = 0; i < 10; ++i) printer.sendUntested(0);
  EXPECT_FALSE(printer.sendTested(13));
  setFileFaultHook(nullptr);
  printer.end();
}

// LPT1.PRN and LPT1.PDF are the printer's own: a link planted at their
// names is replaced by a regular file, never written through.
TEST(FilePrinter, ALinkAtTheOutputNamesIsReplacedNotFollowed) {
  ScratchDir dir;
  for (const char* name : {"LPT1.PRN", "LPT1.PDF"}) {
    test::writeFileBytes(dir.file(std::string("target-") + name), "a person's file");
    // The link's target is relative and so is looked up beside the link, in the scratch folder;
    // anything written through the link would change the text checked below.
    std::filesystem::create_symlink(std::string("target-") + name, dir.file(name));
  }
  FilePrinter printer(dir.path());
  printer.begin();
  const Bytes stream = kSetUp + kTopLeftColumn + repeat(kCrLf, 99) + Bytes{27, '@'};
  for (uint8_t b : stream) printer.sendUntested(b);
  EXPECT_TRUE(printer.end());
  for (const char* name : {"LPT1.PRN", "LPT1.PDF"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file(name)));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file(name)));
    EXPECT_EQ(readFile(dir.file(std::string("target-") + name)), "a person's file");
  }
  EXPECT_EQ(readFile(dir.file("LPT1.PRN")), std::string(stream.begin(), stream.end()));
  EXPECT_EQ(readFile(dir.file("LPT1.PDF")).rfind("%PDF", 0), 0u);
}

// The paper ends after the page limit: a stream feeder can stop there.
TEST(DotMatrix, PaperRunsOutAfterThePageLimit) {
  DotMatrixPrinter paper;
  const uint8_t spacing[] = {27, 'A', 8};
  paper.feed(spacing, sizeof spacing);
  // Stops one page short of the limit; the 99 feeds of 8 rows after it use up the last page
  // exactly, and only then is the paper out.
  for (int page = 0; page < kMaxPrinterPages - 1; ++page)
    for (int line = 0; line < 99; ++line) paper.feed('\n');
  EXPECT_FALSE(paper.paperOut());
  for (int line = 0; line < 99; ++line) paper.feed('\n');
  EXPECT_TRUE(paper.paperOut());
}

}  // namespace
}  // namespace kestra::test
