// Page files kept in a new temporary folder of their own, removed with it:
// for runs of the program that must leave the user's folder alone.
#pragma once

#include <filesystem>

#include "model/editor.h"

namespace kestra {

class ScratchPageFiles {
 public:
  // Points e's page-file table into the new folder; throws std::runtime_error
  // when it cannot be created.
  explicit ScratchPageFiles(Editor& e);
  ~ScratchPageFiles();
  ScratchPageFiles(const ScratchPageFiles&) = delete;
  ScratchPageFiles& operator=(const ScratchPageFiles&) = delete;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace kestra
