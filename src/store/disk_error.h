// The common handling of a failed file operation.
#pragma once

#include <utility>

#include "model/editor.h"
#include "platform/files.h"

namespace kestra {

// Beep, diskError = 1, "DISK FULL" or "DISK ERROR", "Press any key to
// continue." and a wait for a fresh key.
void reportDiskError(Editor& e, bool full);

// Runs a guarded file operation: its first failing step ends it, the failure
// is reported, every file it opened is closed (they are local to it, so they
// are closed as the failure leaves it, before the report waits for a key) and
// false is returned. Only disk failures are caught; anything else passes on.
template <typename Operation>
bool guarded(Editor& e, Operation&& op) {
  bool full = false;
  try {
    std::forward<Operation>(op)();
    return true;
  } catch (const DiskFailure& failure) {
    full = failure.full;
  }
  // Reported outside the handler, so nothing is in flight while the user reads it.
  reportDiskError(e, full);
  return false;
}

}  // namespace kestra
