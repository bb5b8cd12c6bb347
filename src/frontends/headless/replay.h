// A whole run of the program on the headless platform, keys from a script.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "model/editor.h"
#include "platform/raster.h"
#include "printer/queue_printer.h"
#include "store/journal.h"

namespace kestra {

struct ReplayOptions {
  // The script file ("-" for standard input); named in messages.
  std::string scriptPath = "-";
  // The script itself, when the caller has it already (scriptPath then only
  // names it in messages).
  std::optional<std::string> scriptText;
  // Where the program runs; relative to the current folder.
  std::string dir = ".";
  // Where shots and events.log go; empty means dir.
  std::string out;
  bool noAdapter = false;
  // Each announcement a screen reader would get is logged as "say TEXT".
  bool speak = false;
  // Where PRINT's jobs go besides LPT1.PRN and LPT1.PDF; with raw the
  // ESC/P stream instead of the PDF. Where a queue's job went (or why not)
  // is a line on err.
  PrinterChoice printer;
  bool raw = false;
  // A chart loaded into page 1 right after the title screen, as the
  // window's command line does.
  std::string chart;
  // How the run's journal syncs (tests give it a clock of their own).
  Journal::Options journal;
  // Called with the editor before the program starts (tests watch it).
  std::function<void(Editor&)> onStart;
  // Called with the screen as the run ends, however it ends.
  std::function<void(const Screen&)> onFinish;
  // Called as the run ends with the title a window would show then.
  std::function<void(const std::string&)> onTitle;
};

// Exit status: 0 when the script ran out or the program ended by itself,
// 2 for a script that cannot be read (file:line: message on err), 1 for any
// other failure. The current folder is the same afterwards.
int runReplay(const ReplayOptions& options, std::ostream& err);

}  // namespace kestra
