#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/menu.h"
#include "edit/erase.h"
#include "edit/move.h"
#include "print/print_command.h"
#include "store/chart_files.h"
#include "store/files_command.h"
#include "store/new_quit.h"
#include "store/page_commands.h"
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

TEST(MenuTable, HotkeysNamesAndRoutines) {
  struct Row {
    int scan;
    const char* name;
    void (*run)(Editor&);
  };
  const Row rows[kMenuCommands] = {
      {0x10, "QUIT", quitProgram},        {0x12, "ERASE", eraseCommand},
      {0x13, "RECOVER", recoverCell},     {0x16, "UNERASE", unEraseCommand},
      {0x17, "INSERT PAGE", insertPage},  {0x19, "PRINT", printCommand},
      {0x1E, "APPEND PAGE", insertPage},  {0x1F, "SAVE", saveChart},
      {0x20, "DELETE PAGE", deletePage},  {0x21, "FILES", listFiles},
      {0x22, "GOTO PAGE", gotoPage},      {0x26, "LOAD", loadChart},
      {0x31, "NEW", newChart},            {0x32, "MOVE", moveCommand},
  };
  test::TestEditor t;
  t.start();
  const MenuCommand* table = menuCommands();
  ASSERT_NE(table, nullptr);
  for (int i = 0; i < kMenuCommands; ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(table[i].number, i + 1);
    EXPECT_EQ(table[i].name, rows[i].name);
    EXPECT_EQ(table[i].name, t.e.menuName[static_cast<size_t>(i + 1)]);
    EXPECT_EQ(table[i].hotkeyScan, rows[i].scan);
    EXPECT_EQ(table[i].run, rows[i].run);
    EXPECT_EQ(commandForScan(rows[i].scan), i + 1);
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
