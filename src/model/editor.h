// The one shared context of the program: the editor state, the working page,
// the copies kept for UNERASE and RECOVER, the block images, the constant
// tables and the platform services. Every routine acts on it directly.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "chart/chart_size.h"
#include "chart/text_line.h"
#include "drawing/geometry.h"
#include "model/change_journal.h"
#include "model/undo_history.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "symbols/text_fields.h"

namespace kestra {

constexpr int kPaletteMenus = 3;
constexpr int kMessageRow = 11;
constexpr int kPromptRow = 13;

constexpr int kRasterBufferSize = 7680;

// Symbol grid of a page, indexed [row 1..12][column 1..4].
using SymbolGrid = std::array<std::array<SymbolCode, kCols + 1>, kRows + 1>;
// Text of a page, indexed [cell 1..49][line 1..6].
using CellTexts = std::array<std::array<TextLine, kLinesPerCell + 1>, kRecoverSlot + 1>;

// The working page: the only copy of the current page in memory.
struct ChartPage {
  SymbolGrid cellSymbol{};
  CellTexts cellText{};  // slot 49 holds the RECOVER copy
};

struct EditorState {
  // Current cell.
  int16_t cursorRow = 1, cursorCol = 1;
  int16_t cellX = cellCornerX(1), cellY = cellCornerY(1);
  int16_t currentCell = 1;
  SymbolCode currentSymbol = kEmptySymbol;
  int16_t currentField = 1;
  // Text cursor in the zoom window; textCol 0 means none is shown.
  int16_t textRow = 3, textCol = 0;
  // Pages.
  int16_t currentPage = 1, pageCount = 1;
  int16_t paletteMenu = 1;
  int16_t chartSaved = 1;
  int16_t restartFlag = 0;
  SymbolCode recoverSymbol = kEmptySymbol;
  // Rectangle of cells (columns, rows) that redrawCells redrew last.
  int16_t redrawLeft = 1, redrawTop = 1, redrawRight = 4, redrawBottom = 12;
  // Block marked by ERASE.
  int16_t markTop = 1, markLeft = 1, markBottom = 1, markRight = 1;
  int16_t markState = 0;
  // The last KeyEvent.
  int16_t keyChar = 0, keyScan = 0, keyShift = 0;
  int16_t hasColorAdapter = 0;
  TextLine blankLine = TextLine::blank();
  std::string messageText;
  std::string promptText;
  // Workspace drawing.
  int16_t textCursorX = 0, textCursorY = 0;
  int16_t paletteSlot = 0;
  // Command menu.
  int16_t menuChoice = 0;
  int16_t hintColumn = 0;
  std::string promptAnswer;
  // Key text of the last waitForKey.
  std::string keyText;
  // Line input and files.
  std::string inputText;
  int16_t diskError = 0;
  std::string chartFileName;
};

struct Editor {
  explicit Editor(Platform platform) : pf(platform), scr(platform.screen) {}
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Platform pf;
  Screen& scr;

  EditorState st;
  ChartPage page;

  // Erase copy (UNERASE).
  SymbolGrid erasedSymbol{};
  CellTexts erasedText{};

  // Ctrl+Z and Ctrl+Y: it outlives NEW, which is undone like any step.
  UndoHistory undo;

  // Block images and buffers.
  BlockImage solidCellImage;
  BlockImage recoverImage;
  BlockImage textCursorImage;
  BlockImage letterStripImage;
  BlockImage zoomSaveBuffer;
  std::array<uint8_t, kRasterBufferSize> rasterBuffer{};

  // Constant and start-up tables.
  TextFieldTable fields;
  std::array<std::string, kMaxPages + 1> pageFileName;
  // Page files whose last write failed part-way and could not be put back
  // as they were: never read as a page until written whole again.
  std::set<std::string> pageFilesNotWhole;

  // Told of every change so that a crash loses none; null for none.
  ChangeJournal* journal = nullptr;
};

}  // namespace kestra
