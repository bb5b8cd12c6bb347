// kestra-web: the flowchart editor on a web page. The page (web/kestra.js)
// mounts the browser's persistent storage at /kestra before this starts;
// the program works in that folder.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/announcer.h"
#include "app/control_loop.h"
#include "chart/chart_file.h"
#include "chart/grid_layout.h"
#include "chart/mermaid_reader.h"
#include "frontends/web/print_sheets.h"
#include "frontends/web/web_page.h"
#include "model/editor.h"
#include "platform/files.h"
#include "printer/file_printer.h"
#include "printer/image_pdf.h"

EM_JS(void, kestra_program_ended, (), { Module.kestraHost.programEnded(); });

// A Mermaid flowchart laid out on the grid, for the page's Open chart… and
// drag and drop: /tmp/import.mmd in, /tmp/import.kes out, and in
// /tmp/import.txt "!" and why it was not laid out, or its warnings, one a
// line. Called by the page while the program waits for a key; it never waits.
namespace {

// The whole of a file of the page's memory; empty when there is none.
std::string memoryFile(const char* path) {
  std::string bytes;
  if (FILE* f = std::fopen(path, "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

// False when the file of the page's memory could not be written whole.
bool putMemoryFile(const char* path, const std::string& bytes) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && whole;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kestra_import_mermaid() {
  std::string result;
  try {
    const kestra::GridLayout laid = kestra::layOutGraph(kestra::readMermaid(memoryFile("/tmp/import.mmd")));
    if (!putMemoryFile("/tmp/import.kes", kestra::chartFileBytes(laid.chart))) result = "!the chart file could not be written";
    for (const std::string& w : laid.warnings) result += w + "\n";
  } catch (const kestra::GraphTextError& e) {
    result = "!" + e.message;
  }
  putMemoryFile("/tmp/import.txt", result);
}

// What changed after a key, for the page's live region; the current page's
// outline, for its "Chart as text" panel.
EM_JS(void, kestra_announce, (const char* text), { Module.kestraHost.announce(UTF8ToString(text)); });
EM_JS(void, kestra_show_outline, (const char* text), { Module.kestraHost.showOutline(UTF8ToString(text)); });

int main() {
  // The runtime starts with a umask that leaves new files unreadable.
  umask(022);
  if (chdir("/kestra") != 0) return 1;
  // What a SAVE cut short (the tab closed) left behind.
  kestra::removeLeftoverTempFilesAtStart("");
  kestra::Screen screen;
  kestra::FilePrinter files(".", kestra::writePagesImagePdf);
  kestra::SheetPrinter printer(files);
  kestra::WebPage page(screen);
  kestra::Editor editor(kestra::Platform{screen, page, page, page, printer});
  page.showTitleOf(&editor);
  kestra::Announcer announcer;
  std::string outline;
  page.whenWaiting([&] {
    const std::string said = announcer.next(editor);
    if (said.empty()) return;
    kestra_announce(said.c_str());
    std::string now = announcer.pageText();
    if (now == outline) return;
    outline = std::move(now);
    kestra_show_outline(outline.c_str());
  });
  try {
    kestra::runControlLoop(editor);
  } catch (const kestra::ProgramEnd&) {
  }
  page.whenWaiting({});
  page.showTitleOf(nullptr);
  page.updateTitle();
  page.present();
  kestra_program_ended();
  return 0;
}
