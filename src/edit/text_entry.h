// Typing and arranging the texts of the current cell.
#pragma once

#include <cstdint>

#include "model/editor.h"

namespace kestra {

// Full-field and refusal tones (Hz), one clock tick each.
constexpr int kFullFieldTone = 880;
constexpr int kRefusalTone = 1046;

void typeCharacter(Editor& e, uint8_t ch);
void wrapWord(Editor& e, uint8_t ch);
// Enter (centring) and Shift+Enter (left-aligning), by keyShift.
void finishLine(Editor& e);
void centreLine(Editor& e);
void alignLineLeft(Editor& e);
void eraseBack(Editor& e);
void insertSpace(Editor& e);
void deleteCharacter(Editor& e);
void insertBlankLine(Editor& e);
void clearToLineEnd(Editor& e);
void removeBlankLine(Editor& e);
// Field k of the current cell, from its stored line.
void drawFieldLine(Editor& e, int k);

}  // namespace kestra
