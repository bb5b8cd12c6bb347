// kestra-replay: the program on a headless screen, keys from a script,
// screenshots and an event log written on request.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "frontends/headless/replay.h"

namespace {

// Printed on standard output by --help, and on standard error after the reason for a usage error.
constexpr const char* kUsage =
    "Usage: kestra-replay [--dir DIR] [--out DIR] [--no-adapter] [--speak]\n"
    "                     [--printer QUEUE|default|auto|file] [--raw] SCRIPT\n"
    "\n"
    "Runs KESTRA from its title screen in DIR (default: the current folder) with\n"
    "the keys of SCRIPT ('-' for standard input). Screenshots and events.log go\n"
    "to the --out folder (default: DIR). --no-adapter runs it as on a machine\n"
    "without the colour/graphics adapter. --speak logs every announcement a\n"
    "screen reader would get as 'say TEXT' in events.log. --printer and --raw\n"
    "send PRINT's jobs to a CUPS queue as kestra does (see kestra --help); where\n"
    "each went is a line on standard error.\n"
    "\n"
    "Script: tokens separated by white space, '#' to the end of the line.\n"
    "  Esc Enter Tab Backspace Space Ins Del Home End PgUp PgDn Up Down Left Right\n"
    "  KP5 KP* KP- KP+ F1..F10    that key\n"
    "  a A 1 ! ...                that key of a US keyboard\n"
    "  Shift+K RShift+K Ctrl+K Alt+K (combinable)   with modifiers\n"
    "  \"text\"                     each character typed (\\\" and \\\\ inside)\n"
    "  { K1 K2 ... }              keys typed ahead, together\n"
    "  after N K                  K typed while the program is busy, after N polls\n"
    "  shot NAME                  OUT/NAME.png at the next wait for a key\n"
    "\n"
    "Exit status: 0 when the script ran out or the program ended, 2 for a bad\n"
    "script, 1 for any other failure.\n";

// Status 1 and not 2, because 2 is kept for a bad script, as the usage text says.
int usageError(const std::string& why) {
  std::cerr << "kestra-replay: " << why << "\n" << kUsage;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  kestra::ReplayOptions options;
  // A flag of its own, so that a second script is noticed whatever the first one was called.
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes an option's value in either form. For "--dir X" it moves i on, so the loop does not
    // see X again; for "--dir=X" it cuts off the six characters of "--dir=". False only when the
    // separate form is the last argument; an empty value after "=" is accepted.
    auto value = [&](const char* option, std::string& into) {
      const std::string eq = std::string(option) + "=";
      if (arg == option) {
        if (i + 1 >= argc) return false;
        into = argv[++i];
        return true;
      }
      into = arg.substr(eq.size());
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("kestra-replay " KESTRA_VERSION);
      return 0;
    }
    if (arg == "--no-adapter") {
      options.noAdapter = true;
    } else if (arg == "--speak") {
      options.speak = true;
    } else if (arg == "--raw") {
      options.raw = true;
    } else if (arg == "--printer" || arg.starts_with("--printer=")) {
      std::string text;
      if (!value("--printer", text)) return usageError("--printer needs a queue name, default, auto or file");
      // The choice is checked while the arguments are read, so a name that cannot be a printer
      // stops the program before the script is started.
      const auto choice = kestra::parsePrinterChoice(text);
      if (!choice) return usageError("no printer can be called \"" + text + "\"");
      options.printer = *choice;
    } else if (arg == "--dir" || arg.starts_with("--dir=")) {
      if (!value("--dir", options.dir)) return usageError("--dir needs a folder");
    } else if (arg == "--out" || arg.starts_with("--out=")) {
      if (!value("--out", options.out)) return usageError("--out needs a folder");
    } else if (arg != "-" && arg.starts_with("-")) {
      return usageError("unknown option " + arg);
    } else if (haveScript) {
      return usageError("one script only");
    } else {
      options.scriptPath = arg;
      haveScript = true;
    }
  }
  if (!haveScript) return usageError("no script given");
  // The exit status is the one runReplay returns, and its messages go to standard error.
  return kestra::runReplay(options, std::cerr);
}
