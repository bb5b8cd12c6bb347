// The undo history: the changes to the chart, newest last, each with what it
// replaced. Only the cells a step changed are kept, and whole pages only for
// the steps that drop or replace pages; the page files stay the only copies
// of the pages that are not current.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_size.h"
#include "chart/document.h"
#include "chart/text_line.h"
#include "symbols/text_fields.h"

namespace kestra {

// The history keeps the newest kUndoSteps steps and at most kUndoBytes of
// them; past either bound the oldest steps go first. A symbol key or a word
// typed keeps about 0.4 KB, an ERASE of the whole page 18 KB, a LOAD or NEW
// of a full 20-page chart up to 360 KB: 500 steps of anything but whole-chart
// LOADs and NEWs fit well inside the memory bound.
constexpr int kUndoSteps = 500;
constexpr size_t kUndoBytes = size_t{32} << 20;

// One cell as the working page holds it: its code and all six lines.
using CellContent = DocumentCell;

struct CellChange {
  int16_t cell = 1;  // cell number 1..48
  CellContent before, after;
};

// A page, as the cells that are not empty with blank lines.
struct PageCopy {
  std::vector<std::pair<int16_t, CellContent>> cells;
};

// The whole chart: page count, current page, page-file table and pages.
struct ChartCopy {
  int16_t pageCount = 1;
  int16_t currentPage = 1;
  std::array<std::string, kMaxPages + 1> pageFileName;  // as Editor::pageFileName
  std::vector<std::shared_ptr<const PageCopy>> pages;  // 1..pageCount, [0] unused
};

struct UndoStep {
  enum class Kind {
    Cells,       // cells of one page changed
    InsertPage,  // an empty page came in at page
    DeletePage,  // page was dropped; dropped holds it
    Chart,       // LOAD and NEW: before and after whole
  };
  Kind kind = Kind::Cells;
  int16_t page = 1;
  // The cell the cursor goes to, and the page and cursor before the step.
  int16_t row = 1, col = 1;
  int16_t pageBefore = 1;
  int16_t rowBefore = 1, colBefore = 1;
  // Cells: the text cursor in the changed cell before and after the step,
  // when the step began and ended there.
  bool textCursor = false;
  int16_t fieldBefore = 1, textRowBefore = 0, textColBefore = 0;
  int16_t fieldAfter = 1, textRowAfter = 0, textColAfter = 0;
  std::vector<CellChange> cells;
  std::shared_ptr<const PageCopy> dropped;
  std::shared_ptr<const ChartCopy> before, after;
  size_t bytes = 0;
};

// What the editor loop's hooks compare a key's effect with.
enum class StepKind {
  None,        // no change to the chart (cursor, pages, SAVE, PRINT, FILES ...)
  Typing,      // a character typed into the current field
  TextCursor,  // the plain cursor keys: the typing stays one step in its field
  Cells,       // symbol keys, text-line keys, ERASE, UNERASE, RECOVER, MOVE
  Pages,       // INSERT PAGE, APPEND PAGE, DELETE PAGE
  Chart,       // LOAD, NEW
};

struct UndoHistory {
  std::deque<UndoStep> steps;
  size_t position = 0;     // steps done; the rest can be redone
  long savedPosition = 0;  // where the chart is as last saved; -1 for nowhere
  size_t bytes = 0;
  // The typing step still open: its page, cell and field.
  bool typingOpen = false;
  int16_t typingPage = 0, typingCell = 0, typingField = 0;
  // The key under way.
  StepKind pending = StepKind::None;
  int16_t startPage = 1, startCell = 1, startField = 1;
  int16_t startRow = 1, startCol = 1, startCount = 1;
  int16_t startTextRow = 0, startTextCol = 0;
  std::array<CellContent, kCells + 1> startCells;  // [1..48]
  std::shared_ptr<const ChartCopy> startChart;
  bool restarting = false;  // NEW went through: its step is taken after the restart
  // The message line shows "UNDO" or "REDO" until the next key.
  bool messageShown = false;
};

}  // namespace kestra
