// Pictures compared pixel for pixel with committed PNGs. A picture that
// differs is written as NAME_actual.png, with NAME_diff.png showing where,
// into the build's golden-output folder, and the failure names both.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontends/headless/screenshot.h"

namespace kestra::test {

// Same-coloured pixels dimmed, differing ones green where the actual picture
// is brighter and red where it is darker; magenta where only one picture
// reaches.
RgbPicture diffPicture(const RgbPicture& expected, const RgbPicture& actual);

// Where NAME_actual.png and NAME_diff.png go.
std::filesystem::path goldenOutputDir();

// actual against the picture in expectedFile; hint says how to bring the
// file up to date when the new picture is right.
::testing::AssertionResult samePicture(const RgbPicture& actual, const std::filesystem::path& expectedFile,
                                       const std::string& name, const std::string& hint);

// actual against tests/data/golden/NAME.png. With KESTRA_UPDATE_GOLDENS=1 in
// the environment the golden is rewritten instead.
::testing::AssertionResult matchesGolden(const Bitmap& actual, const std::string& name);

// The part of a screen from (x, y), w x h pixels.
Bitmap crop(const Screen& s, int x, int y, int w, int h);

}  // namespace kestra::test
