// kestra: the flowchart editor in a desktop window, working in the current folder.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/control_loop.h"
#include "frontends/sdl/sdl_window.h"
#include "frontends/sdl/terminal_fallback.h"
#include "model/editor.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "printer/file_printer.h"

namespace {

constexpr const char* kUsage =
    "Usage: kestra [--help] [--version]\n"
    "\n"
    "KESTRA, a keyboard-driven flowchart editor. It works in the current folder:\n"
    "page files P01.$$$..P20.$$$, chart files, and LPT1.PRN / LPT1.PDF from PRINT.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("kestra " KESTRA_VERSION);
      return 0;
    }
    std::fprintf(stderr, "kestra: unknown option %s\n%s", argv[i], kUsage);
    return 2;
  }

  // One editor per folder, checked before any file there is touched.
  kestra::FolderLock lock;
  std::string held;
  if (!lock.take(".", held)) {
    std::fprintf(stderr, "kestra: %s\n", held.c_str());
    kestra::showRefusalWindow("KESTRA", "KESTRA cannot start here: " + held);
    return 1;
  }
  kestra::removeLeftoverTempFiles("");

  kestra::Screen screen;
  kestra::FilePrinter printer(".");
  kestra::SdlWindow window(screen);
  if (window.open()) {
    kestra::Editor editor(kestra::Platform{screen, window, window, window, printer});
    try {
      kestra::runControlLoop(editor);
    } catch (const kestra::ProgramEnd&) {
      return 0;
    }
  }
  // No display: the program finds no colour/graphics adapter.
  kestra::TerminalFallback terminal(screen);
  kestra::Editor editor(kestra::Platform{screen, terminal, terminal, terminal, printer});
  try {
    kestra::runControlLoop(editor);
  } catch (const kestra::ProgramEnd&) {
  }
  return 1;
}
