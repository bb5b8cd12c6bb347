// Setting up the chart model at each pass of the control loop.
#pragma once

#include "model/editor.h"

namespace kestra {

// Every field of the editor state gets its start value.
void initEditorState(Editor& e);
// Images, empty working page and copies, page-file names, menu names,
// text-field table and letter strip.
void buildTables(Editor& e);
// Every cell of the working page becomes kEmptySymbol.
void clearGrid(Editor& e);
// Lines 1..6 of cell n (1..49) become blankLine.
void clearCellText(Editor& e, int n);
// clearCellText for every cell, the recover slot included.
void clearAllText(Editor& e);

}  // namespace kestra
