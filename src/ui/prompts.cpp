// STUB: to be implemented.
#include "ui/prompts.h"

namespace kestra {

void showMessage(Editor&) {}
void clearMessageLine(Editor&) {}
void showPrompt(Editor&) {}
void clearPromptLine(Editor&) {}
void printPromptText(Editor&) {}
void askSure(Editor& e) { e.st.yesNoAnswer = 1; }

}  // namespace kestra
