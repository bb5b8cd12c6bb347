/*
 * Asks for a drive, then fills the screen with the folder's file names in fixed columns and waits
 * for a key. The drive letter is only checked, not used: the listing is of the current directory.
 * The workspace is drawn anew at the end because the listing cleared it.
 */
#include "store/files_command.h"

#include <string_view>

#include "model/keyboard.h"
#include "platform/files.h"
#include "ui/input_line.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {

namespace {

constexpr int kNameWidth = kListedBaseWidth + 1 + kListedExtWidth;

}  // namespace

std::string listingName(const std::string& name) {
  ListedName listed = listedName(name);
  // Padding both parts to full width, with a space where there is no dot, keeps the columns
  // aligned.
  listed.base.resize(kListedBaseWidth, ' ');
  listed.ext.resize(kListedExtWidth, ' ');
  return listed.base + (listed.hasExt ? '.' : ' ') + listed.ext;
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
      // Six names fill 6 * 12 + 5 = 77 columns; a seventh would need 90, so the line is printed
      // first.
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
