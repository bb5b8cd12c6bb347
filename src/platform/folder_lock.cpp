/*
 * Keeps a second editor out of a folder by holding an flock lock on a file inside it. take() first
 * gives up any earlier lock, opens and checks the file, then tries for the lock without waiting.
 * fd_ is set only once the lock is held, and release(), which the destructor also runs, closes it.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace kestra {

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  fd_ = -1;
}

namespace {

std::string shownFolder(const std::string& where) {
  // realpath allocates its result, so it is copied before the free; on failure it gives null and
  // the folder is shown as passed in.
  char* real = ::realpath(where.c_str(), nullptr);
  const std::string shown = real != nullptr ? real : where;
  std::free(real);
  return shown;
}

}  // namespace

bool FolderLock::take(const std::string& folder, std::string& why) {
  release();
  notice_.clear();
  const std::string where = folder.empty() ? "." : folder;
  const std::string path = where + "/" + kLockFileName;
  const auto notRegular = [&] {
    why = std::string("the lock file ") + kLockFileName + " in the folder " + shownFolder(where) +
          " is not a regular file (a folder, a link or a device stands there). Remove it, and start again.";
    return false;
  };
  // An existing lock file is opened without being changed, and never through a link.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  struct stat info {};
  if (fd < 0) {
    // lstat looks at the name itself, so a link refused by O_NOFOLLOW is reported here instead of
    // passing for an unwritable folder.
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return notRegular();
    return true;  // nothing can be written there, so nothing to guard
  }
  // A device can open without error, so the type is checked on the descriptor too.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return notRegular();
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may change errno.
    const int failure = errno;
    ::close(fd);
    if (failure != EWOULDBLOCK) {
      notice_ = "the folder " + shownFolder(where) +
                " cannot be locked (its file system has no locks): a second KESTRA started there would not be "
                "stopped from overwriting this one's page files.";
      return true;
    }
    why = "another KESTRA is already working in the folder " + shownFolder(where) +
          " (its page files P01.$$$..P20.$$$ belong to it). Close that one first, or start this one in another "
          "folder.";
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace kestra
