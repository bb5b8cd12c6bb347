/*
 * Runs a modal key loop that edits a line of text in place, echoing it on the screen and keeping
 * it in inputText. The editor's text cursor is lent to the input and handed back at the end, so
 * its position is saved before the loop and restored after it.
 */
#include "ui/input_line.h"

#include <string>

#include "model/keyboard.h"
#include "platform/keys.h"
#include "ui/workspace.h"

namespace kestra {

void readInputLine(Editor& e, int maxLength) {
  toggleTextCursor(e);
  e.st.inputText.clear();
  // The typing position borrows the text cursor; it starts right after the prompt.
  const int16_t keptCol = e.st.textCol;
  const int16_t keptRow = e.st.textRow;
  e.st.textCol = static_cast<int16_t>(e.scr.textCol);
  e.st.textRow = static_cast<int16_t>(e.scr.textRow);
  toggleTextCursor(e);

  for (;;) {
    const std::string key = nextKeyText(e);
    if (key.size() == 1 && key[0] == kCharEnter) break;
    if (key.size() == 1 && key[0] == kCharEsc) {
      e.st.inputText.clear();
      break;
    }
    // A two-character key carries its scan code second; Left erases just as Backspace does.
    const bool isLeft = key.size() == 2 && key[1] == kScanLeft;
    if ((key.size() == 1 && key[0] == kCharBackspace) || isLeft) {
      if (e.st.inputText.empty()) continue;
      --e.st.textCol;
      writeText(e.scr, e.st.textRow, e.st.textCol, " ", false);
      // The cursor is still drawn one column to the right, so it must be removed there before
      // being drawn here.
      redrawTextCursor(e);
      e.st.inputText.pop_back();
      continue;
    }
    if (key.size() != 1) continue;  // other cursor and function keys
    if (static_cast<int>(e.st.inputText.size()) >= maxLength) {
      beep(e);
      continue;
    }
    writeText(e.scr, e.st.textRow, e.st.textCol, key, false);
    e.st.inputText += key;
    ++e.st.textCol;
    // The character has overwritten the old cursor, so only the new one is drawn.
    toggleTextCursor(e);
  }

  e.st.textCol = keptCol;
  e.st.textRow = keptRow;
  redrawTextCursor(e);
}

}  // namespace kestra
