#include "store/chart_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "store_rig.h"
#include "symbols/catalogue.h"

namespace kestra::test {
namespace {

std::string emptyPage() {
  std::string out;
  for (int i = 0; i < kCells; ++i) out += " 30 \r\n";
  return out;
}

class ChartFiles : public StoreTest {
 protected:
  // SAVE, typing the name.
  // reports: the disk error reports expected, each ended by a key.
  void save(std::string_view name, int reports = 0) {
    typeName(name);
    for (int i = 0; i < reports; ++i) anyKey();
    saveChart(t.e);
  }
  void load(std::string_view name, int reports = 0) {
    typeName(name);
    for (int i = 0; i < reports; ++i) anyKey();
    loadChart(t.e);
  }
  // Every page of the chart as its file holds it (the current one as shown).
  std::vector<PageImage> chartPages() {
    std::vector<PageImage> pages;
    for (int p = 1; p <= t.e.st.pageCount; ++p)
      pages.push_back(p == t.e.st.currentPage ? pageImage() : storedPage(p));
    return pages;
  }
  // The record of one page of fillPage, as a page file holds it.
  std::string recordOf(int mark) {
    const ChartPage kept = t.e.page;
    fillPage(mark);
    EXPECT_TRUE(storePage(t.e, "record.tmp"));
    t.e.page = kept;
    std::string bytes = readFile("record.tmp");
    std::filesystem::remove("record.tmp");
    return bytes;
  }
};

TEST_F(ChartFiles, NewChartSavesAs293Bytes) {
  t.e.st.chartSaved = 0;
  save("CHART.KST");
  const std::string bytes = readFile("CHART.KST");
  EXPECT_EQ(bytes.size(), 293u);
  EXPECT_EQ(bytes, " 1 \r\n" + emptyPage());
  EXPECT_EQ(t.e.st.chartSaved, 1);
  EXPECT_EQ(t.e.st.chartFileName, "CHART.KST");
  EXPECT_EQ(t.e.st.promptText, "Filename: ");
}

TEST_F(ChartFiles, SaveWritesEveryPageInOrderAndKeepsTheScreen) {
  buildChart(3);
  t.e.st.currentPage = 2;
  ASSERT_TRUE(fetchPage(t.e, 2));
  fillPage(12);  // unsaved changes of page 2
  const PageImage shown = pageImage();
  t.e.st.cursorRow = 7;
  t.e.st.cursorCol = 4;
  const auto screen = t.screen.bits;
  save("THREE");
  EXPECT_EQ(readFile("THREE"), " 3 \r\n" + recordOf(1) + recordOf(12) + recordOf(3));
  EXPECT_EQ(t.e.st.currentPage, 2);
  EXPECT_EQ(pageImage(), shown);
  EXPECT_EQ(t.e.st.cursorRow, 7);
  EXPECT_EQ(t.e.st.cursorCol, 4);
  // Only the prompt line changed.
  for (int y = 0; y < kScreenHeight; ++y) {
    if (y >= (kPromptRow - 1) * 8 && y < kPromptRow * 8) continue;
    for (int b = 0; b < kScreenRowBytes; ++b)
      ASSERT_EQ(t.screen.bits[static_cast<size_t>(y * kScreenRowBytes + b)],
                screen[static_cast<size_t>(y * kScreenRowBytes + b)]) << y;
  }
}

TEST_F(ChartFiles, SaveWithoutANameWritesNothing) {
  t.e.st.chartSaved = 0;
  enter();
  saveChart(t.e);
  t.type("CHART");
  esc();
  saveChart(t.e);
  EXPECT_TRUE(folderNames().empty());
  EXPECT_EQ(t.e.st.chartSaved, 0);
}

TEST_F(ChartFiles, SavedChartLoadsBackIntoANewChart) {
  buildChart(5);
  save("FIVE.KST");
  const auto saved = chartPages();

  t.start();  // as after NEW
  fillPage(40);
  load("FIVE.KST");
  EXPECT_EQ(t.e.st.pageCount, 5);
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(t.e.st.chartSaved, 0);
  EXPECT_EQ(chartPages(), saved);
  // Saving it again gives the same file.
  const std::string first = readFile("FIVE.KST");
  save("AGAIN.KST");
  EXPECT_EQ(readFile("AGAIN.KST"), first);
}

TEST_F(ChartFiles, LoadIntoALaterPageStopsAtTwentyPages) {
  buildChart(10, 100);
  save("TEN");
  t.start();
  buildChart(15);
  t.e.st.currentPage = 15;
  ASSERT_TRUE(fetchPage(t.e, 15));
  t.e.st.cursorRow = 9;
  load("TEN");
  EXPECT_EQ(t.e.st.pageCount, 20);
  EXPECT_EQ(t.e.st.currentPage, 15);
  EXPECT_EQ(t.e.st.cursorRow, 1);
  const auto pages = chartPages();
  for (int p = 1; p <= 14; ++p) EXPECT_EQ(pages[static_cast<size_t>(p - 1)], filledImage(p)) << p;
  for (int p = 15; p <= 20; ++p) EXPECT_EQ(pages[static_cast<size_t>(p - 1)], filledImage(100 + p - 14)) << p;
}

TEST_F(ChartFiles, LoadIntoTheMiddleReplacesOnlyThosePages) {
  buildChart(2, 50);
  save("TWO");
  t.start();
  buildChart(6);
  t.e.st.currentPage = 3;
  ASSERT_TRUE(fetchPage(t.e, 3));
  load("TWO");
  EXPECT_EQ(t.e.st.pageCount, 6);
  const std::vector<PageImage> expected = {filledImage(1),  filledImage(2), filledImage(51),
                                           filledImage(52), filledImage(5), filledImage(6)};
  EXPECT_EQ(chartPages(), expected);
}

TEST_F(ChartFiles, LoadOfAMissingFileChangesNoPage) {
  buildChart(2);
  fillPage(30);  // unsaved changes stay
  const PageImage shown = pageImage();
  t.e.st.cursorRow = 3;
  t.e.st.chartSaved = 1;
  load("NOSUCH", 1);
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
  EXPECT_EQ(t.e.st.pageCount, 2);
  EXPECT_EQ(pageImage(), shown);
  EXPECT_EQ(storedPage(2), filledImage(2));
  EXPECT_EQ(t.e.st.cursorRow, 1);
  EXPECT_EQ(t.e.st.chartSaved, 0);
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST_F(ChartFiles, HeaderThatIsNotAPageCountIsAnUnreadableFile) {
  const std::pair<const char*, std::string> files[] = {
      {"zero pages", " 0 \r\n" + emptyPage()},   {"negative count", "-3 \r\n" + emptyPage()},
      {"fraction", " 2.5 \r\n" + emptyPage()},   {"text", "chart\r\n" + emptyPage()},
      {"empty line", "\r\n" + emptyPage()},       {"empty file", ""},
  };
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    t.start();
    buildChart(2);
    fillPage(8);
    const PageImage shown = pageImage();
    writeFile("BAD", bytes);
    load("BAD", 1);
    EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
    EXPECT_EQ(t.e.st.pageCount, 2);
    EXPECT_EQ(pageImage(), shown);
    EXPECT_EQ(storedPage(2), filledImage(2));
    EXPECT_TRUE(t.keyboard.keys.empty());
  }
}

TEST_F(ChartFiles, TruncatedChartKeepsTheWholePagesAndEmptiesTheRest) {
  // Three pages announced; the second is cut short in a text line.
  const std::string page2 = recordOf(2);
  const std::string cut = page2.substr(0, page2.size() / 2);
  writeFile("CUT", " 3 \r\n" + recordOf(1) + cut);
  // Leftovers of an earlier run under the names of pages 2 and 3.
  fillPage(77);
  ASSERT_TRUE(storePage(t.e, "P02.$$$"));
  ASSERT_TRUE(storePage(t.e, "P03.$$$"));
  t.start();
  load("CUT", 1);
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
  EXPECT_EQ(t.e.st.pageCount, 3);
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(pageImage(), filledImage(1));

  // Page 2 could not be read whole and page 3 was never reached: both are
  // new pages, empty rather than a part or the leftovers.
  ASSERT_TRUE(fetchPage(t.e, 2));
  EXPECT_EQ(pageImage(), emptyImage());
  ASSERT_TRUE(fetchPage(t.e, 3));
  EXPECT_EQ(pageImage(), emptyImage());
}

TEST_F(ChartFiles, FailedLoadShortensTheChartWhenEmptyPagesCannotBeStored) {
  // The chart ends after its header; page 2's name cannot be written.
  writeFile("SHORT", " 3 \r\n");
  t.e.pageFileName[3] = "no-such-folder/P03.$$$";
  load("SHORT", 1);
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
  EXPECT_EQ(t.e.st.pageCount, 2);
  EXPECT_EQ(pageImage(), emptyImage());
  EXPECT_EQ(storedPage(2), emptyImage());
}

TEST_F(ChartFiles, LineFeedOnlyChartLoadsLikeCrLf) {
  buildChart(3);
  save("CRLF");
  const auto saved = chartPages();
  std::string lf;
  for (char c : readFile("CRLF"))
    if (c != '\r') lf += c;
  writeFile("LF", lf);
  t.start();
  load("LF");
  EXPECT_EQ(t.e.st.pageCount, 3);
  EXPECT_EQ(chartPages(), saved);
}

TEST_F(ChartFiles, FailedSaveLeavesTheOldChartIntact) {
  writeFile("CHART.KST", " 1 \r\n" + recordOf(5));
  const std::string old = readFile("CHART.KST");
  // Page 2 was never stored: its file is missing when SAVE reads it.
  fillPage(1);
  const PageImage shown = pageImage();
  t.e.st.pageCount = 2;
  t.e.st.chartSaved = 0;
  save("CHART.KST", 1);
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
  EXPECT_EQ(readFile("CHART.KST"), old);
  EXPECT_EQ(folderNames(), (std::set<std::string>{"CHART.KST", "P01.$$$"}));  // no partial file left
  EXPECT_EQ(t.e.st.chartSaved, 0);
  EXPECT_EQ(pageImage(), shown);  // read back from its file
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST_F(ChartFiles, SaveThatCannotStoreTheCurrentPageCreatesNoFile) {
  t.e.pageFileName[1] = "no-such-folder/P01.$$$";
  save("CHART", 1);
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
  EXPECT_TRUE(folderNames().empty());
}

TEST_F(ChartFiles, SaveToAFullDiskIsDiskFull) {
  struct stat info;
  if (::stat("/dev/full", &info) != 0 || !S_ISCHR(info.st_mode)) GTEST_SKIP() << "no /dev/full";
  // Names stay inside the folder: the device is reached through a link.
  std::filesystem::create_symlink("/dev/full", "FULL");
  t.e.st.chartSaved = 0;
  save("FULL", 1);
  EXPECT_EQ(t.e.st.messageText, "DISK FULL");
  EXPECT_EQ(t.e.st.chartSaved, 0);
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));  // written to, never replaced
  EXPECT_EQ(folderNames(), (std::set<std::string>{"P01.$$$", "FULL"}));
}

TEST_F(ChartFiles, SaveOverAnExistingChartReplacesItAndKeepsItsMode) {
  writeFile("CHART.KST", "old content");
  ::chmod("CHART.KST", 0640);
  save("CHART.KST");
  EXPECT_EQ(readFile("CHART.KST"), " 1 \r\n" + emptyPage());
  struct stat info;
  ASSERT_EQ(::stat("CHART.KST", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ChartFiles, SaveThroughALinkReplacesTheFileItPointsAt) {
  std::filesystem::create_directory("charts");
  writeFile("charts/real.kst", "old");
  std::filesystem::create_symlink("charts/real.kst", "LINK");
  save("LINK");
  EXPECT_TRUE(std::filesystem::is_symlink("LINK"));
  EXPECT_EQ(readFile("charts/real.kst"), " 1 \r\n" + emptyPage());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("charts"), std::filesystem::directory_iterator()), 1);
}

TEST_F(ChartFiles, TypedNamesKeepDosHabits) {
  // A drive letter is dropped, "\\" is a folder separator, and letter case
  // finds an existing file.
  std::filesystem::create_directory("Sub");
  writeFile("chart.kst", "old");
  save("A:CHART.KST");
  EXPECT_EQ(readFile("chart.kst"), " 1 \r\n" + emptyPage());
  EXPECT_FALSE(folderNames().count("CHART.KST"));
  save("b:SUB\\NEW.KST");
  EXPECT_EQ(readFile("Sub/NEW.KST"), " 1 \r\n" + emptyPage());
  buildChart(2);
  save("X");
  t.start();
  load("a:x");
  EXPECT_EQ(t.e.st.pageCount, 2);
}


}  // namespace
}  // namespace kestra::test

namespace kestra::test {
namespace {

// The page files, the folder's lock and PRINT's output.
TEST_F(ChartFiles, OwnFileNamesAreNoChartFiles) {
  buildChart(2);
  fillPage(7);
  const PageImage shown = pageImage();
  const std::string page1 = readFile("P01.$$$");
  t.e.st.chartSaved = 0;
  writeFile(".kestra.lock", "");
  writeFile("LPT1.PRN", "a printout");
  // Other names of the same files: a link and a second hard link.
  std::filesystem::create_symlink("P01.$$$", "LINK.KST");
  std::filesystem::create_hard_link("P02.$$$", "HARD.KST");
  for (const char* name : {"P01.$$$", "p02.$$$", "A:P01.$$$", "./P20.$$$", "LINK.KST", "HARD.KST", ".kestra.lock",
                           "lpt1.prn", "LPT1.PDF"}) {
    SCOPED_TRACE(name);
    save(name, 1);
    EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
    EXPECT_EQ(t.e.st.chartSaved, 0);
    EXPECT_EQ(pageImage(), shown);
    load(name, 1);
    EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
    EXPECT_EQ(t.e.st.pageCount, 2);
    EXPECT_EQ(pageImage(), shown);
  }
  EXPECT_EQ(storedPage(2), filledImage(2));
  EXPECT_EQ(readFile(".kestra.lock"), "");
  EXPECT_EQ(readFile("LPT1.PRN"), "a printout");
  EXPECT_FALSE(std::filesystem::exists("LPT1.PDF"));
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST_F(ChartFiles, LoadReadsOnlyOrdinaryFiles) {
  ASSERT_EQ(::mkfifo("PIPE", 0600), 0);
  std::filesystem::create_directory("FOLDER");
  for (const char* name : {"PIPE", "FOLDER", "/dev/zero"}) {
    SCOPED_TRACE(name);
    load(name, 1);
    EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
    EXPECT_EQ(t.e.st.pageCount, 1);
  }
}

// A chart passed through a text editor that strips trailing spaces and
// writes LF line ends loads with the same texts.
TEST_F(ChartFiles, ChartWithStrippedLinesAndLfEndsLoadsTheSame) {
  buildChart(3);
  t.e.st.chartSaved = 0;
  save("FULL.KST");
  const std::string full = readFile("FULL.KST");
  std::string stripped, line;
  for (char c : full) {
    if (c == '\r') continue;
    if (c != '\n') {
      line += c;
      continue;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    stripped += line + "\n";
    line.clear();
  }
  ASSERT_LT(stripped.size(), full.size() * 9 / 10);  // much was stripped
  writeFile("EDITED.KST", stripped);
  t.start();
  load("EDITED.KST");
  EXPECT_EQ(t.e.st.diskError, 0);
  EXPECT_EQ(t.e.st.pageCount, 3);
  EXPECT_EQ(chartPages(), (std::vector<PageImage>{filledImage(1), filledImage(2), filledImage(3)}));
  save("AGAIN.KST");
  EXPECT_EQ(readFile("AGAIN.KST"), full);
}

// A pipe nobody reads, and one whose reader takes nothing while a chart
// larger than the pipe's buffer goes in: SAVE reports DISK ERROR at once
// instead of waiting for good.
TEST_F(ChartFiles, SaveNeverWaitsOnAPipe) {
  ASSERT_EQ(::mkfifo("NOREADER", 0600), 0);
  ASSERT_EQ(::mkfifo("STUCK", 0600), 0);
  const int reader = ::open("STUCK", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  buildChart(20);
  t.e.st.chartSaved = 0;
  for (const char* name : {"NOREADER", "STUCK"}) {
    SCOPED_TRACE(name);
    save(name, 1);
    EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
    EXPECT_EQ(t.e.st.chartSaved, 0);
    EXPECT_EQ(pageImage(), filledImage(1));
  }
  ::close(reader);
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST_F(ChartFiles, WriteProtectedChartIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "write protection does not hold for root";
  writeFile("RO.KST", "kept");
  ::chmod("RO.KST", 0444);
  save("RO.KST", 1);
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
  EXPECT_EQ(readFile("RO.KST"), "kept");
}

TEST_F(ChartFiles, OverlongLineIsAReadFailure) {
  writeFile("LONG", " 1 \r\n 1 \r\n" + std::string(100000, 'X') + "\r\n");
  load("LONG", 1);
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
}

}  // namespace
}  // namespace kestra::test
