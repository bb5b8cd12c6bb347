#include "store/disk_error.h"

#include "model/keyboard.h"
#include "ui/prompts.h"

namespace kestra {

void reportDiskError(Editor& e, bool full) {
  beep(e);
  e.st.diskError = 1;
  e.st.messageText = full ? "DISK FULL" : "DISK ERROR";
  showMessage(e);
  e.st.promptText = "Press any key to continue.";
  showPrompt(e);
  waitForKey(e);
}

}  // namespace kestra
