/*
 * Checks how a chart page of 48 cells is written to its page file and read back. A cell takes one
 * line with its symbol code and, when the symbol has fields, one text line holding them all. Tests
 * typically fill the working page, store it, perhaps alter the bytes on disk, and put other
 * content in the working page before fetching, so that a match must come from the file. An error
 * report waits for a key, so anyKey() queues one before a call that is expected to report.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/file_calls.h"
#include "chart/page_record.h"
#include "model/model.h"
#include "store/page_store.h"
#include "store_rig.h"
#include "support/file_faults.h"
#include "symbols/catalogue.h"

namespace kestra::test {
namespace {

// Code 30 is the empty cell. It has no fields, so no text line follows its code line.
const std::string kEmptyCodeLine = " 30 \r\n";
// In a text line this single byte stands for a blank field, where a filled field takes its full 31
// characters.
const std::string kFE(1, static_cast<char>(254));

std::string emptyCells(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += kEmptyCodeLine;
  return out;
}

using PageStore = StoreTest;

// A code line here is a space, two digits, a space, CR and LF: 6 bytes, and 48 x 6 = 288.
TEST_F(PageStore, AllEmptyPageIs48CodeLinesOf288Bytes) {
  ASSERT_TRUE(storePage(t.e, "PAGE.TXT"));
  const std::string bytes = readFile("PAGE.TXT");
  EXPECT_EQ(bytes.size(), 288u);
  EXPECT_EQ(bytes, emptyCells(48));
}

// Blank fields 1 and 3 shrink to one byte each around the 31 characters of field 2: 1 + 31 + 1 =
// 33.
TEST_F(PageStore, OnlySecondOfThreeFieldsFilledGives33Characters) {
  ASSERT_EQ(fieldCount(t.e.fields, Process), 3);
  t.e.page.cellSymbol[1][1] = Process;
  const TextLine text = TextLine::of("X     Hello");
  t.e.page.cellText[1][2] = text;
  t.e.page.cellText[1][5] = TextLine::of("Xhidden beyond the fields");  // not written
  ASSERT_TRUE(storePage(t.e, "PAGE.TXT"));
  const std::string line = kFE + std::string(text.all()) + kFE;
  ASSERT_EQ(line.size(), 33u);
  EXPECT_EQ(readFile("PAGE.TXT"), " 1 \r\n" + line + "\r\n" + emptyCells(47));
}

// No field is blank, so the line has no 254 byte and is 6 x 31 = 186 characters long.
TEST_F(PageStore, SixFilledFieldsGive186Characters) {
  ASSERT_EQ(fieldCount(t.e.fields, FreeText), 6);
  t.e.page.cellSymbol[12][4] = FreeText;  // cell 48, the last entry
  std::string line;
  for (int k = 1; k <= 6; ++k) {
    t.e.page.cellText[48][k] = TextLine::of("Xline " + std::to_string(k));
    line += t.e.page.cellText[48][k].all();
  }
  ASSERT_TRUE(storePage(t.e, "PAGE.TXT"));
  ASSERT_EQ(line.size(), 186u);
  EXPECT_EQ(readFile("PAGE.TXT"), emptyCells(47) + " 29 \r\n" + line + "\r\n");
}

TEST_F(PageStore, StoredPageReadsBackUnchanged) {
  fillPage(7);
  const PageImage before = pageImage();
  ASSERT_TRUE(storeCurrentPage(t.e));
  EXPECT_TRUE(std::filesystem::exists("P01.$$$"));
  fillPage(8);
  ASSERT_TRUE(fetchPage(t.e, 1));
  EXPECT_EQ(pageImage(), before);
  EXPECT_EQ(t.e.st.diskError, 0);
}

TEST_F(PageStore, ReadingBlanksLinesBeyondFieldsAndLeavesRecoverSlot) {
  ASSERT_TRUE(storePage(t.e, "P01.$$$"));  // an empty page
  fillPage(3);                             // text on every line of every cell
  // The slot is set and copied in one step. Index 0 is only a placeholder, since text lines count
  // from 1.
  const auto recoverLines = t.e.page.cellText[kRecoverSlot] = {
      TextLine{}, TextLine::of("Xr1"), TextLine::of("Xr2"), TextLine::of("Xr3"),
      TextLine::of("Xr4"), TextLine::of("Xr5"), TextLine::of("Xr6")};
  ASSERT_TRUE(fetchPage(t.e, 1));
  // Code 30 has no fields, so every line of every cell lies beyond them and must change from the
  // text of fillPage to the blank line.
  for (int n = 1; n <= kCells; ++n)
    for (int k = 1; k <= kLinesPerCell; ++k) ASSERT_EQ(t.e.page.cellText[n][k], t.e.st.blankLine) << n << "/" << k;
  EXPECT_EQ(t.e.page.cellText[kRecoverSlot], recoverLines);
}

TEST_F(PageStore, LineFeedOnlyFileReadsLikeCrLf) {
  fillPage(4);
  const PageImage before = pageImage();
  ASSERT_TRUE(storeCurrentPage(t.e));
  std::string bytes = readFile("P01.$$$");
  std::string lf;
  for (char c : bytes)
    if (c != '\r') lf += c;
  writeFile("P01.$$$", lf);
  fillPage(5);
  ASSERT_TRUE(fetchPage(t.e, 1));
  EXPECT_EQ(pageImage(), before);
}

// Position 1 is set to "X" whatever the file has there; the rest of the field is taken as it
// stands.
TEST_F(PageStore, ReadLinesAlwaysStartWithX) {
  t.e.page.cellSymbol[1][1] = Process;
  t.e.page.cellText[1][2] = TextLine::of("X    hand written");
  ASSERT_TRUE(storeCurrentPage(t.e));
  std::string bytes = readFile("P01.$$$");
  const size_t at = bytes.find("X    hand written");
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'Y';  // a file written by other means
  writeFile("P01.$$$", bytes);
  ASSERT_TRUE(fetchPage(t.e, 1));
  EXPECT_EQ(t.e.page.cellText[1][2], TextLine::of("X    hand written"));
}

TEST_F(PageStore, MissingFinalLineEndIsAccepted) {
  t.e.page.cellSymbol[12][4] = Connector;
  t.e.page.cellText[48][1] = TextLine::of("X             42");
  ASSERT_TRUE(storeCurrentPage(t.e));
  std::string bytes = readFile("P01.$$$");
  // Cuts the CR and LF after the text line of cell 48, the last bytes of the record; the field
  // itself stays whole.
  bytes.resize(bytes.size() - 2);
  writeFile("P01.$$$", bytes);
  clearAllText(t.e);
  ASSERT_TRUE(fetchPage(t.e, 1));
  EXPECT_EQ(t.e.page.cellSymbol[12][4], Connector);
  EXPECT_EQ(t.e.page.cellText[48][1], TextLine::of("X             42"));
}

// The second cell's entry is damaged in each case: "DISK ERROR" is reported
// and the working page is left as it was. The record reader alone stops with
// the first cell read and everything from the damaged one on empty.
struct DamagedEntry {
  const char* name;
  std::string secondEntry;
};

TEST_F(PageStore, DamagedEntryIsReadFailureAndLeavesTheRestEmpty) {
  const std::string firstEntry = " 23 \r\n" + std::string(TextLine::of("X             ab").all()) + "\r\n";
  const std::string fullText = std::string(TextLine::of("Xabc").all());
  // Each case sits between a sound first entry and 46 empty cells. With nothing in second place
  // the file holds 47 entries and runs out at cell 48. With the text line missing, the next code
  // line " 30 " stands where the text belongs. In the case that lacks a field, 1 + 31 = 32
  // characters describe two fields, but Process has three. The huge code has 20 digits and exceeds
  // 64 bits.
  const DamagedEntry cases[] = {
      {"code 0", " 0 \r\n"},
      {"code 31", " 31 \r\n"},
      {"negative code", "-1 \r\n"},
      {"fraction", " 2.5 \r\n" + kFE + kFE + kFE + "\r\n"},
      {"letters", " x \r\n"},
      {"empty line", "\r\n"},
      {"huge code", " 99999999999999999999 \r\n"},
      {"code and garbage", " 3 4 \r\n"},
      {"end of file", ""},
      {"missing text line", " 1 \r\n"},
      {"text line ends early", " 1 \r\n" + kFE + fullText.substr(0, 20) + "\r\n"},
      {"text line lacks a field", " 1 \r\n" + kFE + fullText + "\r\n"},
      {"empty text line", " 1 \r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("P01.$$$", firstEntry + c.secondEntry + emptyCells(46));
    fillPage(9);
    anyKey();
    // Without this reset the 1 left by the previous case would satisfy the check below.
    t.e.st.diskError = 0;
    EXPECT_FALSE(fetchPage(t.e, 1));
    EXPECT_EQ(t.e.st.diskError, 1);
    EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
    // The queued key is gone, which shows that the report did wait for it.
    EXPECT_TRUE(t.keyboard.keys.empty());
    EXPECT_EQ(pageImage(), filledImage(9));

    TextIn in;
    in.open("P01.$$$");
    // Starts from the page still filled by fillPage(9), so cells found empty below were emptied by
    // the record reader.
    DocumentPage page = documentPage(t.e.page);
    EXPECT_THROW(readPageRecord(in, page), DiskFailure);
    EXPECT_EQ(page.cells[0].symbol, Connector);
    EXPECT_EQ(page.cells[0].line(1), TextLine::of("X             ab"));
    for (int n = 2; n <= kCells; ++n) ASSERT_EQ(page.cells[static_cast<size_t>(n - 1)], DocumentCell{}) << n;
  }
}

TEST_F(PageStore, DamagedFilesNeverLeaveCodesOutsideTheCatalogue) {
  fillPage(6);
  ASSERT_TRUE(storeCurrentPage(t.e));
  const std::string good = readFile("P01.$$$");
  t.e.page.cellText[kRecoverSlot][3] = TextLine::of("Xkept");
  const auto recoverLines = t.e.page.cellText[kRecoverSlot];
  // The fixed seed gives the same damage on each run, so a round number printed by a failure can
  // be reproduced.
  std::mt19937 random(4711);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    const int changes = static_cast<int>(random() % 6) + 1;
    for (int i = 0; i < changes; ++i) {
      // The size cannot reach 0: at most 6 x 39 = 234 bytes are erased, while 48 code lines of at
      // least 5 bytes make 240.
      const size_t at = random() % bytes.size();
      switch (random() % 3) {
        case 0: bytes[at] = static_cast<char>(random() % 256); break;
        case 1: bytes.erase(at, random() % 40); break;
        // The two literals join into six characters: CR, LF, space, 254, "9" and "-". They are
        // split because "\xFE9" would be read as one longer hex escape.
        default: bytes.insert(at, 1, "\r\n \xFE" "9-"[random() % 6]); break;
      }
    }
    writeFile("P01.$$$", bytes);
    anyKey();
    // The result is ignored on purpose: damage may still leave a readable record, and the checks
    // below must hold either way.
    fetchPage(t.e, 1);
    // A fetch that succeeds leaves its key unread; it must not pile up for later rounds.
    t.keyboard.keys.clear();
    for (int col = 1; col <= kCols; ++col)
      for (int row = 1; row <= kRows; ++row) {
        const SymbolCode code = t.e.page.cellSymbol[row][col];
        ASSERT_TRUE(code >= 1 && code <= kSymbolCount) << round;
      }
    ASSERT_EQ(t.e.page.cellText[kRecoverSlot], recoverLines) << round;
  }
}

TEST_F(PageStore, MissingPageFileIsDiskErrorAndKeepsTheWorkingPage) {
  fillPage(2);
  anyKey();
  EXPECT_FALSE(fetchPage(t.e, 3));
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
  EXPECT_EQ(t.tone.tones.back(), (std::pair<int, int>{800, 4}));
  EXPECT_EQ(pageImage(), filledImage(2));
}

TEST_F(PageStore, StoringToAFullDiskIsDiskFull) {
  anyKey();
  // Returning 0 lets a call go ahead; another value makes it fail with that errno.
  setFileFaultHook([](FileCall call) { return call == FileCall::Write ? ENOSPC : 0; });
  EXPECT_FALSE(storePage(t.e, "P01.$$$"));
  setFileFaultHook(nullptr);
  EXPECT_EQ(t.e.st.diskError, 1);
  EXPECT_EQ(t.e.st.messageText, "DISK FULL");
  EXPECT_EQ(t.e.st.promptText, "Press any key to continue.");
}

// A page file is a regular file: a device at its name is never written.
TEST_F(PageStore, StoringToADeviceIsDiskError) {
  struct stat info;
  if (::stat("/dev/full", &info) != 0 || !S_ISCHR(info.st_mode)) GTEST_SKIP() << "no /dev/full";
  anyKey();
  EXPECT_FALSE(storePage(t.e, "/dev/full"));
  // Writing to /dev/full gives ENOSPC, which would be reported as "DISK FULL". This message shows
  // that the device was refused before any write.
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
  // Still a character device, so it was not replaced by a regular file of the same name either.
  ASSERT_EQ(::stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(PageStore, StoringIntoAMissingFolderIsDiskError) {
  anyKey();
  EXPECT_FALSE(storePage(t.e, "no-such-folder/P01.$$$"));
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
}

TEST_F(PageStore, FailedRewriteKeepsTheOldRecordInTheFile) {
  fillPage(1);
  ASSERT_TRUE(storePage(t.e, "P.$$$"));
  const std::string old = readFile("P.$$$");
  fillPage(2);
  for (int n = 1; n <= 4; ++n) {  // open, read, write, ftruncate
    anyKey();
    // Only the n-th call fails and the later ones go through, so the old record can be put back
    // after a failed write or ftruncate.
    FileFaultAt fault(n, ENOSPC);
    EXPECT_FALSE(storePage(t.e, "P.$$$")) << n;
    EXPECT_EQ(t.e.st.messageText, "DISK FULL");
    EXPECT_EQ(readFile("P.$$$"), old) << fault.failedCall();
  }
  EXPECT_TRUE(t.e.pageFilesNotWhole.empty());
}

TEST_F(PageStore, PageFileThatCouldNotBePutBackIsNotReadUntilWrittenWhole) {
  t.e.st.pageCount = 2;
  fillPage(2);
  ASSERT_TRUE(storePage(t.e, t.e.pageFileName[2]));
  fillPage(5);
  // No write reaches the disk: the old record cannot be put back either.
  anyKey();
  // Unlike a single fault, this fails every write, including the one that would restore the old
  // record.
  setFileFaultHook([](FileCall call) { return call == FileCall::Write ? EIO : 0; });
  EXPECT_FALSE(storePage(t.e, t.e.pageFileName[2]));
  setFileFaultHook(nullptr);
  EXPECT_EQ(t.e.pageFilesNotWhole.count(t.e.pageFileName[2]), 1u);

  fillPage(7);
  anyKey();
  // The hook is gone by now, so the refusal comes from the name remembered in pageFilesNotWhole,
  // not from a failing call.
  EXPECT_FALSE(fetchPage(t.e, 2)) << "a file whose write failed is never read as a page";
  EXPECT_EQ(t.e.st.messageText, "DISK ERROR");
  EXPECT_EQ(pageImage(), filledImage(7));

  fillPage(5);
  ASSERT_TRUE(storePage(t.e, t.e.pageFileName[2]));
  EXPECT_TRUE(t.e.pageFilesNotWhole.empty());
  clearGrid(t.e);
  ASSERT_TRUE(fetchPage(t.e, 2));
  EXPECT_EQ(pageImage(), filledImage(5));
}

TEST_F(PageStore, StoreCurrentPageUsesTheCurrentPagesEntry) {
  t.e.st.pageCount = 3;
  t.e.st.currentPage = 2;
  // The name differs from the page number, so a name built from currentPage instead of looked up
  // in the table would fail the test.
  t.e.pageFileName[2] = "P17.$$$";
  ASSERT_TRUE(storeCurrentPage(t.e));
  EXPECT_EQ(folderNames(), (std::set<std::string>{"P17.$$$"}));
}

}  // namespace
}  // namespace kestra::test
