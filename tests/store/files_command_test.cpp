#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "store/files_command.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;
using Tones = std::vector<std::pair<int, int>>;
const std::pair<int, int> kBeep{800, 4};

// A fresh folder that is the current directory for the life of the object.
struct TempDirHere : test::InTempFolder {
  static void touch(const std::string& name) { std::ofstream(name) << "x"; }
};

TEST(ListingName, EightDotThreeLayout) {
  const std::pair<const char*, const char*> cases[] = {
      {"CHART.FLO", "CHART   .FLO"},
      {"P01.$$$", "P01     .$$$"},
      {"A.B", "A       .B  "},
      {"README", "README      "},
      {"ABCDEFGH.TXT", "ABCDEFGH.TXT"},
      {"notes.md", "notes   .md "},
      // Names that do not fit are cut, the cut marked with "~".
      {"ABCDEFGHI.TXT", "ABCDEFG~.TXT"},
      {"longfilename", "longfil~    "},
      {"page.html", "page    .ht~"},
      {"archive.tar.gz", "archive~.gz "},
      {"a.b.c", "a.b     .c  "},
      {"verylongname.jpeg", "verylon~.jp~"},
      {"trailing.", "trailing.   "},
      {".profile", ".profile    "},
  };
  for (auto [name, shown] : cases) {
    EXPECT_EQ(listingName(name), shown) << name;
  }
}

// Everything FILES needs after the drive question: the letter, Enter, and a
// key for "Press any key to continue.".
void chooseDrive(test::TestEditor& t, const char* letter) {
  t.type(letter);
  t.key(13, 0x1C);
  t.type("q");
}

TEST(FilesCommand, DriveQuestionRefusesAllButABCD) {
  TempDirHere here;
  TempDirHere::touch("ONE.TXT");
  test::TestEditor t;
  t.start();
  for (const char* wrong : {"x", "E", "1"}) {
    t.type(wrong);
    t.key(13, 0x1C);
  }
  t.key(13, 0x1C);  // empty answer
  t.key(27, 0x01);  // Esc
  chooseDrive(t, "b");
  t.keyboard.keys.pop_back();  // stop at "Press any key" to see the listing
  EXPECT_THROW(listFiles(t.e), test::OutOfKeys);
  EXPECT_EQ(t.tone.tones, Tones(5, kBeep));
  EXPECT_EQ(t.screen.textAt(1, 1, 13), "ONE     .TXT ");
}

TEST(FilesCommand, EveryDriveLetterIsAccepted) {
  TempDirHere here;
  for (const char* letter : {"A", "B", "C", "D", "a", "b", "c", "d"}) {
    SCOPED_TRACE(letter);
    test::TestEditor t;
    t.start();
    chooseDrive(t, letter);
    listFiles(t.e);
    EXPECT_TRUE(t.tone.tones.empty());
    EXPECT_TRUE(t.keyboard.keys.empty());
  }
}

// The 12-character names on a listing row, read from the screen.
std::vector<std::string> namesOnRow(const Screen& s, int row) {
  std::vector<std::string> names;
  for (int col = 1; col + 11 <= kTextCols; col += 13) {
    const std::string name(s.textAt(row, col, 12));
    if (name == std::string(12, ' ')) break;
    names.push_back(name);
  }
  return names;
}

TEST(FilesCommand, ListsOrdinaryFilesInRowsOfSix) {
  TempDirHere here;
  const std::vector<std::string> files = {"CHART.FLO", "P01.$$$", "README", "A.B",  "notes.md",
                                          "ABCDEFGH.TXT", "longfilename.text", "x.tar.gz"};
  for (const auto& f : files) TempDirHere::touch(f);
  TempDirHere::touch(".hidden");
  fs::create_directory("SUBDIR");

  test::TestEditor t;
  t.start();
  chooseDrive(t, "a");
  // Capture the listing as the user sees it, before the workspace comes back.
  t.keyboard.keys.pop_back();
  EXPECT_THROW(listFiles(t.e), test::OutOfKeys);

  std::vector<std::string> shown = namesOnRow(t.screen, 1);
  ASSERT_EQ(shown.size(), 6u);
  const std::vector<std::string> second = namesOnRow(t.screen, 2);
  ASSERT_EQ(second.size(), 2u);
  shown.insert(shown.end(), second.begin(), second.end());
  for (int col = 13; col < 78; col += 13) EXPECT_EQ(t.screen.textAt(1, col, 1), " ") << col;
  EXPECT_EQ(t.screen.textAt(1, 78, 3), "   ");
  EXPECT_EQ(t.screen.textAt(3, 1, 80), std::string(80, ' '));

  std::vector<std::string> expected = {"CHART   .FLO", "P01     .$$$", "README      ", "A       .B  ",
                                       "notes   .md ", "ABCDEFGH.TXT", "longfil~.te~", "x.tar   .gz "};
  std::sort(shown.begin(), shown.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(t.screen.textAt(23, 1, 19), std::string(19, ' '));
  EXPECT_EQ(t.screen.textAt(25, 1, 26), "Press any key to continue.");
}

TEST(FilesCommand, LongListingScrolls) {
  TempDirHere here;
  // 25 lines: six names on each of 24, one on the last.
  for (int i = 0; i < 6 * 24 + 1; ++i) TempDirHere::touch("F" + std::to_string(1000 + i) + ".DAT");
  test::TestEditor t;
  t.start();
  chooseDrive(t, "c");
  t.keyboard.keys.pop_back();
  EXPECT_THROW(listFiles(t.e), test::OutOfKeys);
  // The first line scrolled away; the last stands on row 24, above the prompt.
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(namesOnRow(t.screen, row).size(), 6u) << row;
  EXPECT_EQ(namesOnRow(t.screen, 24).size(), 1u);
  EXPECT_EQ(t.screen.textAt(25, 1, 26), "Press any key to continue.");
}

TEST(FilesCommand, FolderWithoutOrdinaryFiles) {
  TempDirHere here;
  fs::create_directory("ONLYDIR");
  TempDirHere::touch(".dotfile");
  test::TestEditor t;
  t.start();
  chooseDrive(t, "d");
  t.keyboard.keys.pop_back();
  EXPECT_THROW(listFiles(t.e), test::OutOfKeys);
  EXPECT_TRUE(t.tone.tones.empty());
  EXPECT_EQ(t.screen.textAt(1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(t.screen.textAt(23, 1, 19), "No files available.");
  EXPECT_EQ(t.screen.textAt(25, 1, 26), "Press any key to continue.");
}

TEST(FilesCommand, EditingScreenComesBackUnchanged) {
  TempDirHere here;
  TempDirHere::touch("KEEP.ME");
  test::TestEditor t;
  t.start();
  test::placeCursor(t.e, 5, 3);
  t.e.st.chartSaved = 0;
  t.e.st.redrawLeft = t.e.st.redrawRight = 2;
  chooseDrive(t, "A");
  listFiles(t.e);
  EXPECT_EQ(t.e.st.cursorRow, 5);
  EXPECT_EQ(t.e.st.cursorCol, 3);
  EXPECT_EQ(t.e.st.chartSaved, 0);
  EXPECT_EQ(t.e.st.pageCount, 1);
  EXPECT_EQ(t.e.st.redrawLeft, 1);
  EXPECT_EQ(t.e.st.redrawTop, 1);
  EXPECT_EQ(t.e.st.redrawRight, 4);
  EXPECT_EQ(t.e.st.redrawBottom, 12);
  // The listing is gone and the folder is as it was.
  EXPECT_EQ(t.screen.textAt(25, 1, 26), std::string(26, ' '));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"KEEP.ME"});
}

}  // namespace
}  // namespace kestra
