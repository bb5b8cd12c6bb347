// What several fuzz targets share: broken checks reported, a scratch folder
// for the run, the input written to a file, and an editor whose keyboard
// types queued keys.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/headless/unattended.h"
#include "model/editor.h"
#include "support/invariants.h"

namespace kestra::fuzz {

// A broken check of the target named: said on stderr, then a crash libFuzzer
// keeps.
[[noreturn]] inline void brokenCheck(const char* target, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: broken: %s\n", target, line, what);
  __builtin_trap();
}

// The editor's invariants as a whole (tests/support).
inline void checkInvariants(const char* target, const Editor& e) {
  const std::string broken = test::brokenInvariant(e);
  if (broken.empty()) return;
  std::fprintf(stderr, "%s: broken: %s\n", target, broken.c_str());
  __builtin_trap();
}

inline std::string& scratchFolder() {
  static std::string path;
  return path;
}

// A new folder in the temporary one, named from pattern (ending in XXXXXX),
// removed when the run ends.
inline std::string makeScratchFolder(const char* pattern) {
  std::string path = (std::filesystem::temp_directory_path() / pattern).string();
  if (!::mkdtemp(path.data())) std::abort();
  scratchFolder() = path;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scratchFolder(), ec);
  });
  return path;
}

// The current folder for one scope; paths libFuzzer was given stay relative
// to where it was started.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : back_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(back_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path back_;
};

// The input as a file; one that cannot be written stops the run.
inline void writeInputFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || (size && std::fwrite(data, 1, size, f) != size)) __builtin_trap();
  std::fclose(f);
}

// Types the queued keys; every other wait is answered with one key. A run
// that keeps asking for keys past its limit is stuck.
class QueuedKeyboard : public Keyboard {
 public:
  QueuedKeyboard(RawKey otherwise, int limit) : otherwise_(otherwise), limit_(limit) {}
  std::deque<RawKey> keys;
  int reads = 0;

  // The name and Enter, replacing whatever was queued.
  void typeName(std::string_view name) {
    keys.clear();
    for (char c : name) keys.push_back({static_cast<uint8_t>(c), 0x1E});
    keys.push_back({13, 0x1C});
  }
  RawKey readKey() override {
    if (++reads > limit_) __builtin_trap();
    if (keys.empty()) return otherwise_;
    const RawKey k = keys.front();
    keys.pop_front();
    return k;
  }
  std::optional<RawKey> pollKey() override { return std::nullopt; }
  std::optional<RawKey> pollKeyWithin(int) override { return std::nullopt; }
  RawKey waitFreshKey() override { return readKey(); }
  int shiftFlags() override { return 0; }

 private:
  RawKey otherwise_;
  int limit_;
};

// The unattended platform, with a keyboard that types.
struct KeyedEditor : EditorRig<QueuedKeyboard, SilentTone, UnattendedDisplay, DiscardingPrinter> {
  KeyedEditor(RawKey otherwise, int limit) : EditorRig(nullptr, otherwise, limit) {}
};

}  // namespace kestra::fuzz
