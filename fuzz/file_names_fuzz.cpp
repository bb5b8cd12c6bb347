// The names typed at "Filename: " on arbitrary text, resolved in a folder of
// fixed files (letter-case twins, long names FILES shortens with "~", a
// subfolder). Checked: a name never leaves the folder (no leading "/", no
// ".."), resolving is stable, and a name that resolves to an existing file
// names one inside the folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using namespace kestra;

std::string folder;

#define check(ok) ((ok) ? void() : fuzz::brokenCheck("file_names_fuzz", __LINE__, #ok))

void touch(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = fs::canonical(fuzz::makeScratchFolder("kestra-fuzz-names-XXXXXX")).string();
  fs::create_directory(folder + "/Charts");
  for (const char* name : {"LongFileName.kes", "NoExtensionAtAll", "TwinNameOne.kes", "TwinNameTwo.kes", "exact.txt",
                           "EXACT.TXT", "Charts/Flow.kst", "Charts/LongerName.kst", ".hidden", "a.b.c", "P01.$$$"})
    touch(folder + "/" + name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64) return 0;
  const std::string typed(reinterpret_cast<const char*>(data), size);
  // Names are resolved in the current folder, as the program does.
  const fuzz::InFolder inFolder(folder);
  const std::string path = resolveFileName(typed);
  check(path == resolveFileName(typed));
  if (path.empty()) return 0;
  check(path.front() != '/');
  check(path != ".." && path.rfind("../", 0) != 0 && path.find("/../") == std::string::npos &&
        !(path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0));
  std::error_code ec;
  if (fs::exists(path, ec)) {
    const std::string real = fs::canonical(path, ec).string();
    check(ec || real == folder || real.rfind(folder + "/", 0) == 0);
  }
  const ListedName listed = listedName(typed);
  check(listed.base.size() <= 8 && listed.ext.size() <= 3);
  return 0;
}
