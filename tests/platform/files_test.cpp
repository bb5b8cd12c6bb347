/*
 * Exercises the file layer on real files: how typed names are resolved, how text is written and
 * read back, and what is left on disk when a step fails. Two ways of saving are compared with
 * their promises: InPlaceTextOut writes over the same file, while ReplacingTextOut lets the new
 * text take the old one's place at commit. Both follow the order create, write, commit, and going
 * out of scope without commit leaves the old content. Failures come from real conditions such as
 * /dev/full, or from a hook that makes a chosen file call return an error number.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

// The relative names in the tests work because scratch_ makes a temporary folder the current one
// before a test body runs.
class Files : public ::testing::Test {
 protected:
  static void writeFile(const std::string& path, std::string_view bytes) { test::writeFileBytes(path, bytes); }
  // A file that gives no bytes reads as "", so comparing with "" cannot tell a missing file from
  // an empty one.
  static std::string readFile(const std::string& path) { return test::fileBytes(path).value_or(""); }
  // Sorted because directory order is unspecified. Hidden files are included, so a leftover
  // temporary file would show up too.
  static std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  test::InTempFolder scratch_;  // each test runs in a folder of its own
};

// Needs a file system that tells upper from lower case, as exact.txt and EXACT.TXT must exist side
// by side. A shortened name is seven characters and a tilde, and it resolves only when a single
// file fits: TWINNAM~.KES fits both twins and stays as typed.
TEST_F(Files, TypedNamesAreResolvedTheDosWay) {
  fs::create_directory("Charts");
  writeFile("Charts/Flow.kst", "");
  writeFile("exact.txt", "");
  writeFile("EXACT.TXT", "");
  writeFile("LongFileName.kes", "");
  writeFile("NoExtensionAtAll", "");
  writeFile("TwinNameOne.kes", "");
  writeFile("TwinNameTwo.kes", "");
  writeFile("SHORT.KES", "");
  const std::pair<std::string, std::string> cases[] = {
      {"A:exact.txt", "exact.txt"},         // drive letter dropped
      {"c:EXACT.TXT", "EXACT.TXT"},         // the exact name comes first
      {"Exact.Txt", "EXACT.TXT"},           // case-blind: the first in name order
      {"charts\\flow.KST", "Charts/Flow.kst"},
      {"d:CHARTS\\NEW.KST", "Charts/NEW.KST"},  // a new file in a folder found
      {"missing/x", "missing/x"},           // as typed when nothing matches
      {"new.kst", "new.kst"},
      {"", ""},
      {"1:x", "1:x"},                       // not a drive letter
      {"C:\\X.KES", "X.KES"},                 // the root is the current folder
      {"/etc/passwd", "etc/passwd"},
      {"\\\\charts\\flow.kst", "Charts/Flow.kst"},
      {"..\\X.KES", ""},                     // nothing outside the folder
      {"charts/../../x", ""},
      {"/", ""},
      {std::string("..\0x", 4), ""},        // a name no system call takes
      {"LONGFIL~.KES", "LongFileName.kes"},  // as FILES shows it
      {"longfil~.kes", "LongFileName.kes"},
      {"NOEXTEN~", "NoExtensionAtAll"},
      {"TWIN~.KES", "TWIN~.KES"},            // stands for none of these two
      {"TWINNAM~.KES", "TWINNAM~.KES"},
      {"SHORT.K~", "SHORT.K~"},              // a name FILES does not shorten
  };
  // An empty result means the name is refused. A name that merely matches nothing comes back
  // usable, so that a new file can be created under it.
  for (const auto& [typed, path] : cases) EXPECT_EQ(resolveFileName(typed), path) << typed;
}

TEST_F(Files, WrittenTextReadsBackAsNumbersAndLines) {
  TextOut out;
  out.create("t.txt");
  // readNumber takes the number and drops the rest of its line: after -12 the next call finds +7,
  // and the readLine after that starts at "line one".
  out.write("  -12 rest of line\r\n+7\nline one\r\n");
  out.write("\r\nline \xFE two\nlast without end");
  out.close();
  EXPECT_FALSE(out.isOpen());

  TextIn in;
  in.open("t.txt");
  EXPECT_EQ(in.readNumber(), -12);
  EXPECT_EQ(in.readNumber(), 7);
  EXPECT_EQ(in.readLine(), "line one");
  EXPECT_EQ(in.readLine(), "");
  EXPECT_EQ(in.readLine(), "line \xFE two");
  // Text after the last line end still counts as a line; only the read after it fails.
  EXPECT_EQ(in.readLine(), "last without end");
  EXPECT_THROW(in.readLine(), DiskFailure);
  EXPECT_THROW(in.readNumber(), DiskFailure);
  in.close();
}

// Letters, blanks, a lone sign and an empty file must all throw rather than read as 0.
TEST_F(Files, ReadNumberNeedsDigits) {
  for (const char* text : {"abc\r\n", "  \r\n", "-\r\n", ""}) {
    writeFile("n.txt", text);
    TextIn in;
    in.open("n.txt");
    EXPECT_THROW(in.readNumber(), DiskFailure) << text;
  }
}

TEST_F(Files, CreateEmptiesAnExistingFile) {
  writeFile("old.txt", "a long old content");
  TextOut out;
  out.create("old.txt");
  out.write("new");
  out.close();
  EXPECT_EQ(readFile("old.txt"), "new");
}

TEST_F(Files, FailuresTellAFullDiskApart) {
  // Turns the outcome of a step into a number: 0 for no failure, 1 for an ordinary one, 2 for a
  // full disk.
  auto failure = [](auto&& step) {
    try {
      step();
    } catch (const DiskFailure& f) {
      return f.full ? 2 : 1;
    }
    return 0;
  };
  EXPECT_EQ(failure([] { TextIn in; in.open("missing.txt"); }), 1);
  EXPECT_EQ(failure([] { TextOut out; out.create("no/such/folder.txt"); }), 1);
  EXPECT_EQ(failure([] { throwDiskFailure(ENOSPC); }), 2);
  // An exhausted disk quota counts as a full disk, like ENOSPC.
  EXPECT_EQ(failure([] { throwDiskFailure(EDQUOT); }), 2);
  EXPECT_EQ(failure([] { throwDiskFailure(EIO); }), 1);
  if (fs::exists("/dev/full")) {
    // All three steps are inside, because buffered text may meet the full device only at close.
    EXPECT_EQ(failure([] {
                TextOut out;
                out.create("/dev/full");
                out.write("some bytes");
                out.close();
              }),
              2);
  }
}

TEST_F(Files, InPlaceRewriteKeepsTheFileAndCutsItToTheNewLength) {
  writeFile("page.txt", "a long old content of the page");
  struct stat before {};
  ASSERT_EQ(::stat("page.txt", &before), 0);
  // The file starts with 30 bytes, so after "short" 25 old ones would remain if it were not cut.
  // The next text makes the file grow, and the last one empties it.
  for (const std::string text : {"short", "a much longer new content than the old one was", ""}) {
    const std::string previous = readFile("page.txt");
    InPlaceTextOut out;
    out.create("page.txt");
    out.out().write(text);
    EXPECT_EQ(readFile("page.txt"), previous) << "nothing is written before commit";
    out.commit();
    EXPECT_EQ(readFile("page.txt"), text);
    struct stat after {};
    ASSERT_EQ(::stat("page.txt", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file is rewritten where it lies, not replaced";
  }
  {
    // This one is destroyed without commit, so the text it holds must never reach the file.
    InPlaceTextOut uncommitted;
    writeFile("page.txt", "kept");
    uncommitted.create("page.txt");
    uncommitted.out().write("never written");
  }
  EXPECT_EQ(readFile("page.txt"), "kept");
  InPlaceTextOut fresh;
  fresh.create("new.txt");
  fresh.out().write("new");
  fresh.commit();
  EXPECT_EQ(readFile("new.txt"), "new");
}

// A page file is the program's own: a link planted at its name (to a file
// elsewhere, to a device, to nothing) is read as holding no page and
// replaced by a regular file; what it pointed at is untouched.
TEST_F(Files, OwnFilesAreNeverReadOrWrittenThroughWhatIsPlantedThere) {
  fs::create_directory("elsewhere");
  // Functions rather than ready links, since each round plants its own under the same name and
  // removes it at the end.
  const std::pair<const char*, std::function<void()>> planted[] = {
      {"a link to a file elsewhere", [] { fs::create_symlink("elsewhere/file", "P01.$$$"); }},
      {"a link to /dev/null", [] { fs::create_symlink("/dev/null", "P01.$$$"); }},
      {"a dangling link", [] { fs::create_symlink("elsewhere/none", "P01.$$$"); }},
  };
  for (const auto& [what, plant] : planted) {
    SCOPED_TRACE(what);
    writeFile("elsewhere/file", "a person's file");
    plant();
    TextIn in;
    try {
      in.openOwn("P01.$$$");
      ADD_FAILURE() << "read through";
    } catch (const DiskFailure& failure) {
      // No system error number is given, not even for the dangling link, where following it would
      // have ended in ENOENT.
      EXPECT_EQ(failure.errnum, 0);
    }
    InPlaceTextOut page;
    page.create("P01.$$$");
    page.out().write("a page");
    page.commit();
    EXPECT_FALSE(fs::is_symlink("P01.$$$"));
    EXPECT_TRUE(fs::is_regular_file("P01.$$$"));
    EXPECT_EQ(readFile("P01.$$$"), "a page");
    in.openOwn("P01.$$$");
    EXPECT_EQ(in.readLine(), "a page");
    EXPECT_EQ(readFile("elsewhere/file"), "a person's file");
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(fs::exists("elsewhere/none"));
    fs::remove("P01.$$$");
  }
  // A pipe or a folder there is neither read, written nor removed: a failure.
  ASSERT_EQ(::mkfifo("PIPE", 0600), 0);
  fs::create_directory("FOLDER");
  // An ordinary open of a pipe waits until the other end is opened, so it matters that both calls
  // return at all.
  for (const char* name : {"PIPE", "FOLDER"}) {
    SCOPED_TRACE(name);
    TextIn in;
    EXPECT_THROW(in.openOwn(name), DiskFailure);
    InPlaceTextOut page;
    EXPECT_THROW(page.create(name), DiskFailure);
  }
  EXPECT_EQ(fs::status("PIPE").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory("FOLDER"));
}

// A failed close of a written page file is a failed write: the old record
// is put back.
TEST_F(Files, InPlaceRewriteWhoseCloseFailsPutsTheOldBytesBack) {
  writeFile("P01.$$$", "the old record");
  int closes = 0;
  // Only the first close fails. Later calls go through, which leaves the way open for putting the
  // old record back.
  setFileFaultHook([&](FileCall call) { return call == FileCall::Close && ++closes == 1 ? EIO : 0; });
  InPlaceTextOut page;
  page.create("P01.$$$");
  page.out().write("a new one");
  EXPECT_THROW(page.commit(), DiskFailure);
  setFileFaultHook(nullptr);
  EXPECT_TRUE(page.oldKept());
  EXPECT_EQ(readFile("P01.$$$"), "the old record");
}

TEST_F(Files, InPlaceRewriteOfAHugeFile) {
  // Larger than a copy is kept of: written over all the same, but a failure
  // cannot put it back.
  writeFile("huge.txt", std::string((1 << 20) + 1, 'h'));
  {
    InPlaceTextOut huge;
    huge.create("huge.txt");
    huge.out().write("small now");
    huge.commit();
  }
  EXPECT_EQ(readFile("huge.txt"), "small now");
  writeFile("huge.txt", std::string((1 << 20) + 1, 'h'));
  // No copy is read from a file of this size, so the write directly follows the open. For a
  // smaller file the read comes between them.
  test::FileFaultAt fault(2, EIO);  // the write
  InPlaceTextOut huge;
  huge.create("huge.txt");
  huge.out().write("small now");
  EXPECT_THROW(huge.commit(), DiskFailure);
  EXPECT_FALSE(huge.oldKept());
}

// A first run without a fault counts the file calls of a rewrite; then the rewrite is repeated
// with call 1, call 2 and so on failing, for a full disk and for an I/O error. A file call added
// to the rewrite is thus covered without changing the test.
TEST_F(Files, InPlaceRewriteThatFailsPutsTheOldBytesBack) {
  const std::string old = "the old record, longer than the new one";
  // Tells whether the rewrite succeeded. On failure it also checks that oldKept() says the old
  // bytes are there, even when create itself was what failed.
  auto rewrite = [](const std::string& text) {
    InPlaceTextOut out;
    try {
      out.create("page.txt");
      out.out().write(text);
      out.commit();
    } catch (const DiskFailure&) {
      EXPECT_TRUE(out.oldKept());
      return false;
    }
    return true;
  };
  // One text is shorter than the old record and one twice as long, so putting back has to restore
  // lost bytes in one case and cut off extra ones in the other.
  for (const std::string& text : {std::string("short"), old + old}) {
    writeFile("page.txt", old);
    int calls = 0;
    {
      // Calls are numbered from 1, so position 0 fails none and the object only counts.
      test::FileFaultAt count(0, 0);
      ASSERT_TRUE(rewrite(text));
      calls = count.calls();
    }
    ASSERT_GE(calls, 4) << "open, read, write, ftruncate";
    for (int errnum : {ENOSPC, EIO})
      for (int n = 1; n <= calls; ++n) {
        writeFile("page.txt", old);
        test::FileFaultAt fault(n, errnum);
        EXPECT_FALSE(rewrite(text)) << fault.failedCall();
        EXPECT_EQ(readFile("page.txt"), old) << "call " << n << " (" << fault.failedCall() << ") failed";
      }
  }

  // A disk that takes no write at all: the old bytes cannot be put back.
  writeFile("page.txt", old);
  // Every write fails, including the one that would restore the old bytes, and oldKept() has to
  // admit it.
  setFileFaultHook([](FileCall call) { return call == FileCall::Write ? EIO : 0; });
  InPlaceTextOut out;
  out.create("page.txt");
  out.out().write("new");
  EXPECT_THROW(out.commit(), DiskFailure);
  setFileFaultHook(nullptr);
  EXPECT_FALSE(out.oldKept());
}

TEST_F(Files, ListingHoldsOrdinaryVisibleFilesOnly) {
  writeFile("CHART.KST", "");
  writeFile("P01.$$$", "");
  writeFile(".hidden", "");
  fs::create_directory("folder");
  fs::create_symlink("CHART.KST", "link");
  fs::create_symlink("nowhere", "dangling");
  // A link counts as what it leads to: the one to CHART.KST is listed, the dangling one is not.
  // The program's own page file is listed like any other.
  std::vector<std::string> listed = listOrdinaryFiles(".");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"CHART.KST", "P01.$$$", "link"}));
  EXPECT_THROW(listOrdinaryFiles("no-such-folder"), DiskFailure);
  EXPECT_TRUE(listOrdinaryFiles("folder").empty());
}

TEST_F(Files, ReplacementTakesTheOldFilesPlaceOnlyOnCommit) {
  writeFile("chart", "old");
  ::chmod("chart", 0604);
  {
    ReplacingTextOut out;
    out.create("chart");
    out.write("new but unfinished");
  }  // abandoned
  EXPECT_EQ(readFile("chart"), "old");
  // The unfinished text must not stay behind under another name either.
  EXPECT_EQ(names("."), std::vector<std::string>{"chart"});

  ReplacingTextOut out;
  out.create("chart");
  out.write("new");
  EXPECT_EQ(readFile("chart"), "old");
  out.commit();
  EXPECT_EQ(readFile("chart"), "new");
  EXPECT_EQ(names("."), std::vector<std::string>{"chart"});
  struct stat info;
  ASSERT_EQ(::stat("chart", &info), 0);
  // The new file takes over the old one's permissions. 0604 is unusual enough not to come from the
  // common default modes.
  EXPECT_EQ(info.st_mode & 0777, 0604u);
}

TEST_F(Files, ReplacementOfANewFileLeavesNothingWhenAbandoned) {
  {
    ReplacingTextOut out;
    out.create("fresh");
    out.write("x");
  }
  EXPECT_TRUE(names(".").empty());
  ReplacingTextOut out;
  out.create("fresh");
  out.write("x");
  out.commit();
  EXPECT_EQ(readFile("fresh"), "x");
}

// A device must not be replaced by a regular file. create and write stand outside the try, so the
// full device has to be reported by commit and not earlier.
TEST_F(Files, ReplacementWritesDevicesDirectly) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ReplacingTextOut out;
  out.create("/dev/full");
  out.write("bytes");
  try {
    out.commit();
    ADD_FAILURE() << "a full device took the bytes";
  } catch (const DiskFailure& f) {
    EXPECT_TRUE(f.full);
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace kestra
