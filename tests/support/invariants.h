// The facts every state of the editor keeps between two key reads, whatever
// keys it was given and whatever files it read. The key storm and the fuzz
// targets check them.
#pragma once

#include <string>

#include "model/editor.h"

namespace kestra::test {

// The first broken fact, said in words, or the empty text when all hold:
// page count and current page in range, palette menu 1..3, the cell cursor on
// the grid with cellX/cellY at its corner, the page-file table a permutation
// of P01.$$$..P20.$$$, codes 1..30 in the page, the ERASE copy and the
// RECOVER slot, and "X" at position 1 of every text line.
std::string brokenInvariant(const Editor& e);

}  // namespace kestra::test
