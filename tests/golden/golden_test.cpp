// The comparison itself: a difference leaves the two files it names, and a
// match clears what an earlier failure left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "golden/golden.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

namespace fs = std::filesystem;

// Runs samePicture against one expected file three times: a changed pixel, another size, then a
// match. The order matters, because the last call is checked for removing what the failing ones
// wrote.
TEST(PictureComparison, DifferenceWritesActualAndDiffAndNamesThem) {
  TempFolder dir;
  const fs::path expectedFile = dir.path() / "expected.png";
  // 4 x 3 pixels, all black; the 12 is width times height.
  RgbPicture expected{4, 3, std::vector<uint32_t>(12, 0x000000u)};
  ASSERT_TRUE(writePngPicture(expected, expectedFile));
  const std::string name = "comparison-selftest";
  const fs::path actualFile = goldenOutputDir() / (name + "_actual.png");
  const fs::path diffFile = goldenOutputDir() / (name + "_diff.png");

  RgbPicture actual = expected;
  actual.pixels[1 * 4 + 2] = 0xFFFFFFu;  // one pixel lit at (2, 1)
  const auto failed = samePicture(actual, expectedFile, name, "hint");
  ASSERT_FALSE(failed);
  // The message is what a person sees in the test log, so the count, the position and both paths
  // are checked in it.
  const std::string message = failed.message();
  EXPECT_NE(message.find("1 pixels differ, the first at (2, 1)"), std::string::npos) << message;
  EXPECT_NE(message.find(actualFile.string()), std::string::npos) << message;
  EXPECT_NE(message.find(diffFile.string()), std::string::npos) << message;
  const auto written = readPngPicture(actualFile);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->pixels, actual.pixels);
  const auto diff = readPngPicture(diffFile);
  ASSERT_TRUE(diff);
  // White against black is brighter, hence pure green. The unchanged black at (0, 0) comes out as
  // the dimmed grey 0x181818.
  EXPECT_EQ(diff->at(2, 1), 0x00FF00u);  // brighter now
  EXPECT_NE(diff->at(0, 0), diff->at(2, 1));

  // A picture of another size fails too.
  EXPECT_FALSE(samePicture(RgbPicture{3, 3, std::vector<uint32_t>(9, 0)}, expectedFile, name, "hint"));

  // The equal picture must pass and delete both files, which also leaves the output folder clear
  // of this test's files.
  EXPECT_TRUE(samePicture(expected, expectedFile, name, "hint"));
  EXPECT_FALSE(fs::exists(actualFile));
  EXPECT_FALSE(fs::exists(diffFile));
}

// A missing expected file must fail rather than pass as new, and the actual picture must still be
// written.
TEST(PictureComparison, MissingExpectedFileFails) {
  TempFolder dir;
  const auto r = samePicture(RgbPicture{1, 1, {0}}, dir.path() / "none.png", "comparison-missing", "hint");
  EXPECT_FALSE(r);
  EXPECT_TRUE(fs::exists(goldenOutputDir() / "comparison-missing_actual.png"));
  // No matching comparison follows under this name to clear the file, so the test removes it
  // itself.
  fs::remove(goldenOutputDir() / "comparison-missing_actual.png");
}

}  // namespace
}  // namespace kestra::test
