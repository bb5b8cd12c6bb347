// The cairo-free PDF of printed pages: poppler must read it back dot for dot.
#include "printer/image_pdf.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "print/print_rig.h"
#include "printer/file_printer.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

// A page of random dots with long blank stretches, runs of ink and a lone
// byte between equal ones: every shape the run-length coder has to handle.
PrintedPage patternedPage(int height, unsigned seed) {
  PrintedPage page;
  page.height = height;
  page.bits.assign(static_cast<size_t>(kPrinterRowBytes * height), 0);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &page.bits[static_cast<size_t>(y * kPrinterRowBytes)];
    switch (y % 4) {
      case 0: break;  // blank
      case 1:
        for (int b = 0; b < kPrinterRowBytes; ++b) row[b] = static_cast<uint8_t>(random());
        break;
      case 2:
        for (int b = 10; b < 60; ++b) row[b] = 0xFF;
        row[35] = 0x81;
        break;
      default:
        for (int b = 0; b < kPrinterRowBytes; b += 2) row[b] = static_cast<uint8_t>(random() | 1);
        break;
    }
  }
  return page;
}

std::string command(const std::string& line) {
  std::string out;
  if (std::FILE* p = popen(line.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

bool havePoppler() { return std::system("pdfinfo -v >/dev/null 2>&1 && pdfimages -v >/dev/null 2>&1") == 0; }

TEST(ImagePdf, PopplerReadsTheDotsBackExactly) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdfimages) is not installed";
  ScratchDir dir;
  const std::vector<PrintedPage> pages = {patternedPage(768, 1), patternedPage(792, 2)};
  ASSERT_EQ(writePagesImagePdf(pages, dir.file("out.pdf")), "");

  const std::string info = command("pdfinfo '" + dir.file("out.pdf") + "' 2>&1");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("576 x 768 pts"), std::string::npos) << info;
  EXPECT_EQ(info.find("Syntax"), std::string::npos) << info;

  // Each page holds one picture of its dots, placed at 120 x 72 dots per inch.
  const std::string list = command("pdfimages -list '" + dir.file("out.pdf") + "' 2>&1");
  EXPECT_NE(list.find("960   768  gray    1   1  image  no"), std::string::npos) << list;
  EXPECT_NE(list.find("960   792  gray    1   1  image  no"), std::string::npos) << list;
  EXPECT_NE(list.find("120    72"), std::string::npos) << list;
  command("pdfimages '" + dir.file("out.pdf") + "' '" + dir.file("dots") + "' 2>&1");
  for (size_t n = 0; n < pages.size(); ++n) {
    const PrintedPage& page = pages[n];
    const std::string picture = fileBytes(dir.file("dots-00" + std::to_string(n) + ".pbm")).value_or("");
    const std::string header = "P4\n960 " + std::to_string(page.height) + "\n";
    ASSERT_EQ(picture.substr(0, header.size()), header) << "page " << n + 1;
    EXPECT_TRUE(picture.compare(header.size(), std::string::npos,
                                std::string(page.bits.begin(), page.bits.end())) == 0)
        << "page " << n + 1 << " differs";
  }
}

TEST(ImagePdf, SamePagesGiveTheSameBytes) {
  const std::vector<PrintedPage> pages = {patternedPage(768, 7)};
  const std::string pdf = imagePdfOf(pages);
  EXPECT_EQ(pdf, imagePdfOf(pages));
  EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
  EXPECT_NE(pdf.find("/Interpolate false"), std::string::npos);
  // A blank page takes a few kB, not 92 kB of zeros.
  PrintedPage blank;
  blank.bits.assign(static_cast<size_t>(kPrinterRowBytes * kPictureRows), 0);
  EXPECT_LT(imagePdfOf({blank}).size(), 3000u);
}

TEST(ImagePdf, FailuresNameTheFileAndLeaveNothing) {
  ScratchDir dir;
  const std::vector<PrintedPage> pages = {patternedPage(768, 3)};
  EXPECT_NE(writePagesImagePdf(pages, dir.file("no folder/out.pdf")).find("no folder/out.pdf: "), std::string::npos);
  EXPECT_NE(writePagesImagePdf({}, dir.file("empty.pdf")), "");
  EXPECT_EQ(dir.fileCount(), 0u);
  if (std::FILE* full = std::fopen("/dev/full", "wb")) {
    std::fclose(full);
    EXPECT_EQ(writePagesImagePdf(pages, "/dev/full"), "/dev/full: No space left on device");
  }
}

// Every file call of the write failed in turn: the older PDF stays byte for
// byte, the failure names the file, and no temporary file is left beside it.
// The last two calls (the folder opened and synced) come after the new file
// took the old one's place: a failure there is told, the new file in place.
TEST(ImagePdf, AFailedWriteKeepsTheOlderFile) {
  ScratchDir dir;
  const std::string path = dir.file("LPT1.PDF");
  const std::vector<PrintedPage> pages = {patternedPage(768, 4)};
  int calls = 0;
  std::string written;
  {
    writeFileBytes(path, "an older printout");
    FileFaultAt count(0, 0);
    ASSERT_EQ(writePagesImagePdf(pages, path), "");
    calls = count.calls();
    written = fileBytes(path).value_or("");
  }
  ASSERT_GT(calls, 0);
  for (int errnum : {ENOSPC, EIO}) {
    for (int n = 1; n <= calls; ++n) {
      writeFileBytes(path, "an older printout");
      FileFaultAt fault(n, errnum);
      const std::string said = writePagesImagePdf(pages, path);
      ASSERT_TRUE(fault.fired());
      EXPECT_EQ(said, path + ": " + std::strerror(errnum)) << fault.failedCall() << " " << n;
      EXPECT_EQ(fileBytes(path).value_or(""), n > calls - 2 ? written : "an older printout")
          << fault.failedCall() << " " << n;
      EXPECT_EQ(dir.fileCount(), 1u) << fault.failedCall() << " " << n;
    }
  }
}

TEST(ImagePdf, FilePrinterCanWriteItsPdfWithoutCairo) {
  ScratchDir dir;
  FilePrinter printer(dir.path(), writePagesImagePdf);
  printer.begin();
  // One column of 8 dots (ESC L 1 0), then a line feed.
  for (uint8_t b : std::vector<uint8_t>{27, '@', 27, 'L', 1, 0, 0xFF, 13, 10}) ASSERT_TRUE(printer.sendTested(b));
  printer.end();
  EXPECT_EQ(printer.lastError(), "");
  const std::string pdf = fileBytes(dir.file("LPT1.PDF")).value_or("");
  EXPECT_EQ(pdf.find("/Producer (KESTRA)"), pdf.find("/Producer"));
  EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
}

}  // namespace
}  // namespace kestra::test
