/*
 * Writes the message and prompt lines and asks yes/no questions on the latter. Showing a text
 * first blanks its line, since writing alone would leave the tail of a longer one. The question
 * then waits on the keyboard until an accepted letter arrives.
 */
#include "ui/prompts.h"

#include <string>
#include <string_view>
#include <utility>

#include "model/keyboard.h"

namespace kestra {

namespace {
// Both lines are blanked over columns 2..31; their texts start at column 3.
constexpr int kBlankFrom = 2;
constexpr int kTextFrom = 3;
const std::string kBlankLineText(30, ' ');
}  // namespace

void showMessage(Editor& e, std::string text) {
  e.st.messageText = std::move(text);
  clearMessageLine(e);
  writeText(e.scr, kMessageRow, kTextFrom, e.st.messageText, false);
}

// Blanks the screen only; messageText keeps its last text.
void clearMessageLine(Editor& e) { writeText(e.scr, kMessageRow, kBlankFrom, kBlankLineText, false); }

void showPrompt(Editor& e, std::string text) {
  clearPromptLine(e);
  printPromptText(e, std::move(text));
}

void clearPromptLine(Editor& e) { writeText(e.scr, kPromptRow, kBlankFrom, kBlankLineText, false); }

// A caller that skips the blanking must pad its text to cover what was there.
void printPromptText(Editor& e, std::string text) {
  e.st.promptText = std::move(text);
  writeText(e.scr, kPromptRow, kTextFrom, e.st.promptText, false);
}

bool askSure(Editor& e) { return askYesNo(e, "Are you sure (Y/N)?"); }

bool askYesNo(Editor& e, std::string prompt) {
  constexpr std::string_view kAnswers = "xYyNn";
  showPrompt(e, std::move(prompt));
  for (;;) {
    const std::string key = waitForKey(e);
    // Position 1 ("x") counts as not found, like a missing key.
    const size_t at = key.size() == 1 ? kAnswers.find(key[0]) : std::string_view::npos;
    if (at == std::string_view::npos || at == 0) {
      beep(e);
      continue;
    }
    // Positions 1 and 2 are Y and y, 3 and 4 are N and n: "y" is found at 2 and gives true, "N" at
    // 3 gives false.
    return at <= 2;
  }
}

}  // namespace kestra
