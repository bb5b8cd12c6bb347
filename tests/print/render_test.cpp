/*
 * Runs the kestra-render program through a shell and holds its exit status, messages and output
 * files against what the editor itself prints. For the comparison a PrintRig prints into its
 * recorder, paperOf turns those bytes into pages, and pngBits reads the rendered PNG into the same
 * bit layout. Other tests cover refused input, the help and version texts, and files left behind.
 * Each test works in a ScratchDir of its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "chart/page_record.h"
#include "model/model.h"
#include "platform/files.h"
#include "print/print_command.h"
#include "print_rig.h"
#include "store/page_store.h"
#include "support/replay_support.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

using RenderRun = ShellRun;

std::string readFile(const std::string& path) { return test::fileBytes(path).value_or(""); }

// The args go to the shell as they stand, so callers quote the paths in them themselves.
RenderRun render(const ScratchDir& dir, const std::string& args) {
  return runShell(dir.path(), std::string("'") + KESTRA_RENDER_EXE + "' " + args);
}

// Dots of a PNG page: true where the pixel is dark.
std::vector<uint8_t> pngBits(const std::string& path, int& height) {
  std::vector<uint8_t> bits;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  // Stays 0, with no bits, when the file cannot be read or is not 960 pixels wide, so a comparison
  // with a printed page fails.
  height = 0;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) == 960) {
    height = cairo_image_surface_get_height(s);
    // A row is 960 / 8 = 120 bytes with the leftmost dot in bit 7, as in PrintedPage: x = 17 falls
    // in byte 2, mask 0x40.
    bits.assign(static_cast<size_t>(120 * height), 0);
    const int stride = cairo_image_surface_get_stride(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 960; ++x)
        if ((reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF) < 0x808080)
          bits[static_cast<size_t>(120 * y + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
  }
  cairo_surface_destroy(s);
  return bits;
}

// A chart of three filled pages: saved as a chart file and kept in page
// files, so that the editor can print it as after a LOAD.
void makeSavedChart(PrintRig& rig, const ScratchDir& dir, const std::string& chart) {
  pageFilesIn(rig.e, dir);
  TextOut out;
  out.create(chart);
  out.write(" 3 \r\n");
  for (int p = 1; p <= 3; ++p) {
    fillPage(rig.e, 10 + p);
    // fillPage sets every cell; emptying (p, p) gives each page a blank cell at a different place.
    rig.e.page.cellSymbol[p][p] = kEmptySymbol;
    out.write(pageRecord(documentPage(rig.e.page)));
    ASSERT_TRUE(storePage(rig.e, rig.e.pageFileName[p]));
  }
  out.close();
  // No LOAD has run, so the state it would leave is set by hand; e.page still holds page 3 until
  // page 1 is fetched.
  rig.e.st.pageCount = 3;
  rig.e.st.currentPage = 1;
  ASSERT_TRUE(fetchPage(rig.e, 1));
}

TEST(KestraRender, ChartPagesAreThePagesPrintPrints) {
  ScratchDir dir;
  PrintRig rig;
  const std::string chart = dir.file("flow.kst");
  makeSavedChart(rig, dir, chart);
  printPages(rig.e, 1, 3);
  const auto printed = paperOf(rig.recorder.bytes);
  ASSERT_EQ(printed.size(), 3u);

  // Several pages to one PNG name give numbered files, all-1.png to all-3.png, while the single
  // page further down keeps the plain name two.png.
  const RenderRun all = render(dir, "'" + chart + "' -o '" + dir.file("all.png") + "'");
  ASSERT_EQ(all.status, 0) << all.err;
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    int height = 0;
    const auto bits = pngBits(dir.file("all-" + std::to_string(p) + ".png"), height);
    EXPECT_EQ(height, 768);
    EXPECT_TRUE(bits == printed[static_cast<size_t>(p - 1)].bits) << "rendered page differs from the printed one";
  }

  const RenderRun one = render(dir, "'" + chart + "' --pages 2-2 -o '" + dir.file("two.png") + "'");
  ASSERT_EQ(one.status, 0) << one.err;
  int height = 0;
  EXPECT_TRUE(pngBits(dir.file("two.png"), height) == printed[1].bits);

  // The PDF is checked for its form only: 960 dots at 120 an inch are 8 inches or 576 points, and
  // 768 rows at 72 an inch are 768 points.
  const RenderRun pdf = render(dir, "'" + chart + "' --pages 2-3 -o '" + dir.file("out.pdf") + "'");
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  const std::string doc = readFile(dir.file("out.pdf"));
  EXPECT_EQ(doc.rfind("%PDF", 0), 0u);
  EXPECT_NE(doc.find("/Count 2"), std::string::npos);
  EXPECT_NE(doc.find("/MediaBox [ 0 0 576 768 ]"), std::string::npos);
}

TEST(KestraRender, PrinterStreamGivesThePrintedPages) {
  ScratchDir dir;
  PrintRig rig;
  fillPage(rig.e, 21);
  printPages(rig.e, 1, 1);
  const auto printed = paperOf(rig.recorder.bytes);
  {
    std::FILE* f = std::fopen(dir.file("LPT1.PRN").c_str(), "wb");
    std::fwrite(rig.recorder.bytes.data(), 1, rig.recorder.bytes.size(), f);
    std::fclose(f);
  }
  const RenderRun r = render(dir, "--printer-stream '" + dir.file("LPT1.PRN") + "' -o '" + dir.file("page.png") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "") << "our own stream needs no warning";
  int height = 0;
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(pngBits(dir.file("page.png"), height) == printed[0].bits);
}

TEST(KestraRender, BadInputIsReportedNotCrashedOn) {
  ScratchDir dir;
  // Gives back the quoted path, ready for the arguments; the temporary stream closes at the end of
  // its statement, so the file is complete by then.
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name), std::ios::binary) << text;
    return "'" + dir.file(name) + "'";
  };
  std::string onePage = " 1 \r\n";
  for (int i = 0; i < 48; ++i) onePage += " 30 \r\n";
  const std::string out = " -o '" + dir.file("out.png") + "'";
  ASSERT_EQ(::mkfifo(dir.file("pipe.prn").c_str(), 0600), 0);  // nobody writes it: reading would wait for good
  // Status 1 stands for input that cannot be rendered, 2 for a command line that is not accepted.
  // The files are written while the table is built, so two cases sharing a name would both get the
  // later text. In the empty.prn string the break before A keeps it from being read as one more
  // hex digit of the escape.
  const struct {
    const char* name;
    std::string args;
    int status;
  } cases[] = {
      {"missing chart", "'" + dir.file("nothing.kst") + "'" + out, 1},
      {"not a chart", write("text.kst", "hello world\r\n") + out, 1},
      {"page count 0", write("zero.kst", " 0 \r\n") + out, 1},
      {"junk after the page count", write("junk.kst", " 1 junk\r\n" + onePage.substr(5)) + out, 1},
      {"megabytes of spaces before it", write("spaces.kst", std::string(3000000, ' ') + onePage) + out, 1},
      {"fewer pages than the header says", write("short.kst", " 2 \r\n" + onePage.substr(5)) + out, 1},
      {"a code outside 1..30", write("code.kst", " 1 \r\n 31 \r\n" + onePage.substr(11)) + out, 1},
      {"page beyond the chart", write("one.kst", onePage) + " --pages 2-2" + out, 1},
      {"range backwards", write("one2.kst", onePage) + " --pages 3-2" + out, 2},
      {"output not pdf or png", write("one3.kst", onePage) + " -o '" + dir.file("out.jpg") + "'", 2},
      {"no output", write("one4.kst", onePage), 2},
      {"missing printer stream", "--printer-stream '" + dir.file("none.prn") + "'" + out, 1},
      {"stream that prints nothing", "--printer-stream " + write("empty.prn", "\x1b@\x1b" "A\x08\x1b@") + out, 1},
      {"endless device as a stream", "--printer-stream /dev/zero" + out, 1},
      {"pipe as a stream", "--printer-stream '" + dir.file("pipe.prn") + "'" + out, 1},
      {"unknown option", "--frobnicate" + out, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RenderRun r = render(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.rfind("kestra-render: ", 0), 0u) << r.err;
    // The cases share out.png, so a file left by one would fail the following ones too.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.png")));
  }
  // The plain page with the same output succeeds, so the refusals above come from what each case
  // changed.
  const RenderRun ok = render(dir, write("good.kst", onePage) + out);
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_TRUE(std::filesystem::exists(dir.file("out.png")));
}

TEST(KestraRender, AnswersHelpAndVersion) {
  ScratchDir dir;
  const RenderRun help = render(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--printer-stream"), std::string::npos);
  const RenderRun version = render(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "kestra-render " KESTRA_VERSION "\n");
}

TEST(KestraRender, LeavesNoPageFilesBehind) {
  ScratchDir dir;
  std::string chart = " 2 \r\n";
  // Two pages of 48 codes each.
  for (int i = 0; i < 96; ++i) chart += " 30 \r\n";
  std::ofstream(dir.file("c.kst"), std::ios::binary) << chart;
  const std::string tmp = dir.file("tmp");
  std::filesystem::create_directory(tmp);
  const RenderRun r = render(dir, "'" + dir.file("c.kst") + "' -o '" + dir.file("c.pdf") + "'");
  // The scratch folder of the renderer lives under TMPDIR; run it there to look.
  const std::string command = std::string("cd '") + dir.path() + "' && TMPDIR='" + tmp + "' '" + KESTRA_RENDER_EXE +
                              "' c.kst -o c.png >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".$$$"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace kestra::test
