// FILES on a folder of arbitrary names (one per input line): the listing is
// drawn through the real command, every name shown takes 12 characters, and
// a name as shown opens the file it stands for when it stands for one only.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "frontends/headless/unattended.h"
#include "fuzz_support.h"
#include "model/model.h"
#include "platform/files.h"
#include "store/files_command.h"

namespace {

using namespace kestra;
namespace fs = std::filesystem;

std::string root;

// Answers the drive question with A, then any key.
fuzz::KeyedEditor* rig = nullptr;

#define check(ok) ((ok) ? void() : fuzz::brokenCheck("files_listing_fuzz", __LINE__, #ok))

// Letter case aside, as names are matched (ASCII letters only).
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  root = fuzz::makeScratchFolder("kestra-fuzz-listing-XXXXXX");
  rig = new fuzz::KeyedEditor({' ', 0x39}, 100);
  initEditorState(rig->e);
  rig->e.st.hasColorAdapter = 1;
  buildTables(rig->e);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2000) return 0;
  // A fresh folder holding the names.
  const fs::path dir = fs::path(root) / "d";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directory(dir);
  const fuzz::InFolder inFolder(dir);
  std::set<std::string> made;
  std::string name;
  for (size_t i = 0; i <= size && made.size() < 40; ++i) {
    if (i < size && data[i] != '\n') {
      name += static_cast<char>(data[i]);
      continue;
    }
    if (!name.empty() && name.size() < 64 && name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
        name != "." && name != "..") {
      if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
        std::fclose(f);
        made.insert(name);
      }
    }
    name.clear();
  }

  // The command itself draws the listing.
  fuzz::KeyedEditor& r = *rig;
  r.keyboard.reads = 0;
  r.keyboard.keys = {{'A', 0x1E}, {13, 0x1C}, {' ', 0x39}};
  listFiles(r.e);

  // Every ordinary, not hidden file is listed, shown in 12 characters.
  std::map<std::string, int> shown;
  std::set<std::string> listed;
  for (const std::string& n : listOrdinaryFiles(".")) {
    listed.insert(n);
    check(listingName(n).size() == 12);
    ++shown[lower(listedName(n).joined())];
  }
  for (const std::string& n : made)
    if (n.front() != '.') check(listed.count(n) == 1);
  // A shortened name that stands for one file only opens that file.
  for (const std::string& n : listed) {
    const std::string as = listedName(n).joined();
    if (as == n || shown[lower(as)] != 1 || as.find('~') == std::string::npos) continue;
    bool caseTwin = false;  // a file named like the shortened form itself wins
    for (const std::string& m : listed) caseTwin |= m.size() == as.size() && strcasecmp(m.c_str(), as.c_str()) == 0;
    if (!caseTwin && as.find('\\') == std::string::npos && !(as.size() >= 2 && as[1] == ':')) check(resolveFileName(as) == n);
  }
  return 0;
}
