#include "app/editor_loop.h"

#include "app/menu.h"
#include "edit/text_entry.h"
#include "model/commands.h"
#include "model/keyboard.h"
#include "platform/keys.h"
#include "store/new_quit.h"
#include "store/page_commands.h"
#include "store/undo.h"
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

bool isFunctionKey(int scan) {
  return (scan >= kScanF1 && scan <= kScanF10) || (scan >= kScanShiftF1 && scan <= kScanAltF10);
}

// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo. Their characters are below
// 32, which text entry ignores, so no key of the editor changes its meaning.
bool isUndoKey(const EditorState& st) {
  return st.keyChar == kCharCtrlZ && st.keyScan == kScanZ && st.keyShift == 0;
}
bool isRedoKey(const EditorState& st) {
  return (st.keyChar == kCharCtrlY && st.keyScan == kScanY) ||
         (st.keyChar == kCharCtrlZ && st.keyScan == kScanZ && st.keyShift != 0);
}

// What the undo history makes of the key dispatchKey is about to route.
StepKind stepKindOf(const EditorState& st) {
  const int scan = st.keyScan;
  switch (scan) {
    case kScanBackspace:
    case kScanEnter:
    case kScanIns:
    case kScanDel:
      return StepKind::Cells;
    case kScanHome:
    case kScanUp:
    case kScanLeft:
    case kScanRight:
    case kScanEnd:
    case kScanDown:
      return st.keyShift == 0 ? StepKind::TextCursor : StepKind::None;
    default:
      break;
  }
  if (isFunctionKey(scan)) return StepKind::Cells;
  if (!isCharacterRoute(scan)) return StepKind::None;
  if (st.keyChar != 0) return StepKind::Typing;
  const int command = commandForScan(scan);
  return command == 0 ? StepKind::None : commandStepKind(command);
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
  if (isFunctionKey(scan)) {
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
  finishRestartStep(e);
  for (;;) {
    if (e.st.restartFlag == 1) return;
    if (e.pf.keyboard.takeCloseRequest()) {
      clearUndoMessage(e);
      closeWindow(e);
      continue;
    }
    readKey(e);
    clearUndoMessage(e);
    if (e.pf.keyboard.takeCloseRequest()) {
      closeWindow(e);
      continue;
    }
    if (isUndoKey(e.st)) {
      undoStep(e);
      continue;
    }
    if (isRedoKey(e.st)) {
      redoStep(e);
      continue;
    }
    beginStep(e, stepKindOf(e.st));
    dispatchKey(e);
    endStep(e);
  }
}

}  // namespace kestra
