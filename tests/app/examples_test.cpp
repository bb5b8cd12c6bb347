// The example charts in examples/: each is what its script makes the program
// save, loads back into the editor with LOAD, and prints with kestra-render
// to the right number of pages, none of them blank. And the pictures of docs/:
// each comes from a script there, and each script runs.
#include <gtest/gtest.h>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "frontends/headless/screenshot.h"
#include "support/replay_support.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

// Checks that the example charts and documentation pictures kept in the source tree still match
// what the program makes of them. The Examples tests walk one table of chart names and page
// counts. They replay keystrokes or run the renderer, then compare the results with the files in
// examples/. The Docs tests read the scripts under docs/ to learn which pictures they make, and
// check pictures and links against that. The tests share only constants and small helpers, so they
// can run in any order.
struct Example {
  const char* name;
  // Compared with the chart's header line, the status line after LOAD, the number of PNG files and
  // the number of PDF pages, so a chart that gains a page needs a new value here.
  int pages;
};

// A new entry needs NAME.txt in examples/scripts, and NAME.kes and NAME.pdf in examples/.
constexpr Example kExamples[] = {
    {"morning", 1},
    {"search", 1},
    {"order", 3},
};

fs::path examplesDir() { return fs::path(KESTRA_SOURCE_DIR) / "examples"; }

std::string readFile(const fs::path& p) {
  // An unreadable file fails the test but yields an empty string, because ASSERT_ macros cannot be
  // used in a function that returns a value. Callers therefore carry on with empty text.
  const auto bytes = test::fileBytes(p);
  EXPECT_TRUE(bytes) << "cannot read " << p;
  return bytes.value_or("");
}

std::string chartFile(const Example& ex) { return std::string(ex.name) + ".kes"; }

// Lit pixels of a screenshot inside the grid area, the cursor cell at row 1,
// column 1 (solid when highlighted) left out.
long gridInk(const Bitmap& shot) {
  long n = 0;
  // The area is 360 by 192 pixels. The part left out, x 271 to 360 and y 4 to 19, is 90 by 16, or
  // 1440 pixels. A solid cursor cell would by itself pass the limit of 500 that the LOAD test
  // sets.
  for (int y = 4; y <= 195; ++y)
    for (int x = 271; x <= 630; ++x)
      if (!(x <= 360 && y <= 19)) n += shot.at(x, y);
  return n;
}

// Dots printed on a rendered page: the paper is white, the dots black.
long pageInk(const Bitmap& page) {
  long n = 0;
  for (auto p : page.pixels) n += p == 0;
  return n;
}

TEST(Examples, EachHasItsScriptChartAndPdf) {
  for (const auto& ex : kExamples) {
    SCOPED_TRACE(ex.name);
    EXPECT_TRUE(fs::exists(examplesDir() / "scripts" / (std::string(ex.name) + ".txt")));
    EXPECT_TRUE(fs::exists(examplesDir() / chartFile(ex)));
    EXPECT_TRUE(fs::exists(examplesDir() / (std::string(ex.name) + ".pdf")));
  }
}

TEST(Examples, ScriptSavesExactlyTheCommittedChart) {
  for (const auto& ex : kExamples) {
    SCOPED_TRACE(ex.name);
    const std::string script = readFile(examplesDir() / "scripts" / (std::string(ex.name) + ".txt"));
    // No files are handed to the replay, so the chart has to come from the script's keys alone.
    const auto r = test::runReplayScript(script);
    // A failed ASSERT leaves the whole test, so the examples after this one are not checked in
    // that run.
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(r.hasEvent("end script"));
    const auto saved = r.file(chartFile(ex));
    ASSERT_TRUE(saved) << "the script saved no " << chartFile(ex);
    EXPECT_EQ(*saved, readFile(examplesDir() / chartFile(ex)))
        << "examples/" << chartFile(ex) << " is stale: run scripts/docs.sh";
  }
}

TEST(Examples, HeaderGivesThePageCount) {
  for (const auto& ex : kExamples) {
    SCOPED_TRACE(ex.name);
    const std::string chart = readFile(examplesDir() / chartFile(ex));
    // The slice includes the newline, so for "order" it must be " 3 \r\n". Without any newline,
    // npos + 1 wraps to 0 and the empty slice fails the comparison.
    EXPECT_EQ(chart.substr(0, chart.find('\n') + 1), " " + std::to_string(ex.pages) + " \r\n");
  }
}

TEST(Examples, LoadShowsFirstPageOfAllAndSavesTheSameFileAgain) {
  for (const auto& ex : kExamples) {
    SCOPED_TRACE(ex.name);
    const std::string chart = readFile(examplesDir() / chartFile(ex));
    test::ReplayRun setup;
    setup.files = {{chartFile(ex), chart}};
    // The shot is taken between LOAD and SAVE, so it shows the loaded chart before the copy is
    // written.
    const auto r = test::runReplayScript("Enter Alt+L Enter \"" + chartFile(ex) +
                                             "\" Enter shot loaded "
                                             "Alt+S Enter \"copy.kes\" Enter",
                                         setup);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // No disk error on the way: only the 360 Hz tones of the two commands.
    EXPECT_FALSE(r.hasEvent("tone 800 4"));
    const auto shot = r.shot("loaded");
    ASSERT_TRUE(shot);
    // Eleven characters hold "Page 1 of " and one digit; a chart of ten or more pages would need a
    // wider slice.
    EXPECT_EQ(test::shotText(*shot, 13, 3, 11), "Page 1 of " + std::to_string(ex.pages));
    EXPECT_GT(gridInk(*shot), 500) << "the first page shows hardly anything";
    // A missing copy.kes is an empty optional, which compares unequal to the chart and fails here.
    EXPECT_EQ(r.file("copy.kes"), chart);
  }
}

TEST(Examples, RenderPrintsEveryPageAndNoMore) {
  for (const auto& ex : kExamples) {
    SCOPED_TRACE(ex.name);
    // A fresh folder for each example keeps pages of an earlier run from being counted.
    test::TempFolder tmp;
    const fs::path out = tmp.path() / (std::string(ex.name) + ".png");
    ASSERT_EQ(test::runProgram({KESTRA_RENDER_EXE, (examplesDir() / chartFile(ex)).string(), "-o", out.string()}), 0);
    std::vector<fs::path> pages;
    // A single page is written under the very name given to -o. Several pages get a number before
    // the extension: order.png becomes order-1.png to order-3.png, and order-4.png must not exist.
    if (ex.pages == 1) {
      pages.push_back(out);
    } else {
      for (int p = 1; p <= ex.pages; ++p) pages.push_back(tmp.path() / (std::string(ex.name) + "-" + std::to_string(p) + ".png"));
      EXPECT_FALSE(fs::exists(tmp.path() / (std::string(ex.name) + "-" + std::to_string(ex.pages + 1) + ".png")));
    }
    for (const auto& page : pages) {
      SCOPED_TRACE(page.filename().string());
      const auto picture = readPngBitmap(page.string());
      ASSERT_TRUE(picture) << "no page " << page;
      EXPECT_EQ(picture->width, 960);
      EXPECT_EQ(picture->height, 768);
      EXPECT_GT(pageInk(*picture), 3000) << "the page is (nearly) blank";
    }
  }
}

TEST(Examples, CommittedPdfHasOnePagePerChartPage) {
  for (const auto& ex : kExamples) {
    SCOPED_TRACE(ex.name);
    const std::string pdf = readFile(examplesDir() / (std::string(ex.name) + ".pdf"));
    ASSERT_TRUE(pdf.starts_with("%PDF-"));
    int pages = 0;
    // "/Type /Page" is also the start of "/Type /Pages", the page tree node, so the 12-character
    // comparison leaves those hits out. The count relies on the page objects standing uncompressed
    // in the file with exactly this spacing.
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
      if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    EXPECT_EQ(pages, ex.pages);
  }
}

// The README's first five minutes, key for key: LOAD an example, change a
// line, SAVE under a new name, PRINT, QUIT without a question.
TEST(Examples, ReadmeWalkthroughLoadsChangesSavesPrintsAndQuits) {
  const std::string morning = readFile(examplesDir() / "morning.kes");
  test::ReplayRun setup;
  setup.files = {{"morning.kes", morning}};
  // Eight Shift+Down and one Shift+Right take the cell cursor from the top-left cell to row 9,
  // column 2; the plain Down then goes to the cell's second line. SAVE comes before QUIT because
  // QUIT asks for confirmation while changes are unsaved.
  const auto r = test::runReplayScript(
      "Enter Alt+L Enter \"morning.kes\" Enter "
      "Shift+Down Shift+Down Shift+Down Shift+Down Shift+Down Shift+Down Shift+Down Shift+Down Shift+Right "
      "Down Shift+Del \"Porridge\" Enter shot changed "
      "Alt+S Enter \"mine.kes\" Enter Alt+P Enter Alt+Q Enter",
      setup);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(r.hasEvent("end program")) << "QUIT asked a question or did not run";
  EXPECT_FALSE(r.hasEvent("tone 800 4"));
  const auto shot = r.shot("changed");
  ASSERT_TRUE(shot);
  // The new word stands centred in 22 columns, 7 + 8 + 7, with nothing left of the old text.
  EXPECT_EQ(test::shotText(*shot, 6, 6, 22), "       Porridge       ");
  const auto mine = r.file("mine.kes");
  ASSERT_TRUE(mine);
  // Only the second line of the Breakfast cell differs.
  std::string expected = morning;
  // Both lines have the same length: nine letters have 10 spaces before and 11 after, eight
  // letters have 11 on either side.
  const std::string oldLine = "X          Breakfast           ";
  const std::string newLine = "X           Porridge           ";
  const size_t at = expected.find(oldLine);
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, oldLine.size(), newLine);
  EXPECT_EQ(*mine, expected);
  const auto pdf = r.file("LPT1.PDF");
  ASSERT_TRUE(pdf);
  EXPECT_TRUE(pdf->starts_with("%PDF-"));
}

fs::path docsDir() { return fs::path(KESTRA_SOURCE_DIR) / "docs"; }

// The names after `shot` in a script, comments left out.
std::vector<std::string> shotNames(const std::string& script) {
  std::vector<std::string> names;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream tokens(line);
    // prev starts empty on each line, so a name counts only when it follows `shot` on the same
    // line: "shot loaded Alt+S" gives "loaded".
    for (std::string token, prev; tokens >> token; prev = token)
      if (prev == "shot") names.push_back(token);
  }
  return names;
}

std::vector<fs::path> docsScripts() {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(docsDir() / "scripts"))
    if (entry.path().extension() == ".txt") scripts.push_back(entry.path());
  return scripts;
}

TEST(Docs, EveryPictureComesFromAScriptOrTheContactSheet) {
  // The contact sheet has no script in docs/scripts, so its name is entered by hand.
  std::set<std::string> made{"symbols"};
  for (const auto& script : docsScripts()) {
    for (const auto& name : shotNames(readFile(script))) made.insert(name);
    // Printed pages have no `shot` in the script; they are named after the script itself.
    made.insert(script.stem().string() + "-paper");
  }
  const std::regex paperPage("(.*-paper)-[0-9]+");
  for (const auto& entry : fs::directory_iterator(docsDir())) {
    if (entry.path().extension() != ".png") continue;
    std::string stem = entry.path().stem().string();
    std::smatch m;
    // Numbered pages of one printout count as one picture: "x-paper-2" is looked up as "x-paper".
    if (std::regex_match(stem, m, paperPage)) stem = m[1];
    EXPECT_TRUE(made.count(stem)) << "docs/" << entry.path().filename().string()
                                  << " is made by no script in docs/scripts/";
  }
}

TEST(Docs, EveryLinkedFileAndPictureExists) {
  // Links to files of the repository: no scheme, no anchor.
  const std::regex link(R"(\]\(([^)#:]+)\))");
  const std::vector<fs::path> pages{fs::path(KESTRA_SOURCE_DIR) / "README.md", docsDir() / "guide.md",
                                    docsDir() / "chart-format.md"};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.filename().string());
    // The regex iterator and its matches point into this string, so it has to stay alive and
    // unchanged through the loop.
    const std::string text = readFile(page);
    int pictures = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
      const std::string target = (*it)[1].str();
      // Links are relative to the folder of the page that holds them, so the guide's start from
      // docs/ and the README's from the root.
      EXPECT_TRUE(fs::exists(page.parent_path() / target)) << target;
      if (target.ends_with(".png")) ++pictures;
    }
    // Also catches a link pattern that no longer matches anything, which would let the loop pass
    // without checking a file.
    EXPECT_GT(pictures, 0);
  }
}

TEST(Docs, EveryScriptRunsWithTheExamplesAndTakesItsShots) {
  test::ReplayRun setup;
  // Every script gets all the example charts, so it can LOAD whichever it needs.
  for (const auto& ex : kExamples) setup.files.emplace_back(chartFile(ex), readFile(examplesDir() / chartFile(ex)));
  for (const auto& script : docsScripts()) {
    SCOPED_TRACE(script.filename().string());
    const std::string text = readFile(script);
    const auto r = test::runReplayScript(text, setup);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // A script can end with exit code 0 and still lack a picture, so each name it mentions is
    // looked up.
    for (const auto& name : shotNames(text)) EXPECT_TRUE(r.shot(name)) << "no shot " << name;
  }
}

}  // namespace
}  // namespace kestra
