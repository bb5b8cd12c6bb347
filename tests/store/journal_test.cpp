// The journal file: what it writes for a key, what a reader makes of a torn
// or foreign file, and the names it never follows or lends to a chart.
#include "store/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "chart/chart_file.h"
#include "chart/page_record.h"
#include "store/chart_files.h"
#include "store/store_rig.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

Journal::Options noThread() {
  Journal::Options o;
  o.syncInBackground = false;
  return o;
}

class JournalTest : public test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    t.e.journal = &journal;
    ASSERT_TRUE(journal.start(t.e));
  }
  void TearDown() override { t.e.journal = nullptr; }
  std::string journalBytes() const { return readFile(kJournalFileName); }
  // The chart a fresh start would bring back from these bytes.
  std::string chartFrom(std::string_view bytes) {
    return chartFileBytes(journaledDocument(decodeJournal(bytes).chart));
  }

  Journal journal{noThread()};
};

TEST_F(JournalTest, KeysThatChangeNothingWriteNothing) {
  const std::string before = journalBytes();
  for (int i = 0; i < 5; ++i) {
    t.e.st.cursorRow = static_cast<int16_t>(1 + i);  // cursor keys, a refused key
    journal.beforeKey(t.e);
  }
  EXPECT_EQ(journalBytes(), before);
  EXPECT_EQ(journal.recordsWritten(), 1u);

  // One changed cell: one record of that cell and the cursor.
  t.e.page.cellSymbol[3][2] = 5;
  journal.beforeKey(t.e);
  EXPECT_EQ(journal.recordsWritten(), 2u);
  const size_t grown = journalBytes().size() - before.size();
  EXPECT_LT(grown, 220u);
  EXPECT_GT(grown, 2u + 1 + 4 + 4 + 1 + 2 + 186);
}

TEST_F(JournalTest, AReaderTakesWholeRecordsOnlyAndNeverMixesInATornOne) {
  // A few keys: cells, a page written and turned, a page appended.
  std::vector<std::string> charts{chartFrom(journalBytes())};
  std::vector<JournaledChart> states{decodeJournal(journalBytes()).chart};
  std::vector<size_t> ends{journalBytes().size()};
  auto key = [&] {
    journal.beforeKey(t.e);
    charts.push_back(chartFrom(journalBytes()));
    states.push_back(decodeJournal(journalBytes()).chart);
    ends.push_back(journalBytes().size());
  };
  fillPage(1);
  key();
  ASSERT_TRUE(storeCurrentPage(t.e));
  openPageEntry(t.e, 2);
  t.e.st.pageCount = 2;
  t.e.st.currentPage = 2;
  emptyWorkingPage(t.e);
  t.e.page.cellSymbol[1][1] = 7;
  t.e.page.cellText[1][1] = TextLine::of("Xsecond");
  key();
  t.e.page.cellText[1][1] = TextLine::of("Xthird");
  key();
  const std::string all = journalBytes();
  ASSERT_EQ(charts.size(), 4u);
  EXPECT_NE(charts[1], charts[0]);
  EXPECT_NE(charts[3], charts[2]);
  EXPECT_EQ(charts[3].substr(0, 5), " 2 \r\n");

  // Every cut of the file reads as the chart of the last whole record.
  // (Every 13th cut in the two long records, with the whole chart and with a
  // page file's record; every cut after them.)
  for (size_t cut = 0; cut <= all.size(); cut += cut + 13 < ends[1] ? 13 : 1) {
    const JournalReading r = decodeJournal(std::string_view(all).substr(0, cut));
    if (cut < ends[0]) {
      // The first record (the header and the whole chart) is not whole yet.
      EXPECT_FALSE(r.leftByCrash()) << cut;
      continue;
    }
    size_t k = 0;
    while (k + 1 < ends.size() && ends[k + 1] <= cut) ++k;
    EXPECT_EQ(r.tornTail, cut != ends[k]) << cut;
    ASSERT_TRUE(r.chart == states[k]) << "cut at " << cut;
  }
  // A changed byte anywhere in the last record refuses that record.
  for (size_t at = ends[2]; at < ends[3]; ++at) {
    std::string bad = all;
    bad[at] = static_cast<char>(bad[at] ^ 0x20);
    const JournalReading r = decodeJournal(bad);
    EXPECT_TRUE(r.tornTail) << at;
    EXPECT_TRUE(r.chart == states[2]) << at;
  }
  // A file that is no journal is none.
  EXPECT_FALSE(decodeJournal("KJH\x10\0\0\0KESTRA JOURNAL 9xxxx").found);
  EXPECT_FALSE(decodeJournal(" 1 \r\n 30 \r\n").found);
}

// A journal names only the folder's 20 page files: a record from elsewhere
// that names any other file, or a table that is no permutation, is refused;
// the writer leaves out any other file it is told of.
TEST_F(JournalTest, ARecordNamingAnyOtherFileIsRefused) {
  journal.pageFileWritten("/tmp/P01.$$$", pageRecord(DocumentPage{}));
  journal.pageFileLost("../P02.$$$");
  t.e.page.cellSymbol[1][1] = 4;
  journal.beforeKey(t.e);
  const std::string good = journalBytes();
  const JournalReading before = decodeJournal(good);
  ASSERT_FALSE(before.tornTail);
  EXPECT_TRUE(before.chart.pageFiles.empty());

  auto name = [](std::string n) { return std::string{static_cast<char>(n.size()), '\0'} + n; };
  auto table = [&](int bad, const std::string& with) {
    std::string item = "T\x01\x01";
    for (int i = 1; i <= kMaxPages; ++i) {
      char n[8];
      std::snprintf(n, sizeof n, "P%02d.$$$", i);
      item += name(i == bad ? with : n);
    }
    return item;
  };
  const std::string record = pageRecord(DocumentPage{});
  const std::string size{static_cast<char>(record.size() & 0xFF), static_cast<char>(record.size() >> 8), 0, 0};
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a page file elsewhere", "F" + name("/tmp/x.$$$") + size + record},
      {"a page file above", "L" + name("../P01.$$$")},
      {"a name of no page", "F" + name("P21.$$$") + size + record},
      {"a name twice in the table", table(2, "P01.$$$")},
      {"another file in the table", table(3, ".bashrc")},
  };
  ASSERT_FALSE(decodeJournal(good + journalRecord('S', table(0, ""))).tornTail);  // the table as written
  for (const auto& [what, item] : cases) {
    const JournalReading r = decodeJournal(good + journalRecord('S', item));
    EXPECT_TRUE(r.tornTail) << what;
    EXPECT_TRUE(r.chart == before.chart) << what;
  }
}

TEST_F(JournalTest, ALongJournalIsBegunAnewWithTheWholeChart) {
  Journal small([] {
    Journal::Options o = noThread();
    o.restartAt = 4096;
    return o;
  }());
  t.e.journal = &small;
  ASSERT_TRUE(small.start(t.e));
  for (int i = 0; i < 120; ++i) {
    t.e.page.cellText[1 + i % 48][1] = TextLine::of("X" + std::to_string(i));
    small.beforeKey(t.e);
  }
  EXPECT_LT(journalBytes().size(), 4096u + 16 * 1024);
  const JournalReading r = decodeJournal(journalBytes());
  EXPECT_TRUE(r.leftByCrash());
  EXPECT_FALSE(r.tornTail);
  EXPECT_EQ(r.chart.working.cells[119 % 48].line(1), TextLine::of("X119"));
  EXPECT_GT(small.syncsMade(), 3u);  // begun anew several times
}

TEST_F(JournalTest, QuitLeavesAJournalThatAsksNothing) {
  t.e.page.cellSymbol[1][1] = 3;
  journal.beforeKey(t.e);
  EXPECT_TRUE(readJournal().leftByCrash());
  journal.end();
  const JournalReading r = readJournal();
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(r.ended);
  EXPECT_FALSE(r.leftByCrash());
}

// The journal's names are the program's own: never followed through a link,
// never read or written as a chart.
TEST_F(JournalTest, ALinkInItsPlaceIsReplacedNotFollowed) {
  writeFile("victim", "keep me");
  fs::remove(kJournalFileName);
  fs::create_symlink("victim", kJournalFileName);
  EXPECT_FALSE(readJournal().found);
  fs::create_symlink("victim", kJournalNewFileName);
  ASSERT_TRUE(journal.start(t.e));
  EXPECT_EQ(readFile("victim"), "keep me");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kJournalFileName)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(kJournalNewFileName)));
  EXPECT_TRUE(readJournal().found);
}

TEST_F(JournalTest, ChartCommandsRefuseItsNames) {
  const std::string bytes = journalBytes();
  for (const std::string name : {".JOURNAL.$$$", "A:.JOURNAL.$$$", "\\.JOURNAL.$$$", ".journal.$$$"}) {
    typeName(name);
    anyKey();
    t.e.st.chartSaved = 0;
    saveChart(t.e);
    EXPECT_EQ(t.e.st.messageText, "DISK ERROR") << name;
    EXPECT_EQ(t.e.st.chartSaved, 0) << name;
    typeName(name);
    anyKey();
    loadChart(t.e);
    EXPECT_EQ(t.e.st.messageText, "DISK ERROR") << name;
  }
  EXPECT_EQ(journalBytes(), bytes);
}

}  // namespace
}  // namespace kestra
