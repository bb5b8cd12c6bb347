#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/file_calls.h"

namespace kestra {

namespace {

// Calls f with the name of every entry of folder ("" for the current one),
// "." and ".." included. 0, or the errno when the folder cannot be read.
template <class F>
int forEachEntry(const std::string& folder, F f) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return errno;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    f(*entry);
  }
  const int failure = errno;
  ::closedir(dir);
  return failure;
}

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
  std::string best;
  forEachEntry(folder, [&](const dirent& entry) {
    const std::string candidate = entry.d_name;
    if (sameIgnoringCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  });
  return best;
}

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + '/' + name;
}

bool isOrdinaryFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The one ordinary file of folder that FILES shows as shown (letter case
// aside); empty when none or several are.
std::string shortenedMatch(const std::string& folder, const std::string& shown) {
  std::string found;
  int matches = 0;
  forEachEntry(folder, [&](const dirent& entry) {
    const std::string candidate = entry.d_name;
    if (candidate.empty() || candidate.front() == '.') return;  // FILES does not list them
    if (!sameIgnoringCase(listedName(candidate).joined(), shown)) return;
    if (!isOrdinaryFile(joined(folder, candidate))) return;
    found = candidate;
    ++matches;
  });
  return matches == 1 ? found : std::string{};
}

std::string cutTo(std::string_view text, size_t width) {
  if (text.size() <= width) return std::string(text);
  return std::string(text.substr(0, width - 1)) + '~';
}

}  // namespace

ListedName listedName(std::string_view name) {
  ListedName listed;
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    listed.base = cutTo(name, kListedBaseWidth);
    return listed;
  }
  listed.base = cutTo(name.substr(0, dot), kListedBaseWidth);
  listed.ext = cutTo(name.substr(dot + 1), kListedExtWidth);
  listed.hasExt = true;
  return listed;
}

std::string resolveFileName(std::string_view typed) {
  std::string name(typed);
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) name.erase(0, 2);
  std::replace(name.begin(), name.end(), '\\', '/');
  // No system call could take the name as it is.
  if (name.find('\0') != std::string::npos) return {};
  // Always inside the current folder.
  const size_t first = name.find_first_not_of('/');
  if (first == std::string::npos) return {};
  name.erase(0, first);
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return {};
    start = end + 1;
  }
  if (exists(name)) return name;

  // Walk the path a part at a time, each missing part replaced by an
  // existing one that differs only in letter case, or the last one by the
  // file that FILES shows shortened that way.
  std::string path;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (!part.empty()) {
      std::string next = joined(path, part);
      if (!exists(next) && part != ".") {  // ".." was refused above
        std::string match = caseBlindMatch(path, part);
        if (match.empty() && end == name.size() && part.find('~') != std::string::npos)
          match = shortenedMatch(path, part);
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

namespace {

constexpr size_t kWriteChunk = 1 << 16;
constexpr size_t kReadChunk = 1 << 16;
constexpr std::string_view kTempMark = ".kestra-";

// The temporary name of base in folder: ".base.kestra-PID-XXXXXX".
std::string tempPattern(const std::string& folder, const std::string& base) {
  return folder + "." + base + std::string(kTempMark) + std::to_string(::getpid()) + "-XXXXXX";
}

// The base name and process of a temporary file name, or false.
bool parseTempName(const std::string& name, std::string& base, long& pid) {
  if (name.size() < 2 || name.front() != '.') return false;
  const size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark < 2) return false;
  size_t p = mark + kTempMark.size();
  const size_t digits = p;
  pid = 0;
  while (p < name.size() && name[p] >= '0' && name[p] <= '9' && p - digits < 9) pid = pid * 10 + (name[p++] - '0');
  if (p == digits || p >= name.size() || name[p] != '-') return false;
  ++p;
  if (name.size() - p != 6) return false;
  for (; p < name.size(); ++p)
    if (!std::isalnum(static_cast<unsigned char>(name[p]))) return false;
  base = name.substr(1, mark - 1);
  return pid > 0;
}

}  // namespace

TextOut::~TextOut() { adopt(-1); }

void TextOut::create(const std::string& path) {
  adopt(-1);
  sink_ = nullptr;
  const int fd = openFile(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
  if (fd < 0) throwDiskFailure(errno);
  fd_ = fd;
}

void TextOut::adopt(int fd) {
  if (fd_ >= 0) {
    if (!buffer_.empty()) (void)writeAll(fd_, buffer_.data(), buffer_.size());  // as far as it goes
    ::close(fd_);
  }
  fd_ = fd;
  buffer_.clear();
}

void TextOut::captureInto(std::string& sink) {
  adopt(-1);
  sink_ = &sink;
}

void TextOut::flush() {
  if (sink_ != nullptr) {
    sink_->append(buffer_);
    buffer_.clear();
    return;
  }
  if (fd_ < 0) throw DiskFailure{};
  if (buffer_.empty()) return;
  const bool written = writeAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  if (!written) throwDiskFailure(errno);
}

void TextOut::write(std::string_view bytes) {
  if (sink_ != nullptr) {
    sink_->append(bytes);
    return;
  }
  if (fd_ < 0) throw DiskFailure{};
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteChunk) flush();
}

void TextOut::sync() {
  flush();
  if (sink_ != nullptr) return;
  if (syncFile(fd_) != 0) throwDiskFailure(errno);
}

void TextOut::close() {
  if (sink_ != nullptr) {
    sink_ = nullptr;
    return;
  }
  if (fd_ < 0) return;
  int failure = 0;
  if (!buffer_.empty() && !writeAll(fd_, buffer_.data(), buffer_.size())) failure = errno != 0 ? errno : EIO;
  buffer_.clear();
  const int fd = fd_;
  fd_ = -1;
  if (closeFile(fd) != 0 && failure == 0) failure = errno;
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
  removeLeftoverTempFiles(folder, base);
  std::string pattern = tempPattern(folder, base);
  const int fd = makeTempFile(pattern.data());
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
  out_.adopt(fd);
}

void ReplacingTextOut::write(std::string_view bytes) { out_.write(bytes); }

void ReplacingTextOut::commit() {
  if (temp_.empty()) {
    out_.close();
    return;
  }
  try {
    out_.sync();  // on the disk before it takes the old file's place
    out_.close();
    if (renameFile(temp_.c_str(), target_.c_str()) != 0) throwDiskFailure(errno);
  } catch (const DiskFailure&) {
    abandon();
    throw;
  }
  temp_.clear();
  // The new name kept too: the folder synced (in the browser, this is what
  // puts the renamed file into its storage).
  const size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
  const int fd = openFile(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) throwDiskFailure(errno);
  const int synced = syncFile(fd);
  const int failure = errno;
  ::close(fd);
  if (synced != 0 && failure != EINVAL && failure != EROFS) throwDiskFailure(failure);
}

void ReplacingTextOut::abandon() {
  out_.adopt(-1);  // closes silently
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

// ---- InPlaceTextOut ----

namespace {

// What an in-place rewrite keeps to put back; a page record is a few KB.
constexpr off_t kMaxKeptBytes = 1 << 20;

}  // namespace

InPlaceTextOut::~InPlaceTextOut() {
  if (fd_ >= 0) ::close(fd_);
}

void InPlaceTextOut::create(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  oldKept_ = true;
  keepsOld_ = false;
  old_.clear();
  bytes_.clear();
  out_.captureInto(bytes_);
  path_ = path;
  clearOwnFileName(path);
  const int fd = openFile(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (fd < 0) throwDiskFailure(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int failure = errno != 0 ? errno : EINVAL;
    ::close(fd);
    throwDiskFailure(failure);
  }
  // Larger than any page record: written over without a copy to put back.
  keepsOld_ = info.st_size <= kMaxKeptBytes;
  if (keepsOld_) {
    old_.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < old_.size()) {
      const ssize_t n = readFile(fd, old_.data() + got, old_.size() - got);
      if (n <= 0) {
        const int failure = n < 0 ? errno : EIO;
        ::close(fd);
        throwDiskFailure(failure);
      }
      got += static_cast<size_t>(n);
    }
  }
  fd_ = fd;
}

void InPlaceTextOut::commit() {
  if (fd_ < 0) throw DiskFailure{};
  out_.close();
  int failure = 0;
  if (::lseek(fd_, 0, SEEK_SET) != 0) failure = errno;
  if (failure == 0 && !writeAll(fd_, bytes_.data(), bytes_.size())) failure = errno != 0 ? errno : EIO;
  if (failure == 0 && truncateFile(fd_, static_cast<off_t>(bytes_.size())) != 0) failure = errno;
  if (failure != 0) putOldBack();
  const int fd = fd_;
  fd_ = -1;
  if (closeFile(fd) != 0 && failure == 0) {
    // The new bytes may or may not have reached the disk: a failed write,
    // so the old ones go back through the file opened again.
    failure = errno;
    fd_ = openFile(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
    putOldBack();
    if (fd_ >= 0 && closeFile(fd_) != 0) oldKept_ = false;
    fd_ = -1;
  }
  if (failure != 0) throwDiskFailure(failure);
}

void InPlaceTextOut::putOldBack() {
  oldKept_ = keepsOld_ && fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0 &&
             writeAll(fd_, old_.data(), old_.size()) && truncateFile(fd_, static_cast<off_t>(old_.size())) == 0;
}

// ---- TextIn ----

TextIn::~TextIn() { close(); }

void TextIn::open(const std::string& path) { open(path, false); }

void TextIn::openOwn(const std::string& path) { open(path, true); }

void TextIn::open(const std::string& path, bool own) {
  close();
  // Only ordinary files are read: a pipe or a device could block or never end.
  const int fd = openFile(path.c_str(), O_RDONLY | O_NONBLOCK | (own ? O_NOFOLLOW : 0));
  if (fd < 0) throwDiskFailure(own && errno == ELOOP ? 0 : errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int failure = errno;
    ::close(fd);
    throwDiskFailure(own ? 0 : failure == 0 ? EINVAL : failure);
  }
  fd_ = fd;  // O_NONBLOCK does nothing to an ordinary file: it may stay
  // Reads of the file's size (and one more byte, to see the end), so that a
  // page file takes one read and no large buffer is cleared for it.
  chunk_ = static_cast<size_t>(std::clamp<off_t>(info.st_size + 1, 512, kReadChunk));
}

void TextIn::openText(std::string_view text) {
  close();
  inMemory_ = true;
  text_ = text;
}

std::string_view TextIn::buffered() {
  if (inMemory_) return text_.substr(std::min(pos_, text_.size()));
  if (pos_ < buffer_.size()) return std::string_view(buffer_).substr(pos_);
  if (ended_) return {};
  buffer_.resize(chunk_);
  const ssize_t n = readFile(fd_, buffer_.data(), buffer_.size());
  if (n < 0) {
    const int failure = errno;
    buffer_.clear();
    throwDiskFailure(failure);
  }
  buffer_.resize(static_cast<size_t>(n));
  pos_ = 0;
  if (n == 0) ended_ = true;
  return buffer_;
}

int TextIn::next() {
  const std::string_view rest = buffered();
  if (rest.empty()) return -1;
  ++pos_;
  return static_cast<unsigned char>(rest.front());
}

long TextIn::readNumber() {
  if (!isOpen()) throw DiskFailure{};
  int c = next();
  while (c == ' ' || c == '\t') c = next();
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = next();
  }
  if (c < '0' || c > '9') throwDiskFailure(0);
  long value = 0;
  while (c >= '0' && c <= '9') {
    const int digit = c - '0';
    value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;  // saturates
    c = next();
  }
  while (c != '\n' && c != -1) c = next();
  return negative ? -value : value;
}

std::string TextIn::readLine() {
  std::string line;
  readLine(line);
  return line;
}

void TextIn::readLine(std::string& line) {
  if (!isOpen()) throw DiskFailure{};
  line.clear();
  for (bool first = true;; first = false) {
    const std::string_view rest = buffered();
    if (rest.empty()) {
      if (first) throwDiskFailure(0);
      break;
    }
    const size_t end = rest.find('\n');
    const size_t take = end == std::string_view::npos ? rest.size() : end;
    // No line the program writes is this long: the file is not one of ours.
    if (line.size() + take > kMaxLineLength) throwDiskFailure(0);
    line.append(rest.data(), take);
    pos_ += take;
    if (end != std::string_view::npos) {
      ++pos_;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

void TextIn::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
  pos_ = 0;
  ended_ = false;
  inMemory_ = false;
  text_ = {};
}

// ---- errors and listings ----

void clearOwnFileName(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return;
  // Removing a link removes nothing it points at; anything else stays.
  if (!S_ISLNK(info.st_mode)) throwDiskFailure(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) throwDiskFailure(errno);
}

void throwDiskFailure(int errnum) {
  DiskFailure failure;
  failure.errnum = errnum;
  failure.full = errnum == ENOSPC
#ifdef EDQUOT
                 || errnum == EDQUOT
#endif
      ;
  throw failure;
}

void replaceFile(const std::string& path, std::string_view bytes) {
  ReplacingTextOut out;
  out.create(path);
  out.write(bytes);
  out.commit();
}

std::string writeFailureText(const std::string& path, const DiskFailure& failure) {
  return path + ": " + (failure.errnum != 0 ? std::strerror(failure.errnum) : "cannot be written");
}

std::vector<std::string> listOrdinaryFiles(const std::string& folder) {
  std::vector<std::string> names;
  const int failure = forEachEntry(folder, [&](const dirent& entry) {
    const std::string name = entry.d_name;
    if (name.empty() || name.front() == '.') return;
    bool regular = entry.d_type == DT_REG;
    if (entry.d_type == DT_UNKNOWN || entry.d_type == DT_LNK)  // a link counts as what it points at
      regular = isOrdinaryFile(joined(folder, name));
    if (regular) names.push_back(name);
  });
  if (failure != 0) throwDiskFailure(failure);
  return names;
}

namespace {

// ownRunIsGone: this process has no temporary file in flight, so one under
// its own PID is a leftover too.
void removeLeftovers(const std::string& folder, const std::string& base, bool ownRunIsGone) {
  std::vector<std::string> gone;
  forEachEntry(folder, [&](const dirent& entry) {
    const std::string name = entry.d_name;
    std::string owner;
    long pid = 0;
    if (!parseTempName(name, owner, pid) || (!base.empty() && owner != base)) return;
    if (pid == ::getpid()) {
      if (!ownRunIsGone) return;
    } else if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
      return;
    }
    struct stat info;
    const std::string path = joined(folder, name);
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return;
    gone.push_back(path);
  });
  for (const std::string& path : gone) ::unlink(path.c_str());
}

}  // namespace

void removeLeftoverTempFiles(const std::string& folder, const std::string& base) {
  removeLeftovers(folder, base, false);
}

void removeLeftoverTempFilesAtStart(const std::string& folder) { removeLeftovers(folder, "", true); }

}  // namespace kestra
