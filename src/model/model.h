// Setting up the chart model at each pass of the control loop.
#pragma once

#include "chart/document.h"
#include "model/editor.h"

namespace kestra {

// The cell cursor's row, column and pixel corner become those of (row, col);
// nothing is drawn.
void placeCursorCell(EditorState& st, int row, int col);
// Every field of the editor state gets its start value.
void initEditorState(Editor& e);
// Images, empty working page and copies, page-file names, text-field
// table and letter strip.
void buildTables(Editor& e);
// Every cell of the working page becomes kEmptySymbol.
void clearGrid(Editor& e);
// Lines 1..6 of cell n (1..49) become blankLine.
void clearCellText(Editor& e, int n);
// clearCellText for every cell, the recover slot included.
void clearAllText(Editor& e);
// The 48 cells of a working page as a document page, and a document page put
// into a working page, its recover slot left alone.
DocumentPage documentPage(const ChartPage& page);
void putDocumentPage(ChartPage& page, const DocumentPage& from);

}  // namespace kestra
