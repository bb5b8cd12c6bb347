#include "app/menu.h"

#include <array>

#include "edit/erase.h"
#include "edit/move.h"
#include "model/commands.h"
#include "model/keyboard.h"
#include "platform/keys.h"
#include "print/print_command.h"
#include "store/chart_files.h"
#include "store/files_command.h"
#include "store/new_quit.h"
#include "store/page_commands.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {

namespace {

// The routine of each command, in the menu order of kCommandNames, and what
// the undo history compares its effect with.
struct CommandRow {
  CommandRoutine run;
  StepKind step;
};
constexpr std::array<CommandRow, kMenuCommands> kRoutines{{
    {quitProgram, StepKind::None},      // QUIT
    {eraseCommand, StepKind::Cells},    // ERASE
    {recoverCell, StepKind::Cells},     // RECOVER
    {unEraseCommand, StepKind::Cells},  // UNERASE
    {insertPage, StepKind::Pages},      // INSERT PAGE
    {printCommand, StepKind::None},     // PRINT
    {insertPage, StepKind::Pages},      // APPEND PAGE
    {saveChart, StepKind::None},        // SAVE
    {deletePage, StepKind::Pages},      // DELETE PAGE
    {listFiles, StepKind::None},        // FILES
    {gotoPage, StepKind::None},         // GOTO PAGE
    {loadChart, StepKind::Chart},       // LOAD
    {newChart, StepKind::Chart},        // NEW
    {moveCommand, StepKind::Cells},     // MOVE
}};
}  // namespace

CommandRoutine commandRoutine(int number) { return kRoutines[static_cast<size_t>(number - 1)].run; }

StepKind commandStepKind(int number) { return kRoutines[static_cast<size_t>(number - 1)].step; }

void runMenuCommand(Editor& e) {
  e.st.menuChoice = static_cast<int16_t>(commandForScan(e.st.keyScan));
  if (e.st.menuChoice != 0) {
    confirmCommand(e);
    if (e.st.promptAnswer != std::string(1, kCharEsc)) {
      commandRoutine(e.st.menuChoice)(e);
      if (e.st.restartFlag == 1) return;  // NEW went through: a fresh chart follows
    }
    showHotkeyLine(e);
    showStatusLine(e);
  }
  drainKeyboard(e);
}

void confirmCommand(Editor& e) {
  e.pf.tone.tone(360, 1);
  showMessage(e, e.menuName[static_cast<size_t>(e.st.menuChoice)] + "  (Enter or Esc)");
  e.st.hintColumn = static_cast<int16_t>(e.st.messageText.find('(') + 2);
  // Keys typed ahead count: no drain before the wait.
  for (;;) {
    e.st.promptAnswer = nextKeyText(e);
    if (e.st.promptAnswer == std::string(1, kCharEnter) || e.st.promptAnswer == std::string(1, kCharEsc)) break;
    beep(e);
  }
  writeText(e.scr, kMessageRow, e.st.hintColumn, std::string(15, ' '), false);
}

}  // namespace kestra
