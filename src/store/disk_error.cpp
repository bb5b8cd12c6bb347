/*
 * Shows a disk failure to the user and leaves diskError at 1 for callers to test.
 */
#include "store/disk_error.h"

#include "model/keyboard.h"
#include "ui/prompts.h"

namespace kestra {

void reportDiskError(Editor& e, bool full) {
  beep(e);
  e.st.diskError = 1;
  showMessage(e, full ? "DISK FULL" : "DISK ERROR");
  showPrompt(e, "Press any key to continue.");
  waitForKey(e);
}

}  // namespace kestra
