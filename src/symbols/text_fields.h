// Symbol codes and the text fields each symbol takes.
#pragma once

#include <array>
#include <cstdint>

namespace kestra {

using SymbolCode = int16_t;

constexpr int kSymbolCount = 30;
constexpr SymbolCode kEmptySymbol = 30;
// Text fields of a symbol, and so text lines of a cell.
constexpr int kLinesPerCell = 6;

// The field row of a symbol that takes no text.
constexpr int16_t kNoTextRow = 999;

// Row, column and length of each text field of each symbol, indexed
// [code 1..30][field 1..6]; 0 where nothing is listed, row kNoTextRow for no text.
struct TextFieldTable {
  std::array<std::array<int16_t, kLinesPerCell + 1>, kSymbolCount + 1> fieldRow{};
  std::array<std::array<int16_t, kLinesPerCell + 1>, kSymbolCount + 1> fieldCol{};
  std::array<std::array<int16_t, kLinesPerCell + 1>, kSymbolCount + 1> fieldLen{};
};

// Fills the table from the built-in list of integers.
void loadTextFieldTable(TextFieldTable& t);
// The table as loadTextFieldTable fills it, filled once.
const TextFieldTable& builtInTextFields();
// False when fieldRow(code, 1) is kNoTextRow, and for a code outside 1..30.
bool takesText(const TextFieldTable& t, SymbolCode code);
// Number of text fields of a code (0 for codes that take no text).
int fieldCount(const TextFieldTable& t, SymbolCode code);

}  // namespace kestra
