// Makes the program's file calls fail on purpose, for as long as it lives:
// the n-th call (counted from 1 over open, read, write, fsync, rename,
// ftruncate and the close of a written file) fails with errnum; with n = 0
// the calls are only counted.
#pragma once

#include <string>

#include "platform/file_calls.h"

namespace kestra::test {

class FileFaultAt {
 public:
  FileFaultAt(int n, int errnum);
  ~FileFaultAt();
  FileFaultAt(const FileFaultAt&) = delete;
  FileFaultAt& operator=(const FileFaultAt&) = delete;
  int calls() const { return calls_; }
  bool fired() const { return n_ > 0 && calls_ >= n_; }
  // The kind of the call that failed ("open", "read", ...).
  const std::string& failedCall() const { return failedCall_; }

 private:
  int n_;
  int errnum_;
  int calls_ = 0;
  std::string failedCall_;
};

}  // namespace kestra::test
