// The message line, the prompt line and the yes/no question.
#pragma once

#include "model/editor.h"

namespace kestra {

void showMessage(Editor& e);
void clearMessageLine(Editor& e);
void showPrompt(Editor& e);
void clearPromptLine(Editor& e);
void printPromptText(Editor& e);
// "Are you sure (Y/N)?"; sets yesNoAnswer.
void askSure(Editor& e);

}  // namespace kestra
