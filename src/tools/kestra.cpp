// kestra: the flowchart editor in a desktop window, working in the current folder.
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/announcer.h"
#include "app/control_loop.h"
#include "app/window_title.h"
#include "export/graph_import.h"
#include "frontends/sdl/desktop_notice.h"
#include "frontends/sdl/sdl_window.h"
#include "frontends/sdl/speech.h"
#include "frontends/sdl/terminal_fallback.h"
#include "model/editor.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/phosphor.h"
#include "printer/queue_printer.h"
#include "store/journal.h"

namespace {

// Printed in two places: by --help on standard output ahead of kHelp, and by usageError on
// standard error after the complaint.
constexpr const char* kUsage =
    "Usage: kestra [--phosphor white|green|amber] [--speak]\n"
    "              [--printer QUEUE|default|auto|file] [--raw] [--recover] [CHART|FLOW.mmd|FLOW.dot]\n"
    "       kestra --help | --version\n";

// Stops in mid-sentence with a trailing space on purpose: main prints guidePath() and a full stop
// straight after it, so new text belongs above the last line.
constexpr const char* kHelp =
    "\n"
    "KESTRA, a keyboard-driven flowchart editor. It works in the current folder:\n"
    "page files P01.$$$..P20.$$$, chart files, and LPT1.PRN / LPT1.PDF from PRINT.\n"
    "CHART is loaded into page 1 right after the title screen, as LOAD does.\n"
    "A Mermaid flowchart (.mmd, .mermaid) or a Graphviz graph (.dot, .gv) is laid\n"
    "out on the grid and opens as a new, unsaved chart.\n"
    "--phosphor picks the colour of the lit pixels (white by default).\n"
    "--speak says after each key what changed (the cell under the cursor, its\n"
    "text and flow, messages and prompts) through speech-dispatcher.\n"
    "Every change is kept in the folder as you go: after a crash the next start\n"
    "offers the chart back (--recover brings it back without asking).\n"
    "\n"
    "Printing: PRINT always writes the printer stream to LPT1.PRN and its pages\n"
    "to LPT1.PDF in the current folder. --printer also sends each job to a CUPS\n"
    "queue: QUEUE by name, default (the destination lp would use), auto (the\n"
    "default destination when there is one, else only the files) or file (only\n"
    "the files; the default). The job is the pages as PDF, or with --raw the\n"
    "ESC/P stream itself, for a dot-matrix printer on a raw queue. KESTRA_PRINTER\n"
    "in the environment stands for --printer; the option wins. A queue that fails\n"
    "is PRINTER NOT READY. Where the pages went, or why not, is shown as a desktop\n"
    "notification, or on standard error when no notification service answers.\n"
    "\n"
    "Keys:\n"
    "  F1..F10                  place the symbol of that palette slot\n"
    "  Tab, Shift+Tab           next / previous palette menu\n"
    "  Alt/Shift/Ctrl+F1..F10   place symbols 1-10, 11-20, 21-30 from any menu\n"
    "  Shift+arrows/Home/End    move the cell cursor\n"
    "  arrows, Home, End        move the text cursor in the cell's text\n"
    "  letters, digits, space   type; Enter centres the line, Shift+Enter aligns it left\n"
    "  Backspace, Ins, Del      erase back, insert a space, delete a character\n"
    "  Shift+Ins, Shift+Del     insert a blank line, clear to the line's end\n"
    "  PgUp, PgDn               previous / next page\n"
    "  click a cell or a field  move the cell cursor there, or the text cursor\n"
    "  mouse wheel over the grid  previous / next page\n"
    "  Ctrl+Z, Ctrl+Y           undo, redo the last change to the chart\n"
    "  F11                      full screen on and off\n"
    "  Alt+letter, then Enter   a command of the hotkey line: Q QUIT, E ERASE,\n"
    "                           R RECOVER, U UNERASE, I INSERT PAGE, P PRINT,\n"
    "                           A APPEND PAGE, S SAVE, D DELETE PAGE, F FILES,\n"
    "                           G GOTO PAGE, L LOAD, N NEW, M MOVE\n"
    "\n"
    "Many window managers keep Alt+F1..F10 for themselves (Alt+F4 closes the\n"
    "window): show the symbol's palette menu with Tab and press F1..F10 instead.\n"
    "\n"
    "More: the manual page kestra(1), and the user guide ";

// Where the user guide is: installed beside the program's prefix, or else
// in the sources.
std::string guidePath() {
  // With an error_code the filesystem calls report failure instead of throwing, so a missing /proc
  // or guide just leads to the fallback text.
  std::error_code ec;
  // On Linux this link names the running program itself, so the result depends neither on argv[0]
  // nor on the current folder.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // The first parent_path drops the program's name and the second its folder: /usr/bin/kestra
    // gives /usr, and so /usr/share/doc/kestra/docs/guide.md.
    const auto installed = exe.parent_path().parent_path() / "share/doc/kestra/docs/guide.md";
    if (std::filesystem::is_regular_file(installed, ec)) return installed.string();
  }
  return "docs/guide.md in KESTRA's sources";
}

// fmt must hold exactly one %s, which what fills. Returns the exit status 2, so that main can
// complain and leave in one statement.
int usageError(const char* fmt, const char* what) {
  std::fprintf(stderr, "kestra: ");
  std::fprintf(stderr, fmt, what);
  std::fprintf(stderr, "\n%s", kUsage);
  return 2;
}

}  // namespace

// Works in stages: options, graph import, folder lock, window, and the terminal if no window
// opens. The exit status is 2 for a wrong command line, 1 for a refused start or a run without a
// window, and 0 after --help, --version or a normal end in the window.
int main(int argc, char** argv) {
  // Xlib sets a window title with characters beyond ASCII only in a UTF-8
  // character set: the user's, or else C.UTF-8.
  std::setlocale(LC_CTYPE, "");
  // nl_langinfo describes the locale set by the call above, so the two must stay in this order.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  kestra::Phosphor phosphor = kestra::kDefaultPhosphor;
  std::string chart;
  bool speak = false;
  const char* printerFlag = nullptr;
  bool raw = false;
  bool recover = false;
  // Turned off by a bare --, after which an argument starting with a dash is taken as a chart
  // name.
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (options && std::strcmp(arg, "--") == 0) {
      options = false;
    } else if (options && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)) {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      std::printf("%s.\n", guidePath().c_str());
      return 0;
    } else if (options && std::strcmp(arg, "--version") == 0) {
      std::puts("kestra " KESTRA_VERSION);
      return 0;
    } else if (options && (std::strcmp(arg, "--phosphor") == 0 || std::strncmp(arg, "--phosphor=", 11) == 0)) {
      // --phosphor is 10 characters long, so arg[10] is either the = of the joined form or the
      // terminating zero. In the second case the value is the next argument, and ++i keeps the
      // loop from reading it again as a chart.
      const char* name = arg[10] == '=' ? arg + 11 : (i + 1 < argc ? argv[++i] : nullptr);
      if (!name) return usageError("%s needs a colour: white, green or amber", "--phosphor");
      const auto p = kestra::phosphorNamed(name);
      if (!p) return usageError("no phosphor colour %s (white, green or amber)", name);
      phosphor = *p;
    } else if (options && std::strcmp(arg, "--speak") == 0) {
      speak = true;
    } else if (options && (std::strcmp(arg, "--printer") == 0 || std::strncmp(arg, "--printer=", 10) == 0)) {
      // The same two forms as --phosphor, with a 9-character name. The pointer goes into argv, so
      // it stays valid for choosePrinter after the loop.
      printerFlag = arg[9] == '=' ? arg + 10 : (i + 1 < argc ? argv[++i] : nullptr);
      if (!printerFlag) return usageError("%s needs a queue name, default, auto or file", "--printer");
    } else if (options && std::strcmp(arg, "--raw") == 0) {
      raw = true;
    } else if (options && std::strcmp(arg, "--recover") == 0) {
      recover = true;
    } else if (options && arg[0] == '-' && arg[1] != '\0') {
      // A lone - does not get here, because its arg[1] is the terminating zero; it is taken as a
      // chart name below.
      return usageError("unknown option %s", arg);
    } else if (!chart.empty()) {
      return usageError("one chart at a time: %s is one too many", arg);
    } else {
      chart = arg;
    }
  }

  std::string badPrinter;
  // printerFlag is still null here when --printer was not given, which is how the option's absence
  // is passed on.
  const auto printerChoice = kestra::choosePrinter(printerFlag, badPrinter);
  if (!printerChoice) return usageError("%s", badPrinter.c_str());

  // A Mermaid or DOT flowchart is laid out on the grid as a new chart.
  std::optional<kestra::ChartDocument> imported;
  // For any other name the block is skipped, and chart goes by name to the control loop.
  if (const auto kind = kestra::graphKindOf(chart)) {
    std::error_code ec;
    std::ifstream in(chart, std::ios::binary);
    // The stream test alone is not enough: on Linux a folder can be opened for reading too.
    if (!std::filesystem::is_regular_file(chart, ec) || !in) {
      std::fprintf(stderr, "kestra: %s: cannot be read\n", chart.c_str());
      kestra::showRefusalWindow("KESTRA", "KESTRA cannot read " + chart);
      return 1;
    }
    std::ostringstream text;
    // An empty file sets the fail bit of text, but str() still gives an empty string, so
    // importGraph gets to judge it.
    text << in.rdbuf();
    try {
      kestra::GridLayout laid = kestra::importGraph(text.str(), *kind);
      for (const std::string& w : laid.warnings) std::fprintf(stderr, "kestra: %s: %s\n", chart.c_str(), w.c_str());
      // Moved out because laid ends with the try block, while the control loop needs the chart
      // much later.
      imported = std::move(laid.chart);
    } catch (const kestra::GraphTextError& e) {
      std::fprintf(stderr, "kestra: %s: %s\n", chart.c_str(), e.message.c_str());
      kestra::showRefusalWindow("KESTRA", "KESTRA cannot lay out " + chart + ": " + e.message);
      return 1;
    }
    // The imported chart travels by pointer from here on; a name left in place would make the
    // control loop get the graph file as a chart to load as well.
    chart.clear();
  }

  // One editor per folder, checked before any file there is touched.
  kestra::FolderLock lock;
  std::string held;
  if (!lock.take(".", held)) {
    std::fprintf(stderr, "kestra: %s\n", held.c_str());
    kestra::showRefusalWindow("KESTRA", "KESTRA cannot start here: " + held);
    return 1;
  }
  // take can succeed and still leave a notice; the program then says so and carries on.
  if (!lock.notice().empty()) {
    std::fprintf(stderr, "kestra: %s\n", lock.notice().c_str());
    kestra::showNoticeWindow("KESTRA", "KESTRA works here without a lock: " + lock.notice());
  }
  // Comes after the lock, since the temporary files of another editor running here could still be
  // in use.
  kestra::removeLeftoverTempFilesAtStart("");

  // One screen serves the window and the terminal fallback alike. It is declared before both, so
  // it outlives them.
  kestra::Screen screen;
  kestra::SdlWindow window(screen, phosphor);
  kestra::DesktopNotice notice;
  // The chart's name is fetched through a function, so it is the current one when asked for, not
  // the one at start. window and notice are captured by reference and must be declared before
  // printer.
  kestra::QueuePrinter printer(
      ".", *printerChoice, raw, [&window] { return std::string(kestra::chartFileName(window.chartName())); },
      [&notice, &window](const std::string& line, bool failed) {
        // Without a window, as in the terminal fallback, the line goes to standard error.
        if (window.handle())
          notice.tell(line, failed);
        else
          std::fprintf(stderr, "kestra: %s\n", line.c_str());
      });
  if (window.open()) {
    // The window fills three of the Platform's roles at once, as the terminal does in the fallback
    // below.
    kestra::Editor editor(kestra::Platform{screen, window, window, window, printer});
    window.showTitleOf(editor);
    kestra::Journal journal;
    journal.recoverUnasked = recover;
    // Only a message: the start goes on as usual when there is nothing to recover.
    if (recover && !kestra::readJournal().leftByCrash())
      std::fprintf(stderr, "kestra: no chart left by a crash in this folder\n");
    editor.journal = &journal;
    kestra::Speech speech;
    kestra::Announcer announcer;
    std::string why;
    // speech.open runs only when --speak was given. If it fails, the editor still starts, just
    // without speech; the next branch is reached with speech open.
    if (speak && !speech.open(why))
      std::fprintf(stderr, "kestra: cannot reach the speech service (speech-dispatcher): %s\n", why.c_str());
    else if (speak)
      window.whenWaiting([&] { speech.say(announcer.next(editor)); });
    try {
      kestra::runControlLoop(
          editor, chart,
          [](const std::string& why) {
            std::fprintf(stderr, "kestra: %s\n", why.c_str());
            std::fflush(stderr);
          },
          imported ? &*imported : nullptr);
    } catch (const kestra::ProgramEnd&) {
      // ProgramEnd is how the control loop reports that the program is over; leaving here keeps
      // the run out of the terminal fallback.
      return 0;
    }
  }
  // No display: the program finds no colour/graphics adapter.
  std::fprintf(stderr, "kestra: cannot open a window: %s\n", window.whyNoWindow().c_str());
  std::fflush(stderr);
  kestra::TerminalFallback terminal(screen);
  // Shares screen and printer with the window's setup, but gets no journal and no speech.
  kestra::Editor editor(kestra::Platform{screen, terminal, terminal, terminal, printer});
  try {
    kestra::runControlLoop(editor);
  } catch (const kestra::ProgramEnd&) {
  }
  // Reached after ProgramEnd too, so a caller can tell from the status that no window opened.
  return 1;
}
