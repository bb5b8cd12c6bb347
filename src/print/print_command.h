// PRINT: page range, printer set-up and status.
#pragma once

#include "model/editor.h"

namespace kestra {

// Pages first..last; none when last < first.
struct PrintRange {
  int first = 1, last = 1;
};

// Asks for the page range, clamped to the chart (no question for a one-page
// chart), and prints it.
void printCommand(Editor& e);
PrintRange askPrintRange(Editor& e);
// Prints pages first..last without asking: the set-up codes, every cell
// rendered in the zoom window and sent band by band, the space after each
// page and the final reset, then the clean-up. Only the current page alone
// is printed from memory; any other range stores the current page first and
// reads every page printed from its file. The printer job is begun and ended
// here.
void printPages(Editor& e, int first, int last);

}  // namespace kestra
