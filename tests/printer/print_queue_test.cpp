// PRINT through a CUPS queue of a private scheduler, end to end through
// kestra-replay: what reaches the queue, its title, the failures, and Esc.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "support/private_cups.h"
#include "support/replay_support.h"

namespace kestra::test {
namespace {

namespace fs = std::filesystem;

// A title of this run's own: cups-pdf names its files after it, in a folder
// that every scheduler shares.
std::string uniqueChart(const char* stem) { return std::string(stem) + std::to_string(getpid()) + ".KES"; }

// Past the title screen, one cell on page 1 and one on an appended page 2,
// saved under name (the job's title).
std::string twoPageChart(const std::string& name) {
  return "Enter F1 \"one\" Alt+A Enter F2 \"two\" Alt+S Enter \"" + name + "\" Enter\n";
}
const std::string kPrintAll = "Alt+P Enter Enter Enter\n";

ReplayRun args(std::vector<std::string> options) {
  ReplayRun run;
  run.args = std::move(options);
  return run;
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class PrintQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    // No lpoptions of the person running the tests.
    const char* home = std::getenv("HOME");
    if (home) savedHome_ = home;
    setenv("HOME", home_.path().c_str(), 1);
    if (!cups_.unavailable().empty()) GTEST_SKIP() << cups_.unavailable();
  }
  void TearDown() override {
    if (!savedHome_.empty()) setenv("HOME", savedHome_.c_str(), 1);
  }
  TempFolder home_;
  std::string savedHome_;
  PrivateCups cups_;
};

TEST_F(PrintQueue, RawQueueGetsTheBytesOfLpt1PrnTitledWithTheChart) {
  const std::string name = uniqueChart("RAW");
  const ReplayResult r = runReplayScript(twoPageChart(name) + kPrintAll, args({"--printer", "raw", "--raw"}));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_NE(r.errors.find("Printed 2 pages on raw (raw)"), std::string::npos) << r.errors;
  EXPECT_FALSE(r.hasEvent("tone 800 4"));
  ASSERT_TRUE(cups_.settle("raw"));
  const auto jobs = cups_.jobs("raw");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, name);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
  const auto prn = r.file("LPT1.PRN");
  ASSERT_TRUE(prn && prn->size() > 1000);
  EXPECT_EQ(fileBytes(cups_.rawOutput()), prn);
  EXPECT_TRUE(r.file("LPT1.PDF"));  // the record of the print, as always
}

TEST_F(PrintQueue, PdfQueuePrintsThePagesOfLpt1Pdf) {
  if (!cups_.pdfQueueWorks()) GTEST_SKIP() << "cups-pdf writes PDFs only when the scheduler runs as root";
  const std::string name = uniqueChart("PDF");
  const ReplayResult r = runReplayScript(twoPageChart(name) + kPrintAll, args({"--printer", "pdf"}));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_NE(r.errors.find("Printed 2 pages on pdf"), std::string::npos) << r.errors;
  ASSERT_TRUE(cups_.settle("pdf", 20));
  const auto jobs = cups_.jobs("pdf");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, name);
  ASSERT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
  const fs::path printed = cups_.pdfOutput(name, jobs[0].id);
  ASSERT_FALSE(printed.empty()) << "no PDF from cups-pdf";
  const fs::path copy = r.dir / "printed.pdf";
  fs::copy_file(printed, copy);
  fs::remove(printed);

  // The same page sizes, and each page the same dot picture.
  const ShellRun sizes = runShell(r.dir, "pdfinfo -f 1 -l 9 '" + (r.dir / "LPT1.PDF").string() + "' | grep '^Page.*size'");
  const ShellRun printedSizes = runShell(r.dir, "pdfinfo -f 1 -l 9 '" + copy.string() + "' | grep '^Page.*size'");
  EXPECT_EQ(countOf(sizes.out, "576 x 768 pts"), 2) << sizes.out;
  EXPECT_EQ(printedSizes.out, sizes.out);
  const fs::path a = r.dir / "a", b = r.dir / "b";
  fs::create_directories(a);
  fs::create_directories(b);
  ASSERT_EQ(runShell(r.dir, "pdfimages -png '" + (r.dir / "LPT1.PDF").string() + "' '" + (a / "p").string() + "'").status, 0);
  ASSERT_EQ(runShell(r.dir, "pdfimages -png '" + copy.string() + "' '" + (b / "p").string() + "'").status, 0);
  for (const char* page : {"p-000.png", "p-001.png"}) {
    const auto expected = readPngBitmap((a / page).string());
    const auto got = readPngBitmap((b / page).string());
    ASSERT_TRUE(expected && got) << page;
    EXPECT_EQ(expected->width, 960);
    EXPECT_EQ(expected->height, 768);
    EXPECT_EQ(differingPixels(*expected, *got), 0) << page;
  }
}

// Each failure: PRINTER NOT READY with its key, the reason once on the
// terminal, nothing on the queue, and the editor goes on (SAVE works).
TEST_F(PrintQueue, FailuresArePrinterNotReadyAndTheEditorGoesOn) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::function<void(PrivateCups&)> before;
    const char* reason;
    // Refused before the first page: the last good LPT1.PDF stays. A job the
    // queue refuses at the end has its pages in LPT1.PDF, to print again.
    bool beforeThePages = true;
  };
  const std::vector<Case> cases = {
      {"stopped queue", {"--printer", "raw", "--raw"}, [](PrivateCups& c) { c.admin({"cupsdisable", "raw"}); },
       "Could not print on raw: the queue is stopped"},
      {"rejecting queue", {"--printer", "raw", "--raw"}, [](PrivateCups& c) { c.admin({"cupsreject", "raw"}); },
       "Could not print on raw: the queue does not accept jobs"},
      {"missing queue", {"--printer", "nowhere"}, [](PrivateCups&) {}, "Could not print on nowhere: no such queue"},
      {"wrong format", {"--printer", "raw"}, [](PrivateCups&) {}, "Could not print on raw: Unsupported document-format", false},
      {"job stopped by a failing filter", {"--printer", "broken", "--raw"}, [](PrivateCups&) {},
       "Could not print on broken: the job was stopped: Filter failed", false},
      {"no default", {"--printer", "default"}, [](PrivateCups&) {},
       "Could not print on the default printer: no default printer is set up"},
      {"stopped scheduler", {"--printer", "raw", "--raw"}, [](PrivateCups& c) { c.stop(); },
       "Could not print on raw: no answer from the CUPS server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrivateCups cups;
    ASSERT_EQ(cups.unavailable(), "");
    c.before(cups);
    ReplayRun run = args(c.args);
    run.files = {{"LPT1.PDF", "the last good print"}};
    const ReplayResult r = runReplayScript(
        "Enter F1 \"one\"\n" + kPrintAll.substr(0, 11) + " Space Alt+S Enter \"AFTER.KES\" Enter\n", run);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(r.hasEvent("tone 800 4"));
    EXPECT_EQ(countOf(r.errors, c.reason), 1) << r.errors;
    EXPECT_EQ(countOf(r.errors, "kestra-replay: "), 1) << r.errors;
    EXPECT_TRUE(r.file("AFTER.KES")) << "the editor did not go on";
    if (c.beforeThePages)
      EXPECT_EQ(r.file("LPT1.PDF"), "the last good print");
    else
      EXPECT_TRUE(r.file("LPT1.PDF").value_or("").starts_with("%PDF"));
    for (const char* queue : {"raw", "broken"})
      for (const auto& job : cups.jobs(queue)) EXPECT_NE(job.state, IPP_JSTATE_COMPLETED);
  }
}

TEST_F(PrintQueue, EscCancelsTheJobOnTheQueue) {
  const ReplayResult r =
      runReplayScript(twoPageChart(uniqueChart("ESC")) + kPrintAll + "after 3 Esc\n", args({"--printer", "raw", "--raw"}));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_NE(r.errors.find("Printing stopped: nothing was sent to raw"), std::string::npos) << r.errors;
  ASSERT_TRUE(cups_.settle("raw"));
  const auto jobs = cups_.jobs("raw");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_CANCELED);
  EXPECT_FALSE(fileBytes(cups_.rawOutput()).value_or("").size());
  // The record of what was printed before Esc stays.
  const auto prn = r.file("LPT1.PRN");
  ASSERT_TRUE(prn);
  EXPECT_TRUE(prn->ends_with("\r\n\x1b@"));
}

TEST_F(PrintQueue, DefaultAndAutoFollowTheDefaultDestination) {
  const std::string chart = "Enter F1 \"one\"\n" + kPrintAll.substr(0, 11) + "\n";
  // No default: auto keeps to the files, quietly beyond its line.
  const ReplayResult none = runReplayScript(chart, args({"--printer", "auto", "--raw"}));
  EXPECT_NE(none.errors.find("Printed 1 page to LPT1.PDF in "), std::string::npos) << none.errors;
  EXPECT_TRUE(cups_.jobs("raw").empty());

  ASSERT_TRUE(cups_.admin({"lpadmin", "-d", "raw"}));
  for (const char* choice : {"auto", "default"}) {
    SCOPED_TRACE(choice);
    const ReplayResult r = runReplayScript(chart, args({"--printer", choice, "--raw"}));
    EXPECT_NE(r.errors.find("Printed 1 page on raw (raw)"), std::string::npos) << r.errors;
  }
  setenv("LPDEST", "nowhere", 1);
  const ReplayResult lpdest = runReplayScript(chart, args({"--printer", "default", "--raw"}));
  unsetenv("LPDEST");
  EXPECT_NE(lpdest.errors.find("Could not print on nowhere: no such queue"), std::string::npos) << lpdest.errors;
  ASSERT_TRUE(cups_.settle("raw"));
  EXPECT_EQ(cups_.jobs("raw").size(), 2u);
}

}  // namespace
}  // namespace kestra::test
