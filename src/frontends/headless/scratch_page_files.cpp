/*
 * Gives an editor's page files a uniquely named temporary folder that lasts as long as one object;
 * the names in the editor's table still point there after it is gone.
 */
#include "frontends/headless/scratch_page_files.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kestra {

ScratchPageFiles::ScratchPageFiles(Editor& e) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestra-pages-XXXXXX").string();
  // mkdtemp fills in the X's within pattern itself.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a scratch folder: " + std::string(std::strerror(errno)));
  folder_ = pattern;
  for (int i = 1; i <= kMaxPages; ++i) e.pageFileName[i] = (folder_ / e.pageFileName[i]).string();
}

ScratchPageFiles::~ScratchPageFiles() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace kestra
