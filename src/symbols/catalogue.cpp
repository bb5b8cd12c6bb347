// STUB: to be implemented.
#include "symbols/catalogue.h"

namespace kestra {

std::string_view symbolName(SymbolCode) { return ""; }
void loadTextFieldTable(TextFieldTable& t) {
  for (int c = 1; c <= kSymbolCount; ++c) t.fieldRow[c][1] = 999;
}
bool takesText(const TextFieldTable& t, SymbolCode code) { return t.fieldRow[code][1] != 999; }
int fieldCount(const TextFieldTable&, SymbolCode) { return 0; }

}  // namespace kestra
