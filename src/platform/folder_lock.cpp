#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kestra {

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  fd_ = -1;
}

bool FolderLock::take(const std::string& folder, std::string& why) {
  release();
  const std::string where = folder.empty() ? "." : folder;
  const std::string path = where + "/" + kLockFileName;
  // An existing lock file is opened without being changed.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return true;  // nothing can be written there, so nothing to guard
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int failure = errno;
    ::close(fd);
    if (failure != EWOULDBLOCK) return true;  // a filesystem without locks
    char* real = ::realpath(where.c_str(), nullptr);
    const std::string shown = real != nullptr ? real : where;
    std::free(real);
    why = "another KESTRA is already working in the folder " + shown +
          " (its page files P01.$$$..P20.$$$ belong to it). Close that one first, or start this one in another "
          "folder.";
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace kestra
