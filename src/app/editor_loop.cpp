/*
 * Waits for a key, pointer event or close request and carries each one out until restartFlag is 1.
 * A key is first checked for undo and redo, then routeOf names its route. Both stepKindOf and
 * dispatchKey work from that route, so the undo history and the handler agree about what the key
 * does. A pointer event is either turned into a page key or moves a cursor directly, inside a step
 * of its own. Handlers take the key from keyChar, keyScan and keyShift in the editor state, so
 * these must be set before dispatchKey runs.
 */
#include "app/editor_loop.h"

#include "app/menu.h"
#include "edit/text_entry.h"
#include "app/commands.h"
#include "model/keyboard.h"
#include "platform/keys.h"
#include "store/new_quit.h"
#include "store/page_commands.h"
#include "store/undo.h"
#include "ui/cursor.h"
#include "ui/pointer.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

// Closing the window asks like QUIT does, with QUIT's name on the message line.
void closeWindow(Editor& e) {
  showMessage(e, std::string(command(1).name));
  quitProgram(e);
  // Reached only when quitProgram returns and editing goes on, so both lines are drawn again, as
  // runMenuCommand does after a command.
  showHotkeyLine(e);
  showStatusLine(e);
}

// The scans of all the menu commands, 0x10 to 0x32, lie inside these ranges. Alt+letter therefore
// passes this test too, and routeOf tells it from typing by its missing character.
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
  // Shift alone separates this key from the second form of redo, so no key can be both.
  return st.keyChar == kCharCtrlZ && st.keyScan == kScanZ && st.keyShift == 0;
}
bool isRedoKey(const EditorState& st) {
  return (st.keyChar == kCharCtrlY && st.keyScan == kScanY) ||
         (st.keyChar == kCharCtrlZ && st.keyScan == kScanZ && st.keyShift != 0);
}

// Where dispatchKey sends a key: decided once, so that the undo history
// names the step of exactly the routine the key reaches.
enum class KeyRoute {
  None,
  EraseBack,
  CycleMenu,
  FinishLine,
  InsertSpace,
  InsertBlankLine,
  DeleteCharacter,
  ClearToLineEnd,
  ChangePage,
  MoveTextCursor,
  MoveCellCursor,
  PlaceSymbol,
  MenuCommand,
  TypeCharacter,
};

// Shift changes the route only for Ins, Del and the six cursor keys listed here. A scan that fits
// no case and no range becomes None and does nothing.
KeyRoute routeOf(const EditorState& st) {
  const int scan = st.keyScan;
  const bool shifted = st.keyShift != 0;
  switch (scan) {
    case kScanEsc:
    case kScanKeypad5:
      return KeyRoute::None;
    case kScanBackspace:
      return KeyRoute::EraseBack;
    case kScanTab:
      return KeyRoute::CycleMenu;
    case kScanEnter:
      return KeyRoute::FinishLine;
    case kScanIns:
      return shifted ? KeyRoute::InsertBlankLine : KeyRoute::InsertSpace;
    case kScanDel:
      return shifted ? KeyRoute::ClearToLineEnd : KeyRoute::DeleteCharacter;
    case kScanPgUp:
    case kScanPgDn:
      return KeyRoute::ChangePage;
    case kScanHome:
    case kScanUp:
    case kScanLeft:
    case kScanRight:
    case kScanEnd:
    case kScanDown:
      return shifted ? KeyRoute::MoveCellCursor : KeyRoute::MoveTextCursor;
    default:
      break;
  }
  if (isFunctionKey(scan)) return KeyRoute::PlaceSymbol;
  if (!isCharacterRoute(scan)) return KeyRoute::None;
  // Scan 0x12 with keyChar 0 runs ERASE, while the same scan with a character is typed as text.
  return st.keyChar == 0 ? KeyRoute::MenuCommand : KeyRoute::TypeCharacter;
}

// What the undo history makes of the key dispatchKey is about to route.
StepKind stepKindOf(const EditorState& st) {
  switch (routeOf(st)) {
    case KeyRoute::EraseBack:
    case KeyRoute::FinishLine:
    case KeyRoute::InsertSpace:
    case KeyRoute::InsertBlankLine:
    case KeyRoute::DeleteCharacter:
    case KeyRoute::ClearToLineEnd:
    case KeyRoute::PlaceSymbol:
      return StepKind::Cells;
    case KeyRoute::MoveTextCursor:
      return StepKind::TextCursor;
    case KeyRoute::TypeCharacter:
      return StepKind::Typing;
    case KeyRoute::MenuCommand: {
      const int command = commandForScan(st.keyScan);
      // A scan without a command gives 0, which must not reach the table lookup: it would index
      // before the first row.
      return command == 0 ? StepKind::None : kestra::command(command).step;
    }
    case KeyRoute::None:
    case KeyRoute::CycleMenu:
    case KeyRoute::ChangePage:
    case KeyRoute::MoveCellCursor:
      break;
  }
  return StepKind::None;
}

// A key through the undo history to its handler.
void runKey(Editor& e) {
  // Undo and redo return before beginStep, so they are not recorded as steps themselves.
  if (isUndoKey(e.st)) {
    undoStep(e);
    return;
  }
  if (isRedoKey(e.st)) {
    redoStep(e);
    return;
  }
  // The step kind is worked out before the handler runs, while the state still holds the key that
  // was pressed.
  beginStep(e, stepKindOf(e.st));
  dispatchKey(e);
  endStep(e);
}

// A click or tap does what the keys that lead to the same place would do;
// the wheel is PgUp or PgDn.
void runPointer(Editor& e, PointerEvent p) {
  const PointerTarget t = pointerTarget(e, p);
  switch (t.kind) {
    case PointerTarget::None:
      return;
    case PointerTarget::PageUp:
    case PointerTarget::PageDown:
      // All three key fields are set, so nothing of an earlier key, such as its Shift, can change
      // the route.
      e.st.keyChar = 0;
      e.st.keyScan = t.kind == PointerTarget::PageUp ? kScanPgUp : kScanPgDn;
      e.st.keyShift = 0;
      runKey(e);
      return;
    case PointerTarget::Cell:
      // The step kinds here and for a field match those stepKindOf gives to the cell cursor and
      // text cursor keys.
      beginStep(e, StepKind::None);
      moveCellCursorTo(e, t.row, t.col);
      endStep(e);
      return;
    case PointerTarget::Field:
      beginStep(e, StepKind::TextCursor);
      placeTextCursor(e, t.field, t.col);
      endStep(e);
      return;
  }
}

}  // namespace

void dispatchKey(Editor& e) {
  switch (routeOf(e.st)) {
    case KeyRoute::None: return;
    case KeyRoute::EraseBack: eraseBack(e); return;
    case KeyRoute::CycleMenu: cycleMenu(e); return;
    case KeyRoute::FinishLine: finishLine(e); return;
    case KeyRoute::InsertSpace: insertSpace(e); return;
    case KeyRoute::InsertBlankLine: insertBlankLine(e); return;
    case KeyRoute::DeleteCharacter: deleteCharacter(e); return;
    case KeyRoute::ClearToLineEnd: clearToLineEnd(e); return;
    case KeyRoute::ChangePage: changePage(e); return;
    // The result of cursorKeyOf is used without a test. Any scan that routeOf sends to a cursor
    // route must therefore be one that cursorKeyOf knows.
    case KeyRoute::MoveTextCursor: moveTextCursor(e, *cursorKeyOf(e.st.keyScan)); return;
    case KeyRoute::MoveCellCursor: moveCellCursor(e, *cursorKeyOf(e.st.keyScan)); return;
    case KeyRoute::PlaceSymbol: placeSymbol(e); return;
    case KeyRoute::MenuCommand: runMenuCommand(e); return;
    case KeyRoute::TypeCharacter: typeCharacter(e, static_cast<uint8_t>(e.st.keyChar)); return;
  }
}

void runEditorLoop(Editor& e) {
  finishRestartStep(e);
  for (;;) {
    // Tested at the top of each pass, so that after NEW the loop ends before it waits for another
    // key.
    if (e.st.restartFlag == 1) return;
    if (e.pf.keyboard.takeCloseRequest()) {
      clearUndoMessage(e);
      closeWindow(e);
      continue;
    }
    const auto pointer = readKeyOrPointer(e);
    clearUndoMessage(e);
    // The request can also arrive during the wait, so it is asked for again. Whatever the wait
    // returned is then dropped.
    if (e.pf.keyboard.takeCloseRequest()) {
      closeWindow(e);
      continue;
    }
    if (pointer) {
      runPointer(e, *pointer);
    } else {
      runKey(e);
    }
  }
}

}  // namespace kestra
