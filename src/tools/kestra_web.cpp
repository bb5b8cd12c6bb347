// kestra-web: the flowchart editor on a web page. The page (web/kestra.js)
// mounts the browser's persistent storage at /kestra before this starts;
// the program works in that folder.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/control_loop.h"
#include "frontends/web/web_page.h"
#include "model/editor.h"
#include "platform/files.h"
#include "printer/file_printer.h"
#include "printer/image_pdf.h"

EM_JS(void, kestra_program_ended, (), { Module.kestraHost.programEnded(); });

int main() {
  // The runtime starts with a umask that leaves new files unreadable.
  umask(022);
  if (chdir("/kestra") != 0) return 1;
  // What a SAVE cut short (the tab closed) left behind.
  kestra::removeLeftoverTempFilesAtStart("");
  kestra::Screen screen;
  kestra::FilePrinter printer(".", kestra::writePagesImagePdf);
  kestra::WebPage page(screen);
  kestra::Editor editor(kestra::Platform{screen, page, page, page, printer});
  page.showTitleOf(&editor);
  try {
    kestra::runControlLoop(editor);
  } catch (const kestra::ProgramEnd&) {
  }
  page.showTitleOf(nullptr);
  page.updateTitle();
  page.present();
  kestra_program_ended();
  return 0;
}
