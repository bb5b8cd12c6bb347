// Running the real kestra-replay in a temporary folder, and reading what it
// wrote: exit status, standard error, the event log and the shots.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/headless/screenshot.h"
#include "support/temp_folder.h"

namespace kestra::test {

struct ReplayRun {
  // Options before the script, e.g. {"--no-adapter"}.
  std::vector<std::string> args;
  // Files put into the program's folder before the run: name, contents.
  std::vector<std::pair<std::string, std::string>> files;
  // Shots and events.log into the program's folder (no --out) instead of a
  // folder of their own, which keeps them out of the FILES listing.
  bool outIsDir = false;
  // The script on standard input ("-") instead of a file.
  bool viaStdin = false;
};

struct ReplayResult {
  int exitCode = -1;
  std::string errors;               // standard error
  std::vector<std::string> events;  // lines of events.log (empty when none)
  std::filesystem::path dir;        // where the program ran
  std::filesystem::path out;        // where shots and the log went
  std::filesystem::path scriptFile;
  std::shared_ptr<TempFolder> root;

  // OUT/NAME.png read back; nothing when it was not written.
  std::optional<Bitmap> shot(const std::string& name) const;
  // The contents of a file in the program's folder; nothing when missing.
  std::optional<std::string> file(const std::string& name) const;
  bool hasEvent(std::string_view line) const;
};

// Runs exe on the script in a fresh temporary folder.
ReplayResult runReplayScriptWith(const std::string& exe, const std::string& script, const ReplayRun& run = {});

#ifdef KESTRA_REPLAY_EXE
inline ReplayResult runReplayScript(const std::string& script, const ReplayRun& run = {}) {
  return runReplayScriptWith(KESTRA_REPLAY_EXE, script, run);
}
#endif

// Runs a program (args[0], a path) to its end with standard input from
// /dev/null; its exit status, or -1 when it cannot be started.
int runProgram(std::vector<std::string> args);

// A command line run by the shell, its standard output and error kept in
// stdout.bin and stderr.txt of folder.
struct ShellRun {
  int status = -1;  // -1 when it did not end on its own
  std::string out, err;
};
ShellRun runShell(const std::filesystem::path& folder, const std::string& command);

// The characters shown in n text cells of a 640 x 200 picture from row, col
// (1-based): each 8 x 8 cell is read by comparing it with glyph(); a cell
// that matches no character reads as '\x01' (it never matches a blank).
// With inverse, cells are read as drawn inverted (a highlight).
std::string shotText(const Bitmap& shot, int row, int col, int n, bool inverse = false);

// The number of pixels in which two pictures of the same size differ (every
// pixel when the sizes differ).
long differingPixels(const Bitmap& a, const Bitmap& b);

}  // namespace kestra::test
