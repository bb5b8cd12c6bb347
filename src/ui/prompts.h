// The message line, the prompt line and the yes/no question.
#pragma once

#include <string>

#include "model/editor.h"

namespace kestra {

// Each keeps its text in messageText or promptText.
// Blanks the message line and shows text on it.
void showMessage(Editor& e, std::string text);
void clearMessageLine(Editor& e);
// Blanks the prompt line and shows text on it.
void showPrompt(Editor& e, std::string text);
void clearPromptLine(Editor& e);
// Shows text on the prompt line without blanking it first.
void printPromptText(Editor& e, std::string text);
// "Are you sure (Y/N)?"; true for Y, false for N.
bool askSure(Editor& e);
// The prompt, then Y, y, N or n (other keys beep): true for yes.
bool askYesNo(Editor& e, std::string prompt);

}  // namespace kestra
