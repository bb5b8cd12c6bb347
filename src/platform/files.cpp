#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace kestra {

namespace {

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y && !(x < 128 && y < 128 && std::tolower(x) == std::tolower(y))) return false;
  }
  return true;
}

// The entry of folder named like name apart from letter case; the first of
// several in name order, so the choice does not depend on the directory.
std::string caseBlindMatch(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string candidate = entry->d_name;
    if (sameIgnoringCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  ::closedir(dir);
  return best;
}

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + '/' + name;
}

}  // namespace

std::string resolveFileName(std::string_view typed) {
  std::string name(typed);
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) name.erase(0, 2);
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty() || exists(name)) return name;

  // Walk the path a part at a time, each missing part replaced by an
  // existing one that differs only in letter case.
  std::string path = name.front() == '/' ? "/" : "";
  size_t start = name.front() == '/' ? 1 : 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (!part.empty()) {
      std::string next = joined(path, part);
      if (!exists(next) && part != "." && part != "..") {
        const std::string match = caseBlindMatch(path, part);
        if (!match.empty()) {
          next = joined(path, match);
        } else if (end != name.size()) {
          return name;  // no such folder: the name as typed
        }  // a new file in a folder found: created as typed
      }
      path = next;
    }
    if (end == name.size()) break;
    start = end + 1;
  }
  if (name.back() == '/' && !path.empty() && path.back() != '/') path += '/';
  return path;
}

// ---- TextOut ----

TextOut::~TextOut() {
  if (file_ != nullptr) std::fclose(file_);
}

void TextOut::create(const std::string& path) {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) throwDiskFailure(errno);
}

void TextOut::adopt(std::FILE* file) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = file;
}

void TextOut::write(std::string_view bytes) {
  if (file_ == nullptr) throw DiskFailure{};
  if (bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) throwDiskFailure(errno);
}

void TextOut::close() {
  if (file_ == nullptr) return;
  std::FILE* file = file_;
  file_ = nullptr;
  errno = 0;
  int failure = 0;
  if (std::fflush(file) != 0 || std::ferror(file)) failure = errno != 0 ? errno : EIO;
  errno = 0;
  if (std::fclose(file) != 0 && failure == 0) failure = errno != 0 ? errno : EIO;
  if (failure != 0) throwDiskFailure(failure);
}

// ---- ReplacingTextOut ----

ReplacingTextOut::~ReplacingTextOut() { abandon(); }

void ReplacingTextOut::create(const std::string& path) {
  abandon();
  target_ = path;
  temp_.clear();

  // A link is followed: the file it points at is the one replaced.
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {  // a link to nothing: written through as it is
      out_.create(path);
      return;
    }
    target_ = real;
    std::free(real);
  }

  mode_t mode = 0;
  const bool existing = ::stat(target_.c_str(), &info) == 0;
  if (existing && !S_ISREG(info.st_mode)) {  // a device or the like: written directly
    out_.create(target_);
    return;
  }
  if (existing) {
    // Renaming over a write-protected file would ignore its protection.
    if (::access(target_.c_str(), W_OK) != 0) throwDiskFailure(errno);
    mode = info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  const size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  std::string pattern = folder + "." + base + ".XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    const int failure = errno;
    // A file that may be written in a folder that may not: written in place.
    if (existing && (failure == EACCES || failure == EPERM) && ::access(target_.c_str(), W_OK) == 0) {
      out_.create(target_);
      return;
    }
    throwDiskFailure(failure);
  }
  temp_ = pattern;
  ::fchmod(fd, mode);
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int failure = errno;
    ::close(fd);
    abandon();
    throwDiskFailure(failure);
  }
  out_.adopt(file);
}

void ReplacingTextOut::write(std::string_view bytes) { out_.write(bytes); }

void ReplacingTextOut::commit() {
  if (temp_.empty()) {
    out_.close();
    return;
  }
  try {
    out_.close();
    // On the disk before it takes the old file's place.
    const int fd = ::open(temp_.c_str(), O_RDONLY);
    if (fd < 0) throwDiskFailure(errno);
    const int synced = ::fsync(fd);
    const int syncError = errno;
    ::close(fd);
    if (synced != 0) throwDiskFailure(syncError);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) throwDiskFailure(errno);
  } catch (const DiskFailure&) {
    abandon();
    throw;
  }
  temp_.clear();
}

void ReplacingTextOut::abandon() {
  out_.adopt(nullptr);  // closes silently
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

// ---- TextIn ----

TextIn::~TextIn() {
  if (file_ != nullptr) std::fclose(file_);
}

void TextIn::open(const std::string& path) {
  close();
  // Only ordinary files are read: a pipe or a device could block or never end.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throwDiskFailure(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int failure = errno;
    ::close(fd);
    throwDiskFailure(failure == 0 ? EINVAL : failure);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file_ = ::fdopen(fd, "rb");
  if (file_ == nullptr) {
    const int failure = errno;
    ::close(fd);
    throwDiskFailure(failure);
  }
}

long TextIn::readNumber() {
  if (file_ == nullptr) throw DiskFailure{};
  int c = getc_unlocked(file_);
  while (c == ' ' || c == '\t') c = getc_unlocked(file_);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = getc_unlocked(file_);
  }
  if (c < '0' || c > '9') throwDiskFailure(std::ferror(file_) ? errno : 0);
  long value = 0;
  while (c >= '0' && c <= '9') {
    const int digit = c - '0';
    value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;  // saturates
    c = getc_unlocked(file_);
  }
  while (c != '\n' && c != EOF) c = getc_unlocked(file_);
  if (c == EOF && std::ferror(file_)) throwDiskFailure(errno);
  return negative ? -value : value;
}

std::string TextIn::readLine() {
  if (file_ == nullptr) throw DiskFailure{};
  std::string line;
  int c = getc_unlocked(file_);
  if (c == EOF) throwDiskFailure(std::ferror(file_) ? errno : 0);
  while (c != '\n' && c != EOF) {
    // No line the program writes is this long: the file is not one of ours.
    if (line.size() >= kMaxLineLength) throwDiskFailure(0);
    line += static_cast<char>(c);
    c = getc_unlocked(file_);
  }
  if (c == EOF && std::ferror(file_)) throwDiskFailure(errno);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void TextIn::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

// ---- errors and listings ----

void throwDiskFailure(int errnum) {
  DiskFailure failure;
  failure.full = errnum == ENOSPC
#ifdef EDQUOT
                 || errnum == EDQUOT
#endif
      ;
  throw failure;
}

std::vector<std::string> listOrdinaryFiles(const std::string& folder) {
  const std::string where = folder.empty() ? "." : folder;
  DIR* dir = ::opendir(where.c_str());
  if (dir == nullptr) throwDiskFailure(errno);
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      const int failure = errno;
      ::closedir(dir);
      if (failure != 0) throwDiskFailure(failure);
      break;
    }
    const std::string name = entry->d_name;
    if (name.empty() || name.front() == '.') continue;
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {  // a link counts as what it points at
      struct stat info;
      regular = ::stat(joined(where, name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    if (regular) names.push_back(name);
  }
  return names;
}

}  // namespace kestra
