#include "app/editor_loop.h"

#include "app/menu.h"
#include "edit/text_entry.h"
#include "model/keyboard.h"
#include "platform/keys.h"
#include "store/new_quit.h"
#include "store/page_commands.h"
#include "ui/cursor.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

// Closing the window asks like QUIT does, with QUIT's name on the message line.
void closeWindow(Editor& e) {
  showMessage(e, e.menuName[1]);
  quitProgram(e);
  showHotkeyLine(e);
  showStatusLine(e);
}

bool isCharacterRoute(int scan) {
  return (scan >= 0x02 && scan <= 0x0D) || (scan >= 0x10 && scan <= 0x1B) ||
         (scan >= 0x1E && scan <= 0x39) || scan == kScanKeypadMinus || scan == kScanKeypadPlus;
}

}  // namespace

void dispatchKey(Editor& e) {
  const int scan = e.st.keyScan;
  switch (scan) {
    case kScanEsc:
    case kScanKeypad5:
      return;
    case kScanBackspace:
      eraseBack(e);
      return;
    case kScanTab:
      cycleMenu(e);
      return;
    case kScanEnter:
      finishLine(e);
      return;
    case kScanIns:
      if (e.st.keyShift == 0)
        insertSpace(e);
      else
        insertBlankLine(e);
      return;
    case kScanDel:
      if (e.st.keyShift == 0)
        deleteCharacter(e);
      else
        clearToLineEnd(e);
      return;
    case kScanPgUp:
    case kScanPgDn:
      changePage(e);
      return;
    case kScanHome:
    case kScanUp:
    case kScanLeft:
    case kScanRight:
    case kScanEnd:
    case kScanDown:
      if (e.st.keyShift == 0)
        moveTextCursor(e);
      else
        moveCellCursor(e);
      return;
    default:
      break;
  }
  if ((scan >= kScanF1 && scan <= kScanF10) || (scan >= kScanShiftF1 && scan <= kScanAltF10)) {
    placeSymbol(e);
    return;
  }
  if (isCharacterRoute(scan)) {
    if (e.st.keyChar == 0)
      runMenuCommand(e);
    else
      typeCharacter(e, static_cast<uint8_t>(e.st.keyChar));
  }
}

void runEditorLoop(Editor& e) {
  for (;;) {
    if (e.st.restartFlag == 1) return;
    if (e.pf.keyboard.takeCloseRequest()) {
      closeWindow(e);
      continue;
    }
    readKey(e);
    if (e.pf.keyboard.takeCloseRequest()) {
      closeWindow(e);
      continue;
    }
    dispatchKey(e);
  }
}

}  // namespace kestra
