// PRINT: page range, printer set-up and status.
#pragma once

#include "model/editor.h"

namespace kestra {

// Asks for the page range (none for a one-page chart) and prints it.
void printCommand(Editor& e);
// Prints pages first..last (none when last < first) without asking: the
// set-up codes, every cell rendered in the zoom window and sent band by band,
// the space after each page and the final reset, then the clean-up. The
// printer job is begun and ended here.
void printPages(Editor& e, int first, int last);

}  // namespace kestra
