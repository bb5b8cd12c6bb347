// Plain file I/O for page files, chart files and the FILES listing.
// Every failure is thrown as DiskFailure; the guarded operations of the
// program turn it into the "DISK FULL" / "DISK ERROR" report.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

struct DiskFailure {
  bool full = false;  // no space left on the device, or quota exceeded
  int errnum = 0;     // the system's error; 0 when a file's content was refused
};

// PRINT's output in the folder: the printer's stream and its pages as a PDF.
constexpr const char* kSpoolFileName = "LPT1.PRN";
constexpr const char* kPrintoutFileName = "LPT1.PDF";

// How FILES shows a name: the part before the last dot (a leading dot starts
// no extension) cut to 8 characters and the extension to 3, a cut marked by
// "~" in the last place kept.
constexpr size_t kListedBaseWidth = 8;
constexpr size_t kListedExtWidth = 3;
struct ListedName {
  std::string base;
  std::string ext;
  bool hasExt = false;
  std::string joined() const { return hasExt ? base + "." + ext : base; }
};
ListedName listedName(std::string_view name);

// The path a typed name stands for, always inside the current folder: a
// leading drive letter and colon are dropped, "\" is read as "/", a leading
// "/" means the current folder, and a name that climbs out of it ("..")
// stands for nothing (the empty path). When the name does not exist, an
// existing file whose name differs only in letter case is used instead, and
// a name shortened with "~" as FILES shows it stands for the one ordinary
// file shown that way.
std::string resolveFileName(std::string_view typed);

// A text file written from the start (created or emptied). A pipe or a
// device is opened without waiting: one that cannot take the bytes at once
// is a failure, never a wait.
class TextOut {
 public:
  TextOut() = default;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  ~TextOut();  // closes without reporting
  void create(const std::string& path);
  void write(std::string_view bytes);
  // Writes what is buffered.
  void flush();
  // Writes what is buffered and makes it durable (fsync).
  void sync();
  // Flushes and closes; a failure here is a disk failure like the others.
  void close();
  bool isOpen() const { return fd_ >= 0 || sink_ != nullptr; }
  // Takes over an open descriptor (-1: none), closing the one it had without reporting.
  void adopt(int fd);
  // Writes into sink (appended) instead of a file, until the next create.
  void captureInto(std::string& sink);

 private:
  int fd_ = -1;
  std::string buffer_;
  std::string* sink_ = nullptr;
};

// A file of the program's own (a page file, PRINT's output) is a regular
// file at its name: a link there is removed (the link itself, never what it
// points at), so that the file is made anew in its place; anything else
// that is not a regular file (a folder, a pipe, a device) stays and is a
// DiskFailure.
void clearOwnFileName(const std::string& path);

// A page file, written over where it lies: opened without emptying it, written
// from the start and cut to the new length on commit, so that the file keeps
// its blocks (emptying a file and writing it anew, or renaming a new one over
// it, makes the file system free and write back its blocks at once). What the
// file held is read first and, when the rewrite fails, written back: the file
// is then the old one, unless that failed too (oldKept() is false). Nothing
// touches the file before commit. It is the program's own file: never
// written through a link, and always a regular file (clearOwnFileName).
class InPlaceTextOut {
 public:
  InPlaceTextOut() = default;
  InPlaceTextOut(const InPlaceTextOut&) = delete;
  InPlaceTextOut& operator=(const InPlaceTextOut&) = delete;
  ~InPlaceTextOut();  // an uncommitted file is left as it was
  void create(const std::string& path);
  // The new bytes are gathered here until commit.
  TextOut& out() { return out_; }
  void commit();
  // After a failed create or commit: whether the file holds what it held before.
  bool oldKept() const { return oldKept_; }

 private:
  void putOldBack();
  std::string path_;
  int fd_ = -1;
  bool keepsOld_ = false;  // old_ holds the whole old file
  bool oldKept_ = true;
  std::string old_;
  std::string bytes_;
  TextOut out_;
};

// A file written so that the one it replaces stays as it was until the new
// one is complete: the bytes go to a temporary file in the same folder,
// ".NAME.kestra-PID-XXXXXX", that takes the old one's place only on commit.
// A link is followed and the file it points at replaced; a target that is
// not a regular file (a device) is written directly. Creating it first
// removes the leftovers of earlier runs for the same name.
class ReplacingTextOut {
 public:
  ReplacingTextOut() = default;
  ReplacingTextOut(const ReplacingTextOut&) = delete;
  ReplacingTextOut& operator=(const ReplacingTextOut&) = delete;
  ~ReplacingTextOut();  // an uncommitted file is removed, the old one kept
  void create(const std::string& path);
  void write(std::string_view bytes);
  // Closes the new file, puts it in place and syncs the folder; on failure
  // before the rename the old file is kept, and a failed sync of the folder
  // after it is a failure too (the new name may not have been kept).
  void commit();
  TextOut& out() { return out_; }

 private:
  void abandon();
  TextOut out_;
  std::string target_;
  std::string temp_;  // empty when written directly
};

// The whole of path replaced by bytes, as ReplacingTextOut writes it.
// Throws DiskFailure.
void replaceFile(const std::string& path, std::string_view bytes);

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
  // The same for a file of the program's own (a page file): never read
  // through a link; a link or anything but a regular file there holds
  // nothing of the program's (a DiskFailure with errnum 0).
  void openOwn(const std::string& path);
  // Reads the bytes of text (which must outlive the reading) instead of a file.
  void openText(std::string_view text);
  // A decimal number; spaces before it, and the rest of its line, are consumed.
  // Anything else, or the end of the file, is a failure.
  long readNumber();
  // The next line without its CR LF (or LF); the end of the file is a failure.
  std::string readLine();
  // The same into line, whose space is used again.
  void readLine(std::string& line);
  void close();
  bool isOpen() const { return fd_ >= 0 || inMemory_; }

 private:
  void open(const std::string& path, bool own);
  int next();  // the next byte, or -1 at the end; a read error throws
  std::string_view buffered();  // the bytes read and not yet taken; empty at the end
  int fd_ = -1;
  size_t chunk_ = 0;
  std::string buffer_;
  size_t pos_ = 0;
  bool ended_ = false;
  bool inMemory_ = false;
  std::string_view text_;
};

// Throws DiskFailure for the errno of a failed call.
[[noreturn]] void throwDiskFailure(int errnum);
// How a failed write of an output file is told, the same for every kind of
// output: "PATH: No space left on device".
std::string writeFailureText(const std::string& path, const DiskFailure& failure);

// Names of the ordinary, not hidden files of a folder, in directory order.
// Throws DiskFailure when the folder cannot be read.
std::vector<std::string> listOrdinaryFiles(const std::string& folder);

// Removes the temporary files that ReplacingTextOut left in folder when its
// process died (for the file base, or for every name when base is empty):
// only names of that form, owned by this user, whose process is gone.
void removeLeftoverTempFiles(const std::string& folder, const std::string& base = "");
// The same for every name, at the start of a run that holds the folder's
// lock: this process has written nothing yet, so files under its own PID (a
// PID used again, or the browser's, which is the same in every run) go too.
void removeLeftoverTempFilesAtStart(const std::string& folder);

}  // namespace kestra
