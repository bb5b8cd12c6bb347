/*
 * Creates and removes scratch folders, switches the current directory into them and back, and
 * moves whole files in and out as raw bytes.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace kestra::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "kestra-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  if (std::getenv("KESTRA_KEEP_TEMP")) return;
  // The error code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

InTempFolder::InTempFolder() : previous_(fs::current_path()) { fs::current_path(folder_.path()); }

// This body runs before folder_ is destroyed, so the process has left the folder when it is
// removed.
InTempFolder::~InTempFolder() {
  std::error_code ec;
  fs::current_path(previous_, ec);
}

std::optional<std::string> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFileBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kestra::test
