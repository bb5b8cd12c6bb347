// Plain file I/O for page files, chart files and the FILES listing.
// Every failure is thrown as DiskFailure; the guarded operations of the
// program turn it into the "DISK FULL" / "DISK ERROR" report.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

struct DiskFailure {
  bool full = false;  // no space left on the device, or quota exceeded
};

// The path a typed name stands for: a leading drive letter and colon are
// dropped, "\" is read as "/", and when the name does not exist an existing
// file whose name differs only in letter case is used instead.
std::string resolveFileName(std::string_view typed);

// A text file written from the start (created or emptied).
class TextOut {
 public:
  TextOut() = default;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  ~TextOut();  // closes without reporting
  void create(const std::string& path);
  void write(std::string_view bytes);
  // Flushes and closes; a failure here is a disk failure like the others.
  void close();
  bool isOpen() const { return file_ != nullptr; }
  // Takes over an open stream (nullptr: none), closing the one it had without reporting.
  void adopt(std::FILE* file);

 private:
  std::FILE* file_ = nullptr;
};

// A file written so that the one it replaces stays as it was until the new
// one is complete: the bytes go to a temporary file in the same folder that
// takes the old one's place only on commit. A link is followed and the file
// it points at replaced; a target that is not a regular file (a device) is
// written directly.
class ReplacingTextOut {
 public:
  ReplacingTextOut() = default;
  ReplacingTextOut(const ReplacingTextOut&) = delete;
  ReplacingTextOut& operator=(const ReplacingTextOut&) = delete;
  ~ReplacingTextOut();  // an uncommitted file is removed, the old one kept
  void create(const std::string& path);
  void write(std::string_view bytes);
  // Closes the new file and puts it in place; on failure the old file is kept.
  void commit();
  TextOut& out() { return out_; }

 private:
  void abandon();
  TextOut out_;
  std::string target_;
  std::string temp_;  // empty when written directly
};

// The longest line a text file may have; the program's longest is 188 bytes.
constexpr size_t kMaxLineLength = 4096;

// A text file read from the start; only ordinary files can be opened.
class TextIn {
 public:
  TextIn() = default;
  TextIn(const TextIn&) = delete;
  TextIn& operator=(const TextIn&) = delete;
  ~TextIn();
  void open(const std::string& path);
  // A decimal number; spaces before it, and the rest of its line, are consumed.
  // Anything else, or the end of the file, is a failure.
  long readNumber();
  // The next line without its CR LF (or LF); the end of the file is a failure.
  std::string readLine();
  void close();
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
};

// Throws DiskFailure for the errno of a failed call.
[[noreturn]] void throwDiskFailure(int errnum);

// Names of the ordinary, not hidden files of a folder, in directory order.
// Throws DiskFailure when the folder cannot be read.
std::vector<std::string> listOrdinaryFiles(const std::string& folder);

}  // namespace kestra
