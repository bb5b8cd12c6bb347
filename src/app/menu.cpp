/*
 * Runs the command chosen by Alt+letter once it has been confirmed with Enter. runMenuCommand
 * stores the number in menuChoice, which confirmCommand reads for the name, and confirmCommand
 * leaves its answer in promptAnswer.
 */
#include "app/menu.h"

#include <string>

#include "app/commands.h"
#include "model/keyboard.h"
#include "platform/keys.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {

void runMenuCommand(Editor& e) {
  e.st.menuChoice = static_cast<int16_t>(commandForScan(e.st.keyScan));
  if (e.st.menuChoice != 0) {
    confirmCommand(e);
    if (e.st.promptAnswer != std::string(1, kCharEsc)) {
      command(e.st.menuChoice).run(e);
      // The lines are not redrawn here, since runControlLoop draws the whole workspace again.
      if (e.st.restartFlag == 1) return;  // NEW went through: a fresh chart follows
    }
    showHotkeyLine(e);
    showStatusLine(e);
  }
  drainKeyboard(e);
}

void confirmCommand(Editor& e) {
  e.pf.tone.tone(360, 1);
  showMessage(e, std::string(command(e.st.menuChoice).name) + "  (Enter or Esc)");
  // In "ERASE  (Enter or Esc)" the bracket is at index 7, so hintColumn becomes 9.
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
