// One editor per folder: the page files of a folder belong to the editor
// that holds the folder's lock, an advisory lock on its file ".kestra.lock"
// that ends with the process however the process ends (nothing stale stays).
#pragma once

#include <string>

namespace kestra {

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock of folder. False when another editor holds it, or when
  // something that is not a regular file (a folder, a link, a device) stands
  // at the lock file's name; why then says so in plain words, naming the
  // folder. A folder where the lock file cannot be made (write-protected) is
  // worked in without one, and so is one whose file system has no locks:
  // notice() then says so.
  bool take(const std::string& folder, std::string& why);
  void release();
  // After a take that works without a lock that could guard the folder: why,
  // to be told once; else empty.
  const std::string& notice() const { return notice_; }

 private:
  int fd_ = -1;
  std::string notice_;
};

// The name of the lock file inside a folder.
constexpr const char* kLockFileName = ".kestra.lock";

}  // namespace kestra
