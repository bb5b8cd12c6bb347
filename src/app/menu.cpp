#include "app/menu.h"

#include <array>

#include "edit/erase.h"
#include "edit/move.h"
#include "model/keyboard.h"
#include "print/print_command.h"
#include "store/chart_files.h"
#include "store/files_command.h"
#include "store/new_quit.h"
#include "store/page_commands.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {

namespace {

// The command table: number, name, Alt+letter scan code, routine.
constexpr std::array<MenuCommand, kMenuCommands> kCommands{{
    {1, "QUIT", 0x10, quitProgram},
    {2, "ERASE", 0x12, eraseCommand},
    {3, "RECOVER", 0x13, recoverCell},
    {4, "UNERASE", 0x16, unEraseCommand},
    {5, "INSERT PAGE", 0x17, insertPage},
    {6, "PRINT", 0x19, printCommand},
    {7, "APPEND PAGE", 0x1E, insertPage},
    {8, "SAVE", 0x1F, saveChart},
    {9, "DELETE PAGE", 0x20, deletePage},
    {10, "FILES", 0x21, listFiles},
    {11, "GOTO PAGE", 0x22, gotoPage},
    {12, "LOAD", 0x26, loadChart},
    {13, "NEW", 0x31, newChart},
    {14, "MOVE", 0x32, moveCommand},
}};

// Character keyScan + 17 at position n means command n.
constexpr std::string_view kLookup = "!#$'(*/01237BC";

constexpr char kEnter = 13;
constexpr char kEsc = 27;

}  // namespace

const MenuCommand* menuCommands() { return kCommands.data(); }

int commandForScan(int scan) {
  const int code = scan + 17;
  if (code < 1 || code > 255) return 0;
  const size_t at = kLookup.find(static_cast<char>(code));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void runMenuCommand(Editor& e) {
  e.st.menuChoice = static_cast<int16_t>(commandForScan(e.st.keyScan));
  if (e.st.menuChoice != 0) {
    confirmCommand(e);
    if (e.st.promptAnswer != std::string(1, kEsc)) {
      kCommands[static_cast<size_t>(e.st.menuChoice - 1)].run(e);
      if (e.st.restartFlag == 1) return;  // NEW went through: a fresh chart follows
    }
    showHotkeyLine(e);
    showStatusLine(e);
  }
  drainKeyboard(e);
}

void confirmCommand(Editor& e) {
  e.pf.tone.tone(360, 1);
  e.st.messageText = e.menuName[static_cast<size_t>(e.st.menuChoice)] + "  (Enter or Esc)";
  showMessage(e);
  e.st.hintColumn = static_cast<int16_t>(e.st.messageText.find('(') + 2);
  // Keys typed ahead count: no drain before the wait.
  for (;;) {
    e.st.promptAnswer = nextKeyText(e);
    if (e.st.promptAnswer == std::string(1, kEnter) || e.st.promptAnswer == std::string(1, kEsc)) break;
    beep(e);
  }
  writeText(e.scr, kMessageRow, e.st.hintColumn, std::string(15, ' '), false);
}

}  // namespace kestra
