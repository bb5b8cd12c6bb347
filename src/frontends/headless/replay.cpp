/*
 * Runs the whole editor in a given folder with keys from a script and turns the way the run ended
 * into an exit status. The script is parsed first, then the folder is locked, the log opened and
 * the current folder changed, and only then is the editor built on the scripted keyboard, logged
 * tone and display, and queue printer. The script's end, a failed shot and endless polling leave
 * the control loop as exceptions, which are caught here.
 */
#include "frontends/headless/replay.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "app/control_loop.h"
#include "app/window_title.h"
#include "app/announcer.h"
#include "frontends/headless/headless_platform.h"
#include "frontends/headless/screenshot.h"
#include "frontends/headless/script.h"
#include "frontends/headless/scripted_keyboard.h"
#include "model/editor.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "printer/queue_printer.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

// Thrown by the shot callback inside the keyboard, it unwinds the running program up to runReplay,
// which reports path.
struct ShotFailed {
  std::string path;
};

// Goes back to the folder it was made in.
class FolderGuard {
 public:
  FolderGuard() : saved_(fs::current_path()) {}
  ~FolderGuard() {
    // An error is swallowed, since a throw from a destructor during unwinding would end the
    // process.
    std::error_code ec;
    fs::current_path(saved_, ec);
  }
  FolderGuard(const FolderGuard&) = delete;
  FolderGuard& operator=(const FolderGuard&) = delete;

 private:
  fs::path saved_;
};

// The script's text, or a message why it cannot be read.
bool readScript(const ReplayOptions& o, const std::string& name, std::string& text, std::ostream& err) {
  // Text handed in wins over scriptPath, even when that is "-"; standard input is then left
  // unread.
  if (o.scriptText) {
    text = *o.scriptText;
    return true;
  }
  if (o.scriptPath == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::error_code ec;
  if (fs::is_directory(o.scriptPath, ec)) {
    err << name << ": cannot read the script: it is a folder\n";
    return false;
  }
  std::ifstream in(o.scriptPath, std::ios::binary);
  if (!in) {
    err << name << ": cannot read the script: " << std::strerror(errno) << "\n";
    return false;
  }
  std::ostringstream all;
  // For an empty file this sets failbit on all and not on in, so the script is simply empty text.
  all << in.rdbuf();
  if (in.bad()) {
    err << name << ": cannot read the script\n";
    return false;
  }
  text = all.str();
  return true;
}

}  // namespace

int runReplay(const ReplayOptions& o, std::ostream& err) {
  const std::string name = (o.scriptPath == "-" && !o.scriptText) ? "<stdin>" : o.scriptPath;
  std::string text;
  if (!readScript(o, name, text, err)) return 2;
  Script script = parseScript(text);
  if (script.error) {
    err << name << ":" << script.error->line << ": " << script.error->message << "\n";
    return 2;
  }

  std::error_code ec;
  // Made absolute while the caller's folder is still current, as out is below; after the change of
  // folder relative paths would mean other places.
  const fs::path dir = fs::absolute(o.dir.empty() ? fs::path(".") : fs::path(o.dir), ec);
  if (ec || !fs::is_directory(dir, ec)) {
    err << "kestra-replay: " << o.dir << ": no such folder\n";
    return 1;
  }
  // One editor per folder: before any file is touched.
  FolderLock lock;
  std::string held;
  if (!lock.take(dir.string(), held)) {
    err << "kestra-replay: " << held << "\n";
    return 1;
  }
  if (!lock.notice().empty()) err << "kestra-replay: " << lock.notice() << "\n";
  const fs::path out = o.out.empty() ? dir : fs::absolute(o.out, ec);
  if (!ec) fs::create_directories(out, ec);
  if (ec || !fs::is_directory(out)) {
    err << "kestra-replay: cannot create the folder " << o.out << "\n";
    return 1;
  }
  EventLog log;
  if (!log.open((out / "events.log").string())) {
    err << "kestra-replay: cannot write " << (out / "events.log").string() << ": " << std::strerror(errno) << "\n";
    return 1;
  }

  // Set up before the change of folder, so each return from here on goes back, and after the lock,
  // so the old folder is current again before the lock is destroyed.
  FolderGuard back;
  fs::current_path(dir, ec);
  if (ec) {
    err << "kestra-replay: cannot work in " << dir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  removeLeftoverTempFilesAtStart("");

  auto screen = std::make_unique<Screen>();
  // Empty until the keyboard, display and printer it needs exist. speak holds a reference to this
  // pointer and is first called when the running program waits for a key, by which time it is
  // filled.
  std::unique_ptr<Editor> editor;
  Announcer announcer;
  std::function<void()> speak;
  if (o.speak)
    speak = [&] {
      const std::string said = announcer.next(*editor);
      if (!said.empty()) log.line("say " + said);
    };
  ScriptedKeyboard keyboard(
      std::move(script.items),
      [&screen, &out](const std::string& shot) {
        const std::string path = (out / (shot + ".png")).string();
        if (!writeScreenPng(*screen, path)) throw ShotFailed{path};
      },
      speak);
  LoggedTone tone(log);
  LoggedDisplay display(*screen, log, !o.noAdapter);
  // Jobs that go only to files stay quiet on err unless they fail.
  const bool toQueue = o.printer.kind != PrinterChoice::Kind::File;
  QueuePrinter printer(
      dir.string(), o.printer, o.raw, [&display] { return std::string(chartFileName(display.chartName())); },
      [&err, toQueue](const std::string& line, bool failed) {
        if (toQueue || failed) err << "kestra-replay: " << line << "\n";
      });
  editor = std::make_unique<Editor>(Platform{*screen, keyboard, tone, display, printer});
  // Keeps every change safe from a crash; a script that runs out stops the
  // program where it stands, which is a clean end like QUIT.
  Journal journal(o.journal);
  editor->journal = &journal;
  if (o.onStart) o.onStart(*editor);

  int status = 0;
  try {
    runControlLoop(*editor, o.chart, [&](const std::string& why) { err << "kestra-replay: " << why << "\n"; });
  } catch (const ProgramEnd&) {
    log.line("end program");
  } catch (const ScriptEnd&) {
    // Running out of keys interrupts the program at a wait, so the journal is ended here; status
    // stays 0.
    editor->journal->end();
    log.line("end script");
  } catch (const ShotFailed& f) {
    err << "kestra-replay: cannot write " << f.path << "\n";
    status = 1;
  } catch (const EndlessPolling&) {
    err << "kestra-replay: the program polls the keyboard without end and never waits for a key\n";
    status = 1;
  } catch (const std::exception& x) {
    err << "kestra-replay: the program failed: " << x.what() << "\n";
    status = 1;
  } catch (...) {
    err << "kestra-replay: the program failed\n";
    status = 1;
  }
  // Both callbacks run after a failed run too, while the current folder is still dir.
  if (o.onFinish) o.onFinish(*screen);
  if (o.onTitle) o.onTitle(windowTitle(display.chartName(), editor->st.chartSaved == 0));
  return status;
}

}  // namespace kestra
