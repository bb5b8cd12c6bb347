// The two screens every session starts with, and the first printed page of
// each example chart as the emulated printer puts it on paper.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "frontends/headless/chart_render.h"
#include "frontends/headless/replay.h"
#include "golden/golden.h"
#include "printer/dot_matrix.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

// The whole screen when the keys of script have run out.
Bitmap screenAfter(const std::string& script) {
  TempFolder dir;
  ReplayOptions o;
  o.scriptPath = "inline";
  o.scriptText = script;
  o.dir = dir.path().string();
  Bitmap shot;
  o.onFinish = [&shot](const Screen& s) { shot = Bitmap::of(s); };
  std::ostringstream err;
  EXPECT_EQ(runReplay(o, err), 0) << err.str();
  return shot;
}

TEST(GoldenScreens, Title) { EXPECT_TRUE(matchesGolden(screenAfter(""), "screen-title")); }

TEST(GoldenScreens, FreshWorkspace) { EXPECT_TRUE(matchesGolden(screenAfter("Enter\n"), "screen-workspace")); }

// Page 1 of a chart file, paper white and dots black.
Bitmap firstPrintedPage(const std::string& chart) {
  const std::vector<uint8_t> stream = printChartFile(chart, 1, 1);
  DotMatrixPrinter paper;
  paper.feed(stream.data(), stream.size());
  paper.finish();
  EXPECT_EQ(paper.warnings(), std::vector<std::string>{});
  const auto pages = paper.pages();
  if (pages.empty()) {
    ADD_FAILURE() << chart << ": nothing was printed";
    return {};
  }
  const PrintedPage& page = pages.front();
  Bitmap b{page.width, page.height, {}};
  b.pixels.reserve(static_cast<size_t>(page.width) * static_cast<size_t>(page.height));
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) b.pixels.push_back(page.dot(x, y) ? 0 : 1);
  return b;
}

TEST(GoldenPrintedPages, FirstPageOfEachExample) {
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KESTRA_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".kes") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++examples;
    EXPECT_TRUE(matchesGolden(firstPrintedPage(entry.path().string()), "page-" + entry.path().stem().string()));
  }
  EXPECT_GT(examples, 0);
}

}  // namespace
}  // namespace kestra::test
