// The title a window shows for the chart, and the chart named on the command
// line, through whole runs of the program on the headless platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/window_title.h"
#include "frontends/headless/replay.h"
#include "model/editor.h"
#include "support/temp_folder.h"

namespace kestra::test {
namespace {

namespace fs = std::filesystem;

// What one run leaves behind. The title is the last one reported, as each report overwrites the
// one before. The screen exists from the start, so a test can dereference it even if the run never
// reached onFinish.
struct TitledRun {
  int status = -1;
  std::string title;
  std::unique_ptr<Screen> screen = std::make_unique<Screen>();
  std::string errors;
};

// Runs script in folder, with chart loaded at the start when given.
TitledRun run(const fs::path& folder, const std::string& script, const std::string& chart = "") {
  TitledRun r;
  ReplayOptions o;
  o.scriptText = script;
  o.scriptPath = "test script";
  o.dir = folder.string();
  // Log and shots go to a subfolder, apart from the charts and page files in the folder itself.
  o.out = (folder / "out").string();
  o.chart = chart;
  o.onTitle = [&r](const std::string& t) { r.title = t; };
  // Copies the whole screen, because the reference is only lent for the call.
  o.onFinish = [&r](const Screen& s) { *r.screen = s; };
  std::ostringstream err;
  r.status = runReplay(o, err);
  r.errors = err.str();
  return r;
}

// copy_file throws when the example is missing or the target already exists, so call this once per
// name in a fresh folder.
void copyExample(const fs::path& folder, const std::string& name) {
  fs::copy_file(fs::path(KESTRA_SOURCE_DIR) / "examples" / name, folder / name);
}

TEST(WindowTitle, NameAndUnsavedMark) {
  // Only the part after the last slash, backslash or drive colon is shown, with its letter case
  // kept and no extension added: C:\CHARTS\MINE gives MINE. Without a name the program's name
  // stands alone, and the star comes first in either case.
  const struct {
    std::string_view name;
    bool unsaved;
    std::string title;
  } cases[] = {
      {"", false, "KESTRA"},
      {"", true, "* KESTRA"},
      {"morning.kes", false, "morning.kes \u2013 KESTRA"},
      {"morning.kes", true, "* morning.kes \u2013 KESTRA"},
      {"A:MINE.KES", false, "MINE.KES \u2013 KESTRA"},
      {"C:\\CHARTS\\MINE", false, "MINE \u2013 KESTRA"},
      {"charts/order.kes", true, "* order.kes \u2013 KESTRA"},
  };
  for (const auto& c : cases) EXPECT_EQ(windowTitle(c.name, c.unsaved), c.title) << c.name;
}

// The title follows the last SAVE or LOAD that went through; NEW clears it.
TEST(WindowTitle, FollowsSaveLoadAndNew) {
  // Starts with a space so that it can be appended to the keys before it.
  const std::string save = " Alt+S Enter \"morning.kes\" Enter";
  // A star after LOAD is expected: a loaded chart counts as unsaved, and a failed LOAD also leaves
  // the star while the old name stays. Esc at SAVE changes neither name nor star.
  const struct {
    const char* what;
    std::string script;
    std::string title;
  } cases[] = {
      {"fresh chart", "Enter", "KESTRA"},
      {"a change", "Enter F1", "* KESTRA"},
      {"saved", "Enter F1" + save, "morning.kes \u2013 KESTRA"},
      {"changed after saving", "Enter F1" + save + " \"A\"", "* morning.kes \u2013 KESTRA"},
      {"saved with a drive letter", "Enter F1 Alt+S Enter \"A:MINE.KES\" Enter", "MINE.KES \u2013 KESTRA"},
      {"NEW after saving", "Enter F1" + save + " Alt+N Enter", "KESTRA"},
      {"loaded", "Enter Alt+L Enter \"search.kes\" Enter", "* search.kes \u2013 KESTRA"},
      {"failed LOAD keeps the name", "Enter F1" + save + " Alt+L Enter \"nothere.kes\" Enter Enter",
       "* morning.kes \u2013 KESTRA"},
      {"SAVE declined with Esc", "Enter F1" + save + " \"A\" Alt+S Esc", "* morning.kes \u2013 KESTRA"},
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps saved charts and page files from reaching the next one.
    // Only the "loaded" case needs search.kes.
    TempFolder folder;
    copyExample(folder.path(), "search.kes");
    const TitledRun r = run(folder.path(), c.script);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.errors;
    EXPECT_EQ(r.title, c.title) << c.what;
  }
}

// The screen outside the message and prompt rows, where LOAD and the start
// chart leave different words.
std::string gridPixels(const Screen& s) {
  // Covers the top 22 text rows, 8 pixels each, from x 264, which is 33 cells of 8 in, so text
  // column 34 onwards. Each pixel becomes one character, which lets two screens be compared as
  // strings.
  std::string out;
  for (int y = 0; y < 8 * 22; ++y)
    for (int x = 264; x < kScreenWidth; ++x) out += static_cast<char>('0' + s.pixel(x, y));
  return out;
}

// Unlike LOAD, a chart opened at the start counts as saved under its name.
TEST(StartChart, IsLoadedAsLoadWould) {
  TempFolder folder;
  copyExample(folder.path(), "morning.kes");
  const TitledRun started = run(folder.path(), "Enter", "morning.kes");
  ASSERT_EQ(started.status, 0) << started.errors;
  EXPECT_EQ(started.title, "morning.kes \u2013 KESTRA");

  // The second run has its own folder, so page files from the first cannot make the two screens
  // agree.
  TempFolder other;
  copyExample(other.path(), "morning.kes");
  const TitledRun loaded = run(other.path(), "Enter Alt+L Enter \"morning.kes\" Enter");
  ASSERT_EQ(loaded.status, 0) << loaded.errors;
  EXPECT_EQ(gridPixels(*started.screen), gridPixels(*loaded.screen));

  const TitledRun empty = run(other.path(), "Enter");
  // Without this, the comparison above would also hold if neither run had drawn the chart.
  EXPECT_NE(gridPixels(*started.screen), gridPixels(*empty.screen)) << "the chart shows on page 1";
}

TEST(StartChart, ByPathFromAnotherFolder) {
  TempFolder folder;
  TempFolder charts;
  // The chart is not copied into the run's folder, so it can only be found through the path. The
  // title still shows just the file name, and the page files belong in the run's folder.
  copyExample(charts.path(), "order.kes");
  const TitledRun r = run(folder.path(), "Enter", (charts.path() / "order.kes").string());
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.title, "order.kes \u2013 KESTRA");
  EXPECT_TRUE(fs::exists(folder.path() / "P03.$$$")) << "the chart's three pages are in the page files";
}

TEST(StartChart, NameInAnotherLetterCaseIsFoundAsLoadFindsIt) {
  TempFolder folder;
  copyExample(folder.path(), "morning.kes");
  const TitledRun r = run(folder.path(), "Enter", "MORNING.KES");
  ASSERT_EQ(r.status, 0) << r.errors;
  // The title keeps the name as it was given, not as the file is spelled on disk.
  EXPECT_EQ(r.title, "MORNING.KES \u2013 KESTRA");
  EXPECT_EQ(std::string(r.screen->textAt(kMessageRow, 1, 80)).find("DISK ERROR"), std::string::npos);
}

TEST(StartChart, MissingChartShowsLoadsError) {
  TempFolder folder;
  const TitledRun r = run(folder.path(), "Enter", "nothere.kes");
  // A missing start chart does not end the run: the status stays 0, the error appears on the
  // message row and the name is dropped.
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_NE(std::string(r.screen->textAt(kMessageRow, 1, 80)).find("DISK ERROR"), std::string::npos);
  EXPECT_EQ(r.title, "KESTRA") << "the empty chart left counts as unchanged";
}

}  // namespace
}  // namespace kestra::test
