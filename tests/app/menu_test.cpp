#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/menu.h"
#include "app/commands.h"
#include "platform/pc_keys.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"

namespace kestra {
namespace {

using Tones = std::vector<std::pair<int, int>>;
const std::pair<int, int> kChooseTone{360, 1};
const std::pair<int, int> kBeep{800, 4};

void enter(test::TestEditor& t) { t.key(13, 0x1C); }
void esc(test::TestEditor& t) { t.key(27, 0x01); }

// The editor as the editor loop hands it over for Alt+letter.
void altKey(test::TestEditor& t, int scan) {
  t.e.st.keyChar = 0;
  t.e.st.keyScan = static_cast<int16_t>(scan);
}

TEST(MenuTable, AltAndTheFirstLetterOfEachNameChooseIt) {
  test::TestEditor t;
  t.start();
  for (int n = 1; n <= kMenuCommands; ++n) {
    const std::string name(command(n).name);
    SCOPED_TRACE(name);
    const auto key = pcCharKeyFor(static_cast<char>(std::tolower(name[0])), Mods{.alt = true});
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ch, 0);
    EXPECT_EQ(commandForScan(key->scan), n);
  }
}

TEST(MenuTable, NamesInMenuOrderWithWhatUndoMakesOfThem) {
  const struct {
    const char* name;
    StepKind step;
  } rows[] = {
      {"QUIT", StepKind::None},         {"ERASE", StepKind::Cells},       {"RECOVER", StepKind::Cells},
      {"UNERASE", StepKind::Cells},     {"INSERT PAGE", StepKind::Pages}, {"PRINT", StepKind::None},
      {"APPEND PAGE", StepKind::Pages}, {"SAVE", StepKind::None},         {"DELETE PAGE", StepKind::Pages},
      {"FILES", StepKind::None},        {"GOTO PAGE", StepKind::None},    {"LOAD", StepKind::Chart},
      {"NEW", StepKind::Chart},         {"MOVE", StepKind::Cells},
  };
  static_assert(std::size(rows) == kMenuCommands);
  for (int n = 1; n <= kMenuCommands; ++n) {
    EXPECT_EQ(command(n).name, rows[n - 1].name);
    EXPECT_EQ(command(n).step, rows[n - 1].step) << rows[n - 1].name;
    EXPECT_NE(command(n).run, nullptr);
  }
}

// INSERT PAGE and APPEND PAGE are told apart by their rows, not by the message line.
TEST(MenuTable, InsertAndAppendPageComeInBeforeAndAfterTheCurrentPage) {
  for (const int n : {5, 7}) {
    test::InTempFolder folder;  // the page files
    test::TestEditor t;
    t.start();
    t.e.st.messageText = "neither";
    command(n).run(t.e);
    EXPECT_EQ(t.e.st.pageCount, 2);
    EXPECT_EQ(t.e.st.currentPage, n == 5 ? 1 : 2) << command(n).name;
  }
}

TEST(MenuTable, OtherScanCodesNameNoCommand) {
  // Alt+W, Alt+T, Alt+O, Alt+K, Alt+Z, Alt+digit 1, Space, scan 0 and the top of the range.
  for (int scan : {0x11, 0x14, 0x18, 0x25, 0x2C, 0x02, 0x39, 0x00, 0xEE, 0xFF}) {
    EXPECT_EQ(commandForScan(scan), 0) << std::hex << scan;
  }
}

TEST(ConfirmCommand, ToneThenNameWithHintWhileWaiting) {
  test::TestEditor t;
  t.start();
  t.e.st.menuChoice = 1;
  // No key queued: the wait throws, leaving the screen as the user sees it.
  EXPECT_THROW(confirmCommand(t.e), test::OutOfKeys);
  EXPECT_EQ(t.tone.tones, Tones{kChooseTone});
  EXPECT_EQ(t.e.st.messageText, "QUIT  (Enter or Esc)");
  EXPECT_EQ(t.screen.textAt(11, 2, 30), std::string(" QUIT  (Enter or Esc)") + std::string(9, ' '));
  EXPECT_EQ(t.e.st.hintColumn, 8);
}

TEST(ConfirmCommand, EnterRemovesTheHintAndKeepsTheName) {
  test::TestEditor t;
  t.start();
  t.e.st.menuChoice = 7;
  enter(t);
  confirmCommand(t.e);
  EXPECT_EQ(t.e.st.promptAnswer, "\r");
  EXPECT_EQ(t.e.st.messageText, "APPEND PAGE  (Enter or Esc)");
  EXPECT_EQ(t.e.st.hintColumn, 15);
  EXPECT_EQ(t.screen.textAt(11, 3, 11), "APPEND PAGE");
  EXPECT_EQ(t.screen.textAt(11, 14, 18), std::string(18, ' '));
}

TEST(ConfirmCommand, OtherKeysBeepAndAreIgnored) {
  test::TestEditor t;
  t.start();
  t.e.st.menuChoice = 2;
  t.type("Y");
  t.key(0, 0x3B);  // F1
  t.key(32, 0x39);
  esc(t);
  confirmCommand(t.e);
  EXPECT_EQ(t.e.st.promptAnswer, "\x1b");
  EXPECT_EQ(t.tone.tones, (Tones{kChooseTone, kBeep, kBeep, kBeep}));
  EXPECT_TRUE(t.keyboard.keys.empty());
}

TEST(RunMenuCommand, EscRunsNothingAndRestoresBothLines) {
  test::TestEditor t;
  t.start();
  altKey(t, 0x21);  // FILES would ask for a drive and need more keys
  esc(t);
  runMenuCommand(t.e);
  EXPECT_EQ(t.e.st.menuChoice, 10);
  EXPECT_EQ(t.tone.tones, Tones{kChooseTone});
  EXPECT_TRUE(t.keyboard.keys.empty());
  EXPECT_EQ(t.e.st.messageText, "Alt");
  EXPECT_EQ(t.screen.textAt(11, 3, 3), "Alt");
  EXPECT_EQ(t.screen.textAt(13, 3, 11), "Page 1 of 1");
}

TEST(RunMenuCommand, EnterRunsTheCommandThenRestores) {
  test::TestEditor t;
  t.start();
  altKey(t, 0x21);  // FILES
  enter(t);
  t.type("a");      // the drive
  enter(t);
  t.type("q");      // "Press any key to continue."
  runMenuCommand(t.e);
  EXPECT_TRUE(t.keyboard.keys.empty());  // FILES took its keys
  EXPECT_EQ(t.tone.tones, Tones{kChooseTone});
  EXPECT_EQ(t.e.st.messageText, "Alt");
  EXPECT_EQ(t.screen.textAt(13, 3, 11), "Page 1 of 1");
  EXPECT_GT(t.keyboard.polls, 0);  // keys typed meanwhile are thrown away
}

TEST(RunMenuCommand, RestartReturnsAtOnce) {
  test::TestEditor t;
  t.start();
  altKey(t, 0x21);  // FILES, run as if it had ended the editor loop
  enter(t);
  t.type("a");
  enter(t);
  t.type("q");
  t.e.st.restartFlag = 1;
  runMenuCommand(t.e);
  EXPECT_TRUE(t.keyboard.keys.empty());
  EXPECT_EQ(t.keyboard.polls, 0);  // returned at once, without the drain
}

TEST(RunMenuCommand, AltWRunsNothingSilently) {
  test::TestEditor t;
  t.start();
  altKey(t, 0x11);
  runMenuCommand(t.e);  // would throw OutOfKeys if it waited for a key
  EXPECT_EQ(t.e.st.menuChoice, 0);
  EXPECT_TRUE(t.tone.tones.empty());
  EXPECT_GT(t.keyboard.polls, 0);  // the keyboard was drained
}

}  // namespace
}  // namespace kestra
