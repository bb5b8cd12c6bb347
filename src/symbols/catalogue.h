// The 30 symbol codes and their catalogue names.
#pragma once

#include <string_view>

#include "symbols/text_fields.h"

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

}  // namespace kestra
