// The pictures of docs/ are what their scripts draw now: each script of
// docs/scripts/ runs with the example charts beside it, as scripts/docs.sh
// runs it, and its shots and printed pages go through kestra-docs-picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "golden/golden.h"
#include "support/replay_support.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = KESTRA_SOURCE_DIR;
constexpr const char* kHint = "when the new picture is right: run scripts/docs.sh";

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ext) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

class DocsPictures : public ::testing::Test {
 protected:
  TempFolder work;
  std::set<std::string> checked;  // names in docs/

  // raw drawn as the documentation shows it, against docs/NAME.
  void check(const fs::path& raw, const std::string& name) {
    SCOPED_TRACE(name);
    checked.insert(name);
    const fs::path made = work.path() / name;
    ASSERT_EQ(runProgram({KESTRA_DOCS_PICTURE_EXE, raw.string(), made.string()}), 0) << raw;
    const auto picture = readPngPicture(made);
    ASSERT_TRUE(picture) << made;
    EXPECT_TRUE(samePicture(*picture, kSource / "docs" / name, "docs-" + fs::path(name).stem().string(), kHint));
  }
};

TEST_F(DocsPictures, EqualWhatTheirScriptsDrawNow) {
  ReplayRun setup;
  for (const auto& chart : filesIn(kSource / "examples", ".kes"))
    setup.files.emplace_back(chart.filename().string(), fileBytes(chart).value_or(""));
  for (const auto& script : filesIn(kSource / "docs" / "scripts", ".txt")) {
    SCOPED_TRACE(script.filename().string());
    const std::string name = script.stem().string();
    const auto r = runReplayScript(fileBytes(script).value_or(""), setup);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    for (const auto& shot : filesIn(r.out, ".png")) check(shot, shot.filename().string());
    // A PRINT: its pages become NAME-paper.png, or NAME-paper-1.png, ... for several.
    const fs::path stream = r.dir / "LPT1.PRN";
    if (!fs::exists(stream) || fs::file_size(stream) == 0) continue;
    const fs::path pages = work.path() / ("paper-" + name);
    fs::create_directories(pages);
    ASSERT_EQ(runProgram({KESTRA_RENDER_EXE, "--printer-stream", stream.string(), "-o", (pages / "paper.png").string()}), 0);
    for (const auto& page : filesIn(pages, ".png"))
      check(page, name + "-" + page.filename().string());
  }

  // The contact sheet, and nothing in docs/ that no script makes any more.
  const fs::path sheet = work.path() / "symbols.png";
  ASSERT_EQ(runProgram({KESTRA_CONTACT_SHEET_EXE, sheet.string()}), 0);
  checked.insert("symbols.png");
  const auto picture = readPngPicture(sheet);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(samePicture(*picture, kSource / "docs" / "symbols.png", "docs-symbols", kHint));
  for (const auto& png : filesIn(kSource / "docs", ".png"))
    EXPECT_TRUE(checked.count(png.filename().string())) << "docs/" << png.filename().string() << " is drawn by no script now";
}

}  // namespace
}  // namespace kestra::test
