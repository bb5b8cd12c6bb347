#include "store/files_command.h"

#include <string_view>

#include "model/keyboard.h"
#include "platform/files.h"
#include "store/input_line.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {

namespace {

constexpr int kBaseWidth = 8;
constexpr int kExtWidth = 3;
constexpr int kNameWidth = kBaseWidth + 1 + kExtWidth;
constexpr char kShortened = '~';

// Cuts text to width, marking a cut with "~" in its last place, then pads it.
std::string fitted(std::string_view text, int width) {
  std::string out(text);
  if (static_cast<int>(out.size()) > width) {
    out.resize(static_cast<size_t>(width - 1));
    out += kShortened;
  }
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

}  // namespace

std::string listingName(const std::string& name) {
  // The extension is what follows the last dot; a leading dot starts no extension.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return fitted(name, kBaseWidth) + ' ' + std::string(kExtWidth, ' ');
  return fitted(std::string_view(name).substr(0, dot), kBaseWidth) + '.' +
         fitted(std::string_view(name).substr(dot + 1), kExtWidth);
}

void listFiles(Editor& e) {
  // Any drive letter will do: on this system each of them is the current directory.
  constexpr std::string_view kDrives = "ABCDabcd";
  for (;;) {
    showPrompt(e, "Which drive (A,B,C,D)? ");
    readInputLine(e, 1);
    if (e.st.inputText.size() == 1 && kDrives.find(e.st.inputText[0]) != std::string_view::npos) break;
    beep(e);
  }

  clearScreen(e.scr);
  std::vector<std::string> names;
  try {
    names = listOrdinaryFiles(".");
  } catch (const DiskFailure&) {
    names.clear();
  }
  if (names.empty()) {
    writeText(e.scr, 23, 1, "No files available.", false);
  } else {
    // Names of 12 characters, one space apart: a line takes six.
    std::string line;
    for (const std::string& name : names) {
      if (!line.empty() && static_cast<int>(line.size()) + 1 + kNameWidth > kTextCols) {
        printText(e.scr, line, true);
        line.clear();
      }
      if (!line.empty()) line += ' ';
      line += listingName(name);
    }
    printText(e.scr, line, true);
  }
  writeText(e.scr, 25, 1, "Press any key to continue.", false);
  waitForKey(e);

  drawWorkspace(e);
  redrawCells(e, kWholePage);
}

}  // namespace kestra
