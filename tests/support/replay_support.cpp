/*
 * Lays out a temporary folder with the program's files and the script, starts the replay program
 * as a child process and gathers its exit status, standard error and event log into one result.
 * The shots stay on disk and are decoded only when asked for. Text is then read off a shot by
 * matching its cells against the glyph table.
 */
#include "support/replay_support.h"

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/raster.h"

extern char** environ;

namespace kestra::test {

namespace fs = std::filesystem;

namespace {

// Runs args[0] (a path) to its end with standard input from in, and standard
// output and error into out and err unless those are null; its exit status,
// or -1 when it cannot be started.
int spawnAndWait(std::vector<std::string> args, const char* in, const char* out, const char* err) {
  // The pointers lead into the strings of args, which must stay unchanged until the child has been
  // started; the list ends with a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in, O_RDONLY, 0);
  // Without O_CREAT the output target must already exist, as /dev/null does.
  if (out) posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY, 0);
  if (err) posix_spawn_file_actions_addopen(&actions, 2, err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // Waits again when a signal interrupts the call.
  while (waitpid(pid, &status, 0) < 0) {
  }
  // A child ended by a signal gives 128 plus its number, as shells report it: signal 9 becomes
  // 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::optional<Bitmap> ReplayResult::shot(const std::string& name) const {
  return readPngBitmap((out / (name + ".png")).string());
}

std::optional<std::string> ReplayResult::file(const std::string& name) const { return fileBytes(dir / name); }

bool ReplayResult::hasEvent(std::string_view line) const {
  for (const auto& e : events)
    if (e == line) return true;
  return false;
}

ReplayResult runReplayScriptWith(const std::string& exe, const std::string& script, const ReplayRun& run) {
  ReplayResult r;
  // Shared by the copies of the result, so the folder lasts until the last copy is gone and shot()
  // and file() can still read from it.
  r.root = std::make_shared<TempFolder>();
  const fs::path& root = r.root->path();
  r.dir = root / "dir";
  r.out = run.outIsDir ? r.dir : root / "out";
  r.scriptFile = root / "script.kr";
  fs::create_directories(r.dir);
  for (const auto& [name, contents] : run.files) {
    std::ofstream f(r.dir / name, std::ios::binary);
    f << contents;
  }
  {
    // The inner block closes the stream, so the whole script is on disk before the program starts.
    std::ofstream f(r.scriptFile, std::ios::binary);
    f << script;
  }
  const fs::path errFile = root / "stderr.txt";

  std::vector<std::string> args{exe, "--dir", r.dir.string()};
  if (!run.outIsDir) {
    args.push_back("--out");
    args.push_back(r.out.string());
  }
  args.insert(args.end(), run.args.begin(), run.args.end());
  args.push_back(run.viaStdin ? "-" : r.scriptFile.string());
  r.exitCode = spawnAndWait(std::move(args), run.viaStdin ? r.scriptFile.c_str() : "/dev/null", "/dev/null",
                            errFile.c_str());
  if (r.exitCode < 0) throw std::runtime_error("cannot start " + exe);
  r.errors = fileBytes(errFile).value_or("");
  // A run that wrote no log leaves events empty and is not an error here.
  if (auto log = fileBytes(r.out / "events.log")) {
    std::istringstream lines(*log);
    for (std::string line; std::getline(lines, line);) r.events.push_back(line);
  }
  return r;
}

int runProgram(std::vector<std::string> args) { return spawnAndWait(std::move(args), "/dev/null", nullptr, nullptr); }

ShellRun runShell(const std::filesystem::path& folder, const std::string& command) {
  const auto out = folder / "stdout.bin", err = folder / "stderr.txt";
  const int raw = std::system((command + " >'" + out.string() + "' 2>'" + err.string() + "'").c_str());
  ShellRun r;
  // The value from system() is a wait status, so the exit code has to be unpacked from it.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = fileBytes(out).value_or("");
  r.err = fileBytes(err).value_or("");
  return r;
}

namespace {

bool cellIs(const Bitmap& b, int x0, int y0, uint8_t ch, bool inverse) {
  const uint8_t* g = glyph(ch);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Bit 7 of a glyph row is the leftmost pixel: a row of 0x80 sets only x = 0. Inverse flips
      // the expected value of each pixel.
      const int want = ((g[y] >> (7 - x)) & 1) ^ (inverse ? 1 : 0);
      if (b.at(x0 + x, y0 + y) != want) return false;
    }
  return true;
}

}  // namespace

std::string shotText(const Bitmap& shot, int row, int col, int n, bool inverse) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    const int c = col + i;
    // Row 2, column 3 starts at pixel x0 = 16, y0 = 8.
    const int x0 = (c - 1) * 8, y0 = (row - 1) * 8;
    char found = '\x01';
    // Printable ASCII first: several codes may share a picture (blanks).
    for (int ch = 32; ch < 127 && found == '\x01'; ++ch)
      if (cellIs(shot, x0, y0, static_cast<uint8_t>(ch), inverse)) found = static_cast<char>(ch);
    // Reached only when no ASCII character matched; codes 0 to 31 and 127 are not tried.
    for (int ch = 128; ch < 256 && found == '\x01'; ++ch)
      if (cellIs(shot, x0, y0, static_cast<uint8_t>(ch), inverse)) found = static_cast<char>(ch);
    text += found;
  }
  return text;
}

long differingPixels(const Bitmap& a, const Bitmap& b) {
  if (a.width != b.width || a.height != b.height)
    return static_cast<long>(std::max(a.pixels.size(), b.pixels.size()));
  long n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

}  // namespace kestra::test
