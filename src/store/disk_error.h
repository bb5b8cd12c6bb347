// The common handling of a failed file operation.
#pragma once

#include "model/editor.h"
#include "platform/files.h"

namespace kestra {

// Beep, diskError = 1, "DISK FULL" or "DISK ERROR", "Press any key to
// continue." and a wait for a fresh key.
void reportDiskError(Editor& e, bool full);

// Runs a guarded file operation: its first failing step ends it, the failure
// is reported, every file it opened is closed (they are local to it) and
// false is returned.
template <typename Operation>
bool guarded(Editor& e, Operation&& op) {
  try {
    op();
    return true;
  } catch (const DiskFailure& failure) {
    reportDiskError(e, failure.full);
    return false;
  }
}

}  // namespace kestra
