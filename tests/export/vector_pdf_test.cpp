// The vector PDF as it is written here, checked with qpdf (structure,
// cross-reference offsets, streams) and poppler (text, title, fonts).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "export/vector_output.h"
#include "support/replay_support.h"
#include "support/temp_folder.h"

namespace kestra {
namespace {

// Builds pages in memory, has vectorPdf turn them into PDF bytes and judges those bytes by what
// outside command-line tools print. Each test passes its bytes to examine, which stores them in a
// temporary file and returns the tools' output in a Written. The tests then search that output for
// fixed pieces of text, so they depend on the tools' exact wording and spacing.
struct Written {
  std::string check, text, info, fonts;
};

Written examine(const std::string& pdf) {
  test::TempFolder dir;
  const auto file = dir.path() / "t.pdf";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before a tool opens it.
  std::ofstream(file, std::ios::binary) << pdf;
  auto run = [&](const std::string& tool) {
    // Without the final "-", pdftotext writes to a file instead of standard output. The comparison
    // needs the exact tool string used below.
    const test::ShellRun r = test::runShell(dir.path(), tool + " '" + file.string() + "'" + (tool == "pdftotext -raw" ? " -" : ""));
    return r.out + r.err;
  };
  return {run("qpdf --check"), run("pdftotext -raw"), run("pdfinfo"), run("pdffonts")};
}

VectorShape arc(int r, float aspect, float start, float end, bool whole) {
  VectorShape s;
  s.kind = VectorShape::Kind::Arc;
  s.cx = 120;
  s.cy = 40;
  s.r = r;
  s.aspect = aspect;
  s.start = start;
  s.end = end;
  s.whole = whole;
  return s;
}

TEST(VectorPdf, EveryCharacterOfTheCodePageComesBackAsText) {
  VectorPage page;
  // Eight bytes go to a tile: 1 lands in tile 0 with first number 2, 9 in tile 1 with 2 again, 255
  // in tile 31 with 8.
  for (int b = 1; b < 256; ++b) {
    VectorTile& tile = page.tiles[static_cast<size_t>((b - 1) / 8)];
    tile.texts.push_back({2 + (b - 1) % 8, 10, std::string(1, static_cast<char>(b))});
  }
  const Written w = examine(vectorPdf({page}));
  EXPECT_NE(w.check.find("No syntax or stream encoding errors found"), std::string::npos) << w.check;
  EXPECT_NE(w.fonts.find("+DejaVuSansMono"), std::string::npos) << w.fonts;
  for (const char* shown : {"A", "z", "~", "\xC3\x87", "\xE2\x95\x94", "\xCE\xB1", "\xE2\x96\x88", "\xC2\xBD"})
    EXPECT_NE(w.text.find(shown), std::string::npos) << shown;
}

TEST(VectorPdf, ShapesTitlesAndEmptyDocumentsAreSoundFiles) {
  VectorPage drawn;
  VectorShape line;
  line.points = {{10, 10}, {200, 10}, {200, 60}};
  VectorShape white = line;
  white.colour = 0;
  VectorShape tip;
  tip.kind = VectorShape::Kind::Solid;
  tip.points = {{50, 50}, {46, 44}, {54, 44}};
  VectorShape dot;
  dot.kind = VectorShape::Kind::Dot;
  dot.points = {{30, 30}};
  // Includes an arc whose start exceeds its end, a zero radius and a zero aspect.
  drawn.tiles[0].shapes = {line, white, tip, dot, arc(30, 0.5f, 0.5f, 2.5f, false), arc(30, 0.5f, 5.0f, 1.0f, false),
                           arc(20, 1.0f, 0, 0, true), arc(0, 1.0f, 0, 1, false), arc(10, 0.0f, 0, 1, false)};
  ChartWords words;
  // Parentheses and backslashes have special meaning in PDF literal strings.
  words.title = "CAF\xC3\x89 (BILL) \\ PAID";
  words.pages.resize(1);
  struct Case {
    const char* name;
    std::vector<VectorPage> pages;
    ChartWords words;
    // The closing newline keeps a count of 1 from matching 10.
    const char* pagesLine;
  };
  const Case cases[] = {
      {"shapes and a title", {drawn}, words, "Pages:           1\n"},
      {"no text at all", {drawn, drawn}, {}, "Pages:           2\n"},
      {"nothing drawn: one blank sheet", {}, {}, "Pages:           1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Written w = examine(vectorPdf(c.pages, c.words));
    EXPECT_NE(w.check.find("No syntax or stream encoding errors found"), std::string::npos) << w.check;
    EXPECT_NE(w.info.find(c.pagesLine), std::string::npos) << w.info;
    if (!c.words.title.empty()) {
      EXPECT_NE(w.info.find("Title:           CAF\xC3\x89 (BILL) \\ PAID\n"), std::string::npos) << w.info;
    }
  }
}

}  // namespace
}  // namespace kestra
