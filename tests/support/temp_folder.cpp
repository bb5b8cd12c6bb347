#include "support/temp_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace kestra::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "kestra-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  if (std::getenv("KESTRA_KEEP_TEMP")) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

InTempFolder::InTempFolder() : previous_(fs::current_path()) { fs::current_path(folder_.path()); }

InTempFolder::~InTempFolder() {
  std::error_code ec;
  fs::current_path(previous_, ec);
}

}  // namespace kestra::test
