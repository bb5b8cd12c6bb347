/*
 * Puts a fault hook in front of the file system calls: a nonzero answer from it becomes errno and
 * a -1 return, and the real call is skipped, except that closeFile still closes. Open, read, write
 * and truncate repeat after EINTR without asking the hook again. writeAll goes through writeFile,
 * so the hook is asked once for each partial write.
 */
#include "platform/file_calls.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kestra {
namespace {

FileFaultHook& hook() {
  static FileFaultHook installed;
  return installed;
}

FileSyncHook& syncHook() {
  static FileSyncHook installed;
  return installed;
}

// True when the call is to fail; errno is then set.
bool failing(FileCall call) {
  if (!hook()) return false;
  const int errnum = hook()(call);
  if (errnum == 0) return false;
  errno = errnum;
  return true;
}

}  // namespace

void setFileFaultHook(FileFaultHook h) { hook() = std::move(h); }

void setFileSyncHook(FileSyncHook h) { syncHook() = std::move(h); }

int openFile(const char* path, int flags, mode_t mode) {
  if (failing(FileCall::Open)) return -1;
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t readFile(int fd, void* buffer, size_t size) {
  if (failing(FileCall::Read)) return -1;
  ssize_t n;
  do n = ::read(fd, buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

ssize_t writeFile(int fd, const void* buffer, size_t size) {
  if (failing(FileCall::Write)) return -1;
  ssize_t n;
  do n = ::write(fd, buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

int syncFile(int fd) {
  if (failing(FileCall::Sync)) return -1;
  // Reached only when the fault hook let the sync run; the descriptor is reported even if fsync
  // then fails.
  if (syncHook()) syncHook()(fd);
  return ::fsync(fd);
}

int renameFile(const char* from, const char* to) {
  if (failing(FileCall::Rename)) return -1;
  return ::rename(from, to);
}

int truncateFile(int fd, off_t length) {
  if (failing(FileCall::Truncate)) return -1;
  int result;
  do result = ::ftruncate(fd, length);
  while (result < 0 && errno == EINTR);
  return result;
}

int closeFile(int fd) {
  if (failing(FileCall::Close)) {
    // The real close may overwrite errno, so the injected value is saved across it.
    const int failure = errno;
    ::close(fd);  // the descriptor goes all the same
    errno = failure;
    return -1;
  }
  if (::close(fd) == 0 || errno == EINTR) return 0;  // after EINTR the descriptor is gone
  return -1;
}

int makeTempFile(char* pattern) {
  if (failing(FileCall::Open)) return -1;
  // mkostemp writes the chosen name over the XXXXXX, so pattern must be writable.
  return ::mkostemp(pattern, O_CLOEXEC);
}

bool writeAll(int fd, const void* buffer, size_t size) {
  const char* p = static_cast<const char*>(buffer);
  while (size > 0) {
    const ssize_t n = writeFile(fd, p, size);
    if (n < 0) return false;
    // Zero bytes written sets no errno and would loop forever.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    // With size 10 and n 4, the next write starts at byte 4 with 6 left.
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace kestra
