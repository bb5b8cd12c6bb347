// STUB: to be implemented.
#include "edit/text_entry.h"

namespace kestra {

void typeCharacter(Editor&, uint8_t) {}
void wrapWord(Editor&, uint8_t) {}
void finishLine(Editor&) {}
void centreLine(Editor&) {}
void alignLineLeft(Editor&) {}
void eraseBack(Editor&) {}
void insertSpace(Editor&) {}
void deleteCharacter(Editor&) {}
void insertBlankLine(Editor&) {}
void clearToLineEnd(Editor&) {}
void removeBlankLine(Editor&) {}
void drawFieldLine(Editor&) {}

}  // namespace kestra
