// The 30 symbol codes and the text fields of each.
#pragma once

#include <string_view>

#include "model/editor.h"

namespace kestra {

enum Symbol : SymbolCode {
  Process = 1,
  Preparation,
  StripedProcess,
  PredefinedProcess,
  DecisionLeft,
  DecisionRight,
  InputOutput,
  ManualInput,
  Display,
  Document,
  JoinFromLeft,
  JoinFromRight,
  JoinFromBelow,
  JoinFromAbove,
  LineAcross,
  LineDown,
  CornerBottomRight,
  CornerBottomLeft,
  CornerTopRight,
  CornerTopLeft,
  TerminalStart,
  TerminalEnd,
  Connector,
  SplitConnectorAbove,
  SplitConnectorLeft,
  SplitConnectorRight,
  ConnectorJoin,
  Annotation,
  FreeText,
  Empty,
};

// The catalogue name of a code 1..30 ("Process" .. "Empty").
std::string_view symbolName(SymbolCode code);

// Fills the table from the built-in list of integers.
void loadTextFieldTable(TextFieldTable& t);
// False exactly when fieldRow(code, 1) is 999.
bool takesText(const TextFieldTable& t, SymbolCode code);
// Number of text fields of a code (0 for codes that take no text).
int fieldCount(const TextFieldTable& t, SymbolCode code);

}  // namespace kestra
