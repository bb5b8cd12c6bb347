// The browser page's icons (web/icons/, named by its manifest) are the
// program's own icon, as kestra-icon draws it at their sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "golden/golden.h"
#include "support/replay_support.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

TEST(WebIcons, AreTheProgramsIconAtTheirSizes) {
  TempFolder work;
  for (const int size : {192, 512}) {
    const std::string name = "kestra-" + std::to_string(size) + ".png";
    SCOPED_TRACE(name);
    const std::filesystem::path made = work.path() / name;
    ASSERT_EQ(runProgram({KESTRA_ICON_EXE, made.string(), std::to_string(size)}), 0);
    const auto picture = readPngPicture(made.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, size);
    EXPECT_TRUE(samePicture(*picture, std::filesystem::path(KESTRA_SOURCE_DIR) / "web" / "icons" / name,
                            "web-icon-" + std::to_string(size),
                            "when the new icon is right: kestra-icon web/icons/" + name + " " + std::to_string(size)));
  }
}

}  // namespace
}  // namespace kestra::test
