// The system calls under the program's file I/O. Each can be made to fail
// on purpose (tests sweep every file step of a command this way).
#pragma once

#include <sys/types.h>

#include <functional>

namespace kestra {

enum class FileCall { Open, Read, Write, Sync, Rename, Truncate, Close };

// Asked before every call: an errno makes the call fail with it, 0 lets it
// run. None is installed outside tests.
using FileFaultHook = std::function<int(FileCall)>;
void setFileFaultHook(FileFaultHook hook);

// Told of every fsync before it is made, with its descriptor (a test's
// power cut keeps what was synced apart from what was not). None is
// installed outside tests.
using FileSyncHook = std::function<void(int fd)>;
void setFileSyncHook(FileSyncHook hook);

// As open(2), read(2), write(2), fsync(2), rename(2), ftruncate(2),
// close(2) and mkstemp(3) (an open). closeFile is for files written: a
// failure there is a failed write.
int openFile(const char* path, int flags, mode_t mode = 0);
ssize_t readFile(int fd, void* buffer, size_t size);
ssize_t writeFile(int fd, const void* buffer, size_t size);
int syncFile(int fd);
int renameFile(const char* from, const char* to);
int truncateFile(int fd, off_t length);
int closeFile(int fd);
int makeTempFile(char* pattern);
// Writes all the bytes, retrying short writes; false with errno set.
bool writeAll(int fd, const void* buffer, size_t size);

}  // namespace kestra
