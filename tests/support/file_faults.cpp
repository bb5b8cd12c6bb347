/*
 * Installs a file call hook that counts calls and fails the n-th one, noting its kind.
 */
#include "support/file_faults.h"

namespace kestra::test {
namespace {

const char* callName(FileCall call) {
  switch (call) {
    case FileCall::Open: return "open";
    case FileCall::Read: return "read";
    case FileCall::Write: return "write";
    case FileCall::Sync: return "fsync";
    case FileCall::Rename: return "rename";
    case FileCall::Truncate: return "ftruncate";
    case FileCall::Close: return "close";
  }
  return "?";
}

}  // namespace

FileFaultAt::FileFaultAt(int n, int errnum) : n_(n), errnum_(errnum) {
  setFileFaultHook([this](FileCall call) {
    if (++calls_ != n_) return 0;
    failedCall_ = callName(call);
    return errnum_;
  });
}

// The hook holds a pointer to this object, so it must go first. It is cleared, not restored, so
// two instances cannot be nested.
FileFaultAt::~FileFaultAt() { setFileFaultHook(nullptr); }

}  // namespace kestra::test
