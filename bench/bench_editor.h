// What the benchmarks share: an editor on the unattended platform, set up as
// after start-up, and page files kept in a scratch folder of their own.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "model/editor.h"
#include "model/model.h"
#include "platform/headless/unattended.h"
#include "ui/workspace.h"

namespace kestra {

template <typename PrinterType = DiscardingPrinter>
struct UnattendedEditor {
  Screen screen;
  UnattendedKeyboard keyboard;
  SilentTone tone;
  UnattendedDisplay display{screen};
  PrinterType printer;
  Editor e{Platform{screen, keyboard, tone, display, printer}};

  UnattendedEditor() {
    initEditorState(e);
    e.st.hasColorAdapter = 1;
    buildTables(e);
    drawWorkspace(e);
  }
};

// Points the page-file table into a new temporary folder, removed at the end.
class ScratchPageFiles {
 public:
  explicit ScratchPageFiles(Editor& e) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestra-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    for (int i = 1; i <= kMaxPages; ++i) e.pageFileName[i] = (folder_ / e.pageFileName[i]).string();
  }
  ~ScratchPageFiles() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  ScratchPageFiles(const ScratchPageFiles&) = delete;
  ScratchPageFiles& operator=(const ScratchPageFiles&) = delete;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace kestra
