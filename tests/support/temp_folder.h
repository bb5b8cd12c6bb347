// Files for tests: temporary folders (one removed when it goes, one that the
// test also works in, since the program opens relative names such as
// P01.$$$), and whole files read and written as bytes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestra::test {

// A new folder under the temporary directory, removed with everything in it
// (kept when KESTRA_KEEP_TEMP is set, to look at after a failure).
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A TempFolder that is the current directory for as long as it lives.
class InTempFolder {
 public:
  InTempFolder();
  ~InTempFolder();
  InTempFolder(const InTempFolder&) = delete;
  InTempFolder& operator=(const InTempFolder&) = delete;
  const std::filesystem::path& path() const { return folder_.path(); }
  // Where the test was before it moved in.
  const std::filesystem::path& previous() const { return previous_; }

 private:
  std::filesystem::path previous_;
  TempFolder folder_;
};

// The bytes of a file; nothing when it cannot be read.
std::optional<std::string> fileBytes(const std::filesystem::path& path);
// A file created or emptied, holding bytes.
void writeFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kestra::test
