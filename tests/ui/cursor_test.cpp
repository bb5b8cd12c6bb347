/*
 * Feeds keys to the editor and checks what the cell cursor, the text cursor, the symbol keys and
 * the page keys leave in the state fields, the page and the pixels. Most tests call start(),
 * arrange the page, push keys and let runKeys() drive the real loop until the queue is empty;
 * several symbol tests set keyScan and call placeSymbol() directly. TestEditor hides queued keys
 * from polls, so tests of the repeat window and of typed-ahead keys use TypeAheadEditor. Highlight
 * and text cursor are toggles, so code that changes their fields by hand has to toggle before and
 * after.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editor_loop.h"
#include "platform/keys.h"
#include "platform/file_calls.h"
#include "store/page_store.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"
#include "support/typeahead_keyboard.h"
#include "ui/cursor.h"
#include "ui/grid_pixels.h"
#include "ui/workspace.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;
using test::areaDiff;
using test::areaIs;
using test::cellIs;
using test::solidCells;

// The shift flag of the left Shift key; the right one is 1.
constexpr int kLeftShift = 2;

// The loop is left by the exception that the keyboard throws when the queue is empty, so the
// editor stays as the last key left it. More keys can then be pushed and the loop run again on the
// same editor.
template <class T>
void runKeys(T& t) {
  try {
    runEditorLoop(t.e);
  } catch (const test::OutOfKeys&) {
  }
}

// Moves the highlight and the cursor fields to (row, col) without a redraw.
void putCursor(Editor& e, int row, int col) {
  // The toggle works on the cell that the cursor fields name, so the old highlight has to go
  // before they change. Toggling only afterwards would leave two cells highlighted.
  toggleCellHighlight(e);
  // currentCell, currentSymbol and the text cursor still belong to the old cell after this.
  test::placeCursor(e, row, col);
  toggleCellHighlight(e);
}

void expectCursorAt(const Editor& e, int row, int col) {
  EXPECT_EQ(e.st.cursorRow, row);
  EXPECT_EQ(e.st.cursorCol, col);
  EXPECT_EQ(e.st.cellX, cellCornerX(col));
  EXPECT_EQ(e.st.cellY, cellCornerY(row));
}

// A capture of the zoom window, for comparing what it shows.
BlockImage zoomPicture(const Screen& s) {
  BlockImage b;
  captureBlock(s, zoomLeft, zoomTop, zoomRight, zoomBottom, b);
  return b;
}

bool sameImage(const BlockImage& a, const BlockImage& b) {
  return a.width == b.width && a.height == b.height && a.rows == b.rows;
}

// ---------------------------------------------------------------- cell cursor

TEST(CellCursor, StepsWrapInsideTheRowOrColumn) {
  // A step stays in its row or column: from (5, 1) Left goes to (5, 4), and from (1, 3) Up goes to
  // (12, 3). Home and End go to the corners (1, 1) and (12, 4), and stay there when the cursor is
  // there already.
  struct Case {
    int row, col, scan, toRow, toCol;
  };
  const Case cases[] = {
      {5, 1, kScanLeft, 5, 4},  {5, 3, kScanLeft, 5, 2},   {5, 4, kScanRight, 5, 1},
      {5, 2, kScanRight, 5, 3}, {1, 3, kScanUp, 12, 3},    {6, 3, kScanUp, 5, 3},
      {12, 2, kScanDown, 1, 2}, {6, 2, kScanDown, 7, 2},   {7, 3, kScanHome, 1, 1},
      {7, 3, kScanEnd, 12, 4},  {12, 4, kScanEnd, 12, 4},  {1, 1, kScanHome, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " scan " << c.scan);
    test::TestEditor t;
    t.start();
    putCursor(t.e, c.row, c.col);
    t.key(0, static_cast<uint8_t>(c.scan), kLeftShift);
    runKeys(t);
    expectCursorAt(t.e, c.toRow, c.toCol);
    EXPECT_EQ(t.e.st.currentCell, cellNumber(c.toRow, c.toCol));
    // The chart is empty, so the highlight is the only solid cell; a second one would be a
    // highlight left behind on the old cell.
    EXPECT_EQ(solidCells(t.screen), 1);
    EXPECT_TRUE(cellIs(t.screen, c.toRow, c.toCol, 1));
  }
}

TEST(CellCursor, RightShiftAlsoMovesTheCellCursor) {
  test::TestEditor t;
  t.start();
  t.key(0, kScanDown, 1);
  runKeys(t);
  expectCursorAt(t.e, 2, 1);
}

TEST(CellCursor, OtherKeysDoNothing) {
  test::TestEditor t;
  t.start();
  const Screen before = t.screen;
  // Only the six cursor keys stand for a step; any other key moves nothing.
  const std::pair<int, CursorKey> steps[] = {{kScanHome, CursorKey::Home}, {kScanUp, CursorKey::Up},
                                             {kScanLeft, CursorKey::Left}, {kScanRight, CursorKey::Right},
                                             {kScanEnd, CursorKey::End},   {kScanDown, CursorKey::Down}};
  for (const auto& [scan, key] : steps) EXPECT_EQ(cursorKeyOf(scan), key) << scan;
  for (int scan : {kScanPgUp, kScanIns, 0x1E, 0, kScanKeypad5, 0x49, 0x51}) EXPECT_FALSE(cursorKeyOf(scan)) << scan;
  expectCursorAt(t.e, 1, 1);
  EXPECT_EQ(areaDiff(t.screen, before, 0, 0, 639, 199), 0);
  EXPECT_TRUE(t.tone.tones.empty());
}

TEST(CellCursor, LandingShowsTheNewCellWithItsTextCursor) {
  test::TestEditor t;
  t.start();
  // Only the page data changes and nothing is redrawn, so the picture checked below can come only
  // from landing on the cell.
  t.e.page.cellSymbol[1][2] = 1;
  t.key(0, kScanRight, kLeftShift);
  runKeys(t);
  EXPECT_EQ(t.e.st.currentSymbol, 1);
  // Cells are numbered down the columns, 12 to a column: (1, 2) is 12 + 1 = 13.
  EXPECT_EQ(t.e.st.currentCell, 13);
  EXPECT_EQ(t.e.st.currentField, 1);
  EXPECT_EQ(t.e.st.textRow, 5);
  EXPECT_EQ(t.e.st.textCol, 6);
  // The zoom window shows the symbol and the text cursor block.
  EXPECT_FALSE(areaIs(t.screen, zoomLeft, zoomTop, zoomRight, zoomBottom, 0));
  // Text cells are 8 x 8 pixels counted from 1, so row 5, column 6 starts at x = 8 * 5 = 40 and y
  // = 8 * 4 = 32.
  EXPECT_TRUE(areaIs(t.screen, 40, 32, 47, 39, 1));

  // Leaving it for an empty cell takes the text cursor away with the picture.
  t.key(0, kScanRight, kLeftShift);
  runKeys(t);
  EXPECT_EQ(t.e.st.currentSymbol, kEmptySymbol);
  // Column 0 stands for no text cursor.
  EXPECT_EQ(t.e.st.textCol, 0);
  EXPECT_TRUE(areaIs(t.screen, zoomLeft, zoomTop, zoomRight, zoomBottom, 0));
}

TEST(CellCursor, ZoomWindowFollowsOnlyWhenTheCursorLands) {
  test::TypeAheadEditor t;
  t.start();
  // Taken while cell (1, 1) is still empty, to compare with the window after the cursor has landed
  // on an empty cell.
  const BlockImage emptyZoom = zoomPicture(t.screen);
  t.e.page.cellSymbol[1][1] = 1;
  redrawCells(t.e, kWholePage);
  // While the highlight moves the window keeps the starting cell's picture;
  // only the text cursor block has gone.
  toggleTextCursor(t.e);
  const BlockImage startZoom = zoomPicture(t.screen);
  // The block goes back on, so that the move finds the state it expects and takes the block away
  // itself.
  toggleTextCursor(t.e);
  // Without a visible difference between the two pictures, the comparisons below would prove
  // nothing.
  ASSERT_FALSE(sameImage(startZoom, emptyZoom));

  struct Seen {
    int highlightCol;
    int currentSymbol;
    bool zoomUnchanged;
  };
  std::vector<Seen> seen;
  // Called before the wait takes a key, so it sees the screen as the step before left it. A column
  // of 0 would mean that no cell from 2 to 4 is highlighted.
  t.keyboard.onWindowWait = [&] {
    int col = 0;
    for (int c = 2; c <= 4; ++c)
      if (cellIs(t.screen, 1, c, 1)) col = c;
    seen.push_back({col, t.e.st.currentSymbol, sameImage(zoomPicture(t.screen), startZoom)});
  };
  // Shift+Right read by the loop; Right and a typed 6 already in the buffer.
  t.key(0, kScanRight, kLeftShift);
  t.key(0, kScanRight);
  t.key('6', 0x07);
  runKeys(t);

  // One wait after each of the three steps, with the highlight at columns 2, 3 and 4; the third
  // wait finds the buffer empty and the cursor lands.
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].highlightCol, static_cast<int>(i) + 2);
    // The cached symbol is still that of the starting cell (1, 1), like the picture.
    EXPECT_EQ(seen[i].currentSymbol, 1);
    EXPECT_TRUE(seen[i].zoomUnchanged);
  }
  // Landed on (1, 4): the zoom window shows the empty cell now.
  expectCursorAt(t.e, 1, 4);
  EXPECT_EQ(t.e.st.currentSymbol, kEmptySymbol);
  // Three full columns of 12 come before column 4, so (1, 4) is 36 + 1 = 37.
  EXPECT_EQ(t.e.st.currentCell, 37);
  EXPECT_TRUE(sameImage(zoomPicture(t.screen), emptyZoom));
  EXPECT_EQ(solidCells(t.screen), 1);
}

TEST(CellCursor, RepeatWindowReadsTheLastCharacterOfTheKeyText) {
  // A key with a character is judged by that character, and a key without one by its scan code
  // read as a character. Right has scan code 0x4D, which is also the character M, so a capital M
  // steps right although its own scan code is 0x32; in the same way G, 0x47, counts as Home. A
  // small m is 0x6D and matches nothing.
  struct Case {
    const char* name;
    uint8_t ch, scan;
    int toRow, toCol;  // from (5, 2), after a first Shift+Right from (5, 1)
  };
  const Case cases[] = {
      {"7 Home", '7', 0x08, 1, 1},      {"8 Up", '8', 0x09, 4, 2},
      {"4 Left", '4', 0x05, 5, 1},      {"6 Right", '6', 0x07, 5, 3},
      {"1 End", '1', 0x02, 12, 4},      {"2 Down", '2', 0x03, 6, 2},
      {"keypad 6", '6', 0x4D, 5, 3},    {"capital M", 'M', 0x32, 5, 3},
      {"capital G", 'G', 0x22, 1, 1},   {"Up key", 0, 0x48, 4, 2},
      {"End key", 0, 0x4F, 12, 4},      {"small m is lost", 'm', 0x32, 5, 2},
      {"letter a is lost", 'a', 0x1E, 5, 2}, {"Esc is lost", 27, 0x01, 5, 2},
      {"F1 is lost", 0, 0x3B, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TypeAheadEditor t;
    t.start();
    putCursor(t.e, 5, 1);
    t.key(0, kScanRight, kLeftShift);
    // Pushed without Shift: while the window is open, a cursor key moves the cell even so.
    t.key(c.ch, c.scan);
    runKeys(t);
    expectCursorAt(t.e, c.toRow, c.toCol);
    EXPECT_EQ(solidCells(t.screen), 1);
    // Keys typed in the window are used up, matching or not.
    EXPECT_TRUE(t.keyboard.keys.empty());
  }
}

TEST(CellCursor, KeyThatDoesNotMatchLeavesTheWindowOpen) {
  test::TypeAheadEditor t;
  t.start();
  // The loop reads this key and steps to (1, 2). The waits then take x (lost), M (to column 3), q
  // (lost) and Down (to row 2), and a fifth finds the buffer empty.
  t.key(0, kScanRight, kLeftShift);
  t.key('x', 0x2D);
  t.key('M', 0x32, kLeftShift);
  t.key('q', 0x10);
  t.key(0, kScanDown);
  runKeys(t);
  expectCursorAt(t.e, 2, 3);
  // Three windows: the first two each threw one key away before their match.
  EXPECT_EQ(t.keyboard.windowWaits, 5);
}

TEST(CellCursor, SelectCursorCellRefreshesTheCachedFacts) {
  test::TestEditor t;
  t.start();
  t.e.page.cellSymbol[3][2] = 23;  // connector: one field at 6/15
  // Takes the highlight off (1, 1) and does not put it back: selectCursorCell() has to draw the
  // one at the new cell.
  toggleCellHighlight(t.e);
  test::placeCursor(t.e, 3, 2);
  // A leftover from another symbol: the connector has only one field, so the value must go back to
  // 1.
  t.e.st.currentField = 4;
  selectCursorCell(t.e);
  EXPECT_EQ(t.e.st.currentSymbol, 23);
  // One column of 12 and then row 3: 12 + 3 = 15.
  EXPECT_EQ(t.e.st.currentCell, 15);
  EXPECT_EQ(t.e.st.currentField, 1);
  EXPECT_EQ(t.e.st.textRow, 6);
  EXPECT_EQ(t.e.st.textCol, 15);
  EXPECT_TRUE(cellIs(t.screen, 3, 2, 1));
  EXPECT_TRUE(areaIs(t.screen, 112, 40, 119, 47, 1));
  // Field 6/15 in pixels: x = 8 * 14 = 112 and y = 8 * 5 = 40.
  EXPECT_EQ(t.e.st.textCursorX, 112);
  EXPECT_EQ(t.e.st.textCursorY, 40);
}

// ---------------------------------------------------------------- text cursor

TEST(TextCursor, MovesThroughFieldsWithWrapAround) {
  // The comments in the table give each field as row/column/length, so 5/6/22 covers columns 6 to
  // 27. Column 28 is where the cursor stands after the field has been typed full: Left goes back
  // to 27, while Right goes on to the next field.
  struct Case {
    SymbolCode symbol;
    int field, col, scan;
    int toField, toRow, toCol;
  };
  // Up and Down follow the field numbers, not the places on the screen, and the column is brought
  // into the new field's range. From field 4 at column 13, Down enters field 5, columns 18 to 20,
  // at 18; from column 20 of field 5 it enters field 6, columns 2 to 4, at 4.
  const Case cases[] = {
      // Process: 5/6/22, 6/6/22, 7/6/22
      {1, 1, 10, kScanLeft, 1, 5, 9},
      {1, 1, 6, kScanLeft, 3, 7, 27},  // first column of field 1 to the last of field 3
      {1, 2, 6, kScanLeft, 1, 5, 27},
      {1, 1, 26, kScanRight, 1, 5, 27},
      {1, 1, 27, kScanRight, 2, 6, 6},
      {1, 3, 27, kScanRight, 1, 5, 6},
      {1, 2, 28, kScanRight, 3, 7, 6},  // typed past the end
      {1, 2, 28, kScanLeft, 2, 6, 27},
      {1, 1, 10, kScanUp, 3, 7, 10},
      {1, 2, 10, kScanUp, 1, 5, 10},
      {1, 2, 10, kScanDown, 3, 7, 10},
      {1, 3, 10, kScanDown, 1, 5, 10},
      {1, 2, 28, kScanUp, 1, 5, 27},
      {1, 2, 12, kScanHome, 1, 5, 6},
      {1, 2, 12, kScanEnd, 2, 6, 27},
      // Decision left: 4/13/8, 5/9/16, 6/9/16, 7/13/8, 9/18/3, 5/2/3
      {5, 4, 13, kScanDown, 5, 9, 18},
      {5, 5, 20, kScanDown, 6, 5, 4},
      {5, 6, 3, kScanDown, 1, 4, 13},
      {5, 1, 16, kScanUp, 6, 5, 4},
      {5, 2, 9, kScanUp, 1, 4, 13},
      {5, 6, 4, kScanRight, 1, 4, 13},
      {5, 1, 13, kScanLeft, 6, 5, 4},
      {5, 6, 2, kScanLeft, 5, 9, 20},
      // Free text: six fields 2..31
      {29, 6, 31, kScanRight, 1, 4, 2},
      {29, 1, 2, kScanLeft, 6, 9, 31},
      {29, 6, 15, kScanDown, 1, 4, 15},
      // Connector: one field 6/15/4
      {23, 1, 15, kScanUp, 1, 6, 15},
      {23, 1, 18, kScanDown, 1, 6, 18},
      {23, 1, 18, kScanRight, 1, 6, 15},
      {23, 1, 15, kScanLeft, 1, 6, 18},
      // Split connector: 5/15/4, 7/16/2
      {24, 1, 18, kScanDown, 2, 7, 17},
      {24, 2, 16, kScanDown, 1, 5, 16},
      {24, 1, 15, kScanUp, 2, 7, 16},
      {24, 2, 17, kScanEnd, 2, 7, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "symbol " << c.symbol << " field " << c.field << " col " << c.col
                                    << " scan " << c.scan);
    test::TestEditor t;
    t.start();
    t.e.page.cellSymbol[1][1] = c.symbol;
    redrawCells(t.e, kWholePage);
    // The block has to go off while the fields still name its place: the lines below overwrite
    // them, and the old block could not be found again.
    toggleTextCursor(t.e);
    const BlockImage bare = zoomPicture(t.screen);
    t.e.st.currentField = static_cast<int16_t>(c.field);
    // The row comes from the field table, so that field, row and column agree before the block is
    // drawn again.
    t.e.st.textRow = t.e.fields.fieldRow[c.symbol][c.field];
    t.e.st.textCol = static_cast<int16_t>(c.col);
    toggleTextCursor(t.e);

    t.key(0, static_cast<uint8_t>(c.scan));
    runKeys(t);
    EXPECT_EQ(t.e.st.currentField, c.toField);
    EXPECT_EQ(t.e.st.textRow, c.toRow);
    EXPECT_EQ(t.e.st.textCol, c.toCol);
    // Taking the block away at the new place leaves the bare window: it stood
    // there, and only there.
    toggleTextCursor(t.e);
    EXPECT_TRUE(sameImage(zoomPicture(t.screen), bare));
  }
}

TEST(TextCursor, NothingHappensWithoutText) {
  // Codes 15 and 11 are symbols without text fields, and the empty symbol has none either.
  for (SymbolCode symbol : {SymbolCode{15}, SymbolCode{11}, kEmptySymbol}) {
    SCOPED_TRACE(symbol);
    test::TestEditor t;
    t.start();
    t.e.page.cellSymbol[1][1] = symbol;
    redrawCells(t.e, kWholePage);
    const EditorState before = t.e.st;
    const Screen screen = t.screen;
    // Pushed without Shift, so these keys are meant for the text cursor and must not move the
    // cell.
    for (int scan : {kScanLeft, kScanRight, kScanUp, kScanDown, kScanHome, kScanEnd}) t.key(0, static_cast<uint8_t>(scan));
    runKeys(t);
    EXPECT_EQ(t.e.st.textCol, before.textCol);
    EXPECT_EQ(t.e.st.textRow, before.textRow);
    EXPECT_EQ(t.e.st.currentField, before.currentField);
    EXPECT_EQ(areaDiff(t.screen, screen, 0, 0, 639, 199), 0);
  }
}

TEST(TextCursor, PlainUpMovesTheTextCursorNotTheCell) {
  test::TestEditor t;
  t.start();
  t.e.page.cellSymbol[1][1] = 1;
  redrawCells(t.e, kWholePage);
  t.key(0, kScanUp);
  runKeys(t);
  expectCursorAt(t.e, 1, 1);
  // Process has three fields, so Up from the first wraps round to the third.
  EXPECT_EQ(t.e.st.currentField, 3);
}

// ---------------------------------------------------------------- symbol keys

TEST(SymbolKeys, CodePlacedByEachKey) {
  // A plain function key adds ten for each menu after the first: F3 in menu 2 is 10 + 3 = 13. With
  // a modifier the menu does not count: Alt+Fn gives n, Shift+Fn gives 10 + n and Ctrl+Fn gives 20
  // + n, so Ctrl+F3 is 23 in any menu.
  struct Case {
    const char* name;
    int menu, scan;
    SymbolCode code;
  };
  const Case cases[] = {
      {"F3, menu 2", 2, 0x3D, 13},        {"F3, menu 1", 1, 0x3D, 3},
      {"F1, menu 1", 1, 0x3B, 1},         {"F10, menu 3", 3, 0x44, 30},
      {"F4, menu 3", 3, 0x3E, 24},        {"Shift+F3, menu 1", 1, 0x56, 13},
      {"Shift+F3, menu 3", 3, 0x56, 13},  {"Alt+F3", 2, 0x6A, 3},
      {"Ctrl+F3", 1, 0x60, 23},           {"Alt+F10", 1, 0x71, 10},
      {"Shift+F10", 1, 0x5D, 20},         {"Ctrl+F1", 1, 0x5E, 21},
      {"Ctrl+F10", 1, 0x67, 30},          {"Alt+F1", 3, 0x68, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEditor t;
    t.start();
    t.e.st.paletteMenu = static_cast<int16_t>(c.menu);
    // A plain function key copies its picture from the palette on the screen, so the palette has
    // to show the menu just set.
    drawPalette(t.e);
    putCursor(t.e, 2, 1);
    // No shift flags are needed, because function keys with a modifier have scan codes of their
    // own.
    t.key(0, static_cast<uint8_t>(c.scan));
    runKeys(t);
    EXPECT_EQ(t.e.page.cellSymbol[2][1], c.code);
    EXPECT_EQ(t.e.st.currentSymbol, c.code);
    EXPECT_EQ(t.e.st.currentCell, 2);
    // Placing a symbol marks the chart as changed.
    EXPECT_EQ(t.e.st.chartSaved, 0);
    // The cell shows the symbol's small form, highlighted.
    EXPECT_EQ(test::cellDiff(t.screen, 2, 1, c.code, true), 0);
    EXPECT_FALSE(cellIs(t.screen, 1, 1, 1));
  }
}

TEST(SymbolKeys, PlainFunctionKeyCopiesThePalettePicture) {
  test::TestEditor t;
  t.start();
  // A mark in the palette box of F3 travels with the picture.
  setPixel(t.screen, 22 + 2, 127 + 1, 1 - t.screen.pixel(22 + 2, 127 + 1));
  // placeSymbol() takes its key from keyScan, so the test can call it without the loop.
  t.e.st.keyScan = 0x3D;
  placeSymbol(t.e);
  // Slots count from 0: F3 is slot 2, and in the first menu that gives code 3.
  EXPECT_EQ(t.e.st.paletteSlot, 2);
  EXPECT_EQ(t.e.page.cellSymbol[1][1], 3);
  // The palette picture is not inverted, so the highlight comes off the cell before the two are
  // compared.
  toggleCellHighlight(t.e);
  const Screen& s = t.screen;
  int diff = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 90; ++x) diff += s.pixel(271 + x, 4 + y) != s.pixel(22 + x, 127 + y);
  EXPECT_EQ(diff, 0);
  // The picture went through the raster buffer as a stored block.
  EXPECT_EQ(t.e.rasterBuffer[0], 90);
  EXPECT_EQ(t.e.rasterBuffer[2], 16);
}

TEST(SymbolKeys, CtrlF10EmptiesTheCell) {
  test::TestEditor t;
  t.start();
  t.e.st.keyScan = 0x68;  // Alt+F1: process
  placeSymbol(t.e);
  t.e.page.cellText[1][1] = TextLine::of("X    HELLO");
  // Ctrl+F10 stands for code 30, the empty symbol, so a cell is emptied by the same call that
  // places a symbol.
  t.e.st.keyScan = 0x67;
  placeSymbol(t.e);
  EXPECT_EQ(t.e.page.cellSymbol[1][1], kEmptySymbol);
  for (int k = 1; k <= kLinesPerCell; ++k) EXPECT_EQ(t.e.page.cellText[1][k], t.e.st.blankLine);
  EXPECT_TRUE(cellIs(t.screen, 1, 1, 1));
  EXPECT_TRUE(areaIs(t.screen, zoomLeft, zoomTop, zoomRight, zoomBottom, 0));
  EXPECT_EQ(t.e.st.textCol, 0);
}

TEST(SymbolKeys, PlacingSavesTheCellForRecover) {
  test::TestEditor t;
  t.start();
  putCursor(t.e, 2, 1);
  t.e.page.cellSymbol[2][1] = 1;
  t.e.page.cellText[2][1] = TextLine::of("X    FIRST");
  t.e.page.cellText[2][3] = TextLine::of("X    THIRD");
  t.e.page.cellText[kRecoverSlot][2] = TextLine::of("Xstale");
  redrawCells(t.e, kWholePage);
  // Cell (2, 1) is highlighted here, which makes this the picture that the capture has to match.
  const Screen before = t.screen;

  t.e.st.keyScan = 0x56;  // Shift+F3
  placeSymbol(t.e);
  EXPECT_EQ(t.e.st.recoverSymbol, 1);
  EXPECT_EQ(t.e.page.cellText[kRecoverSlot][1], TextLine::of("X    FIRST"));
  EXPECT_EQ(t.e.page.cellText[kRecoverSlot][2], t.e.st.blankLine);
  EXPECT_EQ(t.e.page.cellText[kRecoverSlot][3], TextLine::of("X    THIRD"));
  // The new symbol starts without text; the old lines are now only in the recover slot.
  for (int k = 1; k <= kLinesPerCell; ++k) EXPECT_EQ(t.e.page.cellText[2][k], t.e.st.blankLine);
  // The picture was taken while highlighted: the inverted small form.
  const BlockImage& img = t.e.recoverImage;
  ASSERT_EQ(img.width, 90);
  ASSERT_EQ(img.height, 16);
  // The plain small form of symbol 1. The capture was inverted, so each of its pixels must be 1
  // minus the pixel here.
  const auto ref = test::outlineAt(1, 0, 0);
  int diff = 0, diffBefore = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 90; ++x) {
      diff += img.pixel(x, y) != 1 - ref->pixel(x, y);
      diffBefore += img.pixel(x, y) != before.pixel(271 + x, 20 + y);
    }
  EXPECT_EQ(diff, 0);
  EXPECT_EQ(diffBefore, 0);
}

TEST(SymbolKeys, PlacingTheSameSymbolStillEmptiesTheText) {
  test::TestEditor t;
  t.start();
  t.e.st.keyScan = 0x68;
  placeSymbol(t.e);
  t.e.page.cellText[1][2] = TextLine::of("X    TEXT");
  // keyScan still holds Alt+F1, so process is placed over process; the text is emptied and saved
  // as for any other symbol.
  placeSymbol(t.e);
  EXPECT_EQ(t.e.page.cellSymbol[1][1], 1);
  EXPECT_EQ(t.e.page.cellText[1][2], t.e.st.blankLine);
  EXPECT_EQ(t.e.st.recoverSymbol, 1);
  EXPECT_EQ(t.e.page.cellText[kRecoverSlot][2], TextLine::of("X    TEXT"));
}

TEST(SymbolKeys, PlacingOnAnEmptyCellLeavesNothingToRecover) {
  test::TestEditor t;
  t.start();
  t.e.st.keyScan = 0x5E;
  placeSymbol(t.e);
  EXPECT_EQ(t.e.st.recoverSymbol, kEmptySymbol);
  // The empty highlighted cell: every pixel of the capture set.
  int unset = 0;
  // A clear pixel would mean that the capture was taken after the new symbol had been drawn.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 90; ++x) unset += t.e.recoverImage.pixel(x, y) == 0;
  EXPECT_EQ(unset, 0);
}

TEST(SymbolKeys, KeysTypedAheadAreDrained) {
  test::TypeAheadEditor t;
  t.start();
  // The loop reads F1, and the other two keys are still in the buffer when the placing drains it:
  // no letter is typed and the cell cursor does not move.
  t.key(0, 0x3B);
  t.key('a', 0x1E);
  t.key(0, kScanDown, kLeftShift);
  runKeys(t);
  EXPECT_EQ(t.e.page.cellSymbol[1][1], 1);
  EXPECT_TRUE(t.keyboard.keys.empty());
  expectCursorAt(t.e, 1, 1);
  EXPECT_EQ(t.e.page.cellText[1][1], t.e.st.blankLine);
}

TEST(SymbolKeys, TextCursorGoesToTheFirstFieldOfTheNewSymbol) {
  test::TestEditor t;
  t.start();
  t.e.st.keyScan = 0x68;  // process: field 1 at 5/6
  placeSymbol(t.e);
  EXPECT_EQ(t.e.st.textRow, 5);
  EXPECT_EQ(t.e.st.textCol, 6);
  // Goes to field 2 first, so that the return to field 1 after the next symbol can be seen.
  moveTextCursor(t.e, CursorKey::Down);
  t.e.st.keyScan = 0x5F;  // Ctrl+F2: terminal end, field 1 at 6/8
  placeSymbol(t.e);
  EXPECT_EQ(t.e.st.currentField, 1);
  EXPECT_EQ(t.e.st.textRow, 6);
  EXPECT_EQ(t.e.st.textCol, 8);
  // Only one text cursor block in the window: the one at 6/8.
  toggleTextCursor(t.e);
  const Screen withoutCursor = t.screen;
  // The fresh drawing has no text cursor in it, so a block left behind at the old place would show
  // up as a difference.
  drawZoomView(t.e);
  EXPECT_EQ(areaDiff(t.screen, withoutCursor, zoomLeft, zoomTop, zoomRight, zoomBottom), 0);
}

// ---------------------------------------------------------------- page keys

// Runs a test in a fresh directory of its own, for the page files.
class PageKeys : public testing::Test {
 protected:
  // A chart of n pages; page k has code k + 0 in cell (1, 2). Page 1 is current.
  void makeChart(test::TestEditor& t, int n) {
    t.start();
    t.e.st.pageCount = static_cast<int16_t>(n);
    // Counts down so that page 1 is stored last and is the one left in memory, matching
    // currentPage.
    for (int k = n; k >= 1; --k) {
      t.e.page.cellSymbol[1][2] = static_cast<SymbolCode>(k);
      // A failed ASSERT leaves only this function; the test that called it goes on.
      ASSERT_TRUE(storePage(t.e, t.e.pageFileName[k]));
    }
    redrawCells(t.e, kWholePage);
  }

  test::InTempFolder here_;
};

TEST_F(PageKeys, PgUpAndPgDnWrapAround) {
  struct Case {
    int from, scan, to;
  };
  const Case cases[] = {{1, kScanPgUp, 3}, {3, kScanPgDn, 1}, {1, kScanPgDn, 2}, {2, kScanPgUp, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " scan " << c.scan);
    test::TestEditor t;
    makeChart(t, 3);
    // The page number and the page in memory are set separately and have to agree, since leaving
    // the page stores what is in memory under its number.
    t.e.st.currentPage = static_cast<int16_t>(c.from);
    ASSERT_TRUE(fetchPage(t.e, c.from));
    putCursor(t.e, 4, 3);
    // Turning a page stores it but is not an edit, so the mark must still be 1 afterwards.
    t.e.st.chartSaved = 1;
    t.key(0, static_cast<uint8_t>(c.scan));
    runKeys(t);
    EXPECT_EQ(t.e.st.currentPage, c.to);
    EXPECT_EQ(t.e.page.cellSymbol[1][2], c.to);
    EXPECT_EQ(test::cellDiff(t.screen, 1, 2, static_cast<SymbolCode>(c.to), false), 0);
    expectCursorAt(t.e, 4, 3);
    EXPECT_EQ(solidCells(t.screen), 1);
    EXPECT_EQ(t.e.st.chartSaved, 1);
    EXPECT_EQ(t.screen.textAt(kPromptRow, 3, 11), "Page " + std::to_string(c.to) + " of 3");
    EXPECT_EQ(t.screen.textAt(kMessageRow, 3, 3), "Alt");
  }
}

TEST_F(PageKeys, LeavingAPageStoresIt) {
  test::TestEditor t;
  makeChart(t, 2);
  // The change is only in memory. PgDn writes it out and loads page 2 over it, so after PgUp it
  // can have come only from the file.
  t.e.page.cellSymbol[5][4] = 16;
  t.key(0, kScanPgDn);
  t.key(0, kScanPgUp);
  runKeys(t);
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(t.e.page.cellSymbol[5][4], 16);
}

TEST_F(PageKeys, OnePageChartDoesNothing) {
  test::TestEditor t;
  t.start();
  const Screen before = t.screen;
  t.key(0, kScanPgUp);
  t.key(0, kScanPgDn);
  runKeys(t);
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(areaDiff(t.screen, before, 0, 0, 639, 199), 0);
  // With a single page there is nowhere to go, and not even the current page is stored.
  EXPECT_FALSE(fs::exists("P01.$$$"));
}

TEST_F(PageKeys, FailedStoreKeepsThePage) {
  test::TestEditor t;
  makeChart(t, 2);
  // A directory in the way of the page file makes storing it fail.
  fs::remove(t.e.pageFileName[1]);
  // The file had to be removed first, as a directory cannot take the name of an existing file.
  fs::create_directory(t.e.pageFileName[1]);
  t.e.page.cellSymbol[5][4] = 16;
  t.key(0, kScanPgDn);
  t.key(27, kScanEsc);  // answers "Press any key to continue."
  runKeys(t);
  // The store comes before the fetch, so when it fails page 2 is not loaded and the change is
  // still in memory.
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(t.e.page.cellSymbol[5][4], 16);
  EXPECT_EQ(test::cellDiff(t.screen, 5, 4, 16, false), 0);
  EXPECT_EQ(solidCells(t.screen), 1);
  EXPECT_FALSE(t.tone.tones.empty());
  EXPECT_EQ(t.screen.textAt(kMessageRow, 3, 3), "Alt");
}

// The disk fails to read page 2: the page turn does not happen, and the
// page left keeps its unsaved work.
TEST_F(PageKeys, PageTheDiskFailsToReadIsNotTurnedTo) {
  test::TestEditor t;
  makeChart(t, 3);
  t.e.page.cellSymbol[7][3] = 5;  // unsaved work on page 1
  t.key(0, kScanPgDn);
  t.key(27, kScanEsc);  // answers "Press any key to continue."
  t.key(0, kScanPgUp);  // page 1 stored again, then page 3
  bool failed = false;
  setFileFaultHook([&](FileCall call) {
    // Only the first read fails, with EIO; 0 lets a call go ahead, so the later turn to page 3 can
    // read its file.
    if (call != FileCall::Read || failed) return 0;
    failed = true;
    return EIO;
  });
  // PgDn stores page 1 and fails to read page 2, Esc answers the message, and PgUp stores page 1
  // again and wraps round to page 3.
  runKeys(t);
  // The hook refers to the local variable failed, so it must be taken out before the test returns.
  setFileFaultHook(nullptr);
  // An ASSERT, because the next line reads the first tone and needs it to exist.
  ASSERT_EQ(t.tone.tones.size(), 1u);  // the disk error's beep
  EXPECT_EQ(t.tone.tones[0], (std::pair<int, int>{800, 4}));
  EXPECT_EQ(t.e.st.currentPage, 3);
  EXPECT_EQ(t.e.page.cellSymbol[1][2], 3);
  ASSERT_TRUE(fetchPage(t.e, 1));
  EXPECT_EQ(t.e.page.cellSymbol[1][2], 1);
  EXPECT_EQ(t.e.page.cellSymbol[7][3], 5);
  // The failed read did not harm the file of page 2: its own symbol is still in it.
  ASSERT_TRUE(fetchPage(t.e, 2));
  EXPECT_EQ(t.e.page.cellSymbol[1][2], 2);
}

// Page 2's file is gone (or holds no page): nothing of it can be kept, so
// after the report the page is shown empty, and leaving it stores it so.
// The chart can be saved again and the page deleted.
TEST_F(PageKeys, PageWhoseFileHoldsNoPageIsShownEmpty) {
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "damaged");
    test::TestEditor t;
    makeChart(t, 3);
    if (missing)
      fs::remove(t.e.pageFileName[2]);
    else
      test::writeFileBytes(t.e.pageFileName[2], " 99 \r\n");
    t.e.page.cellSymbol[7][3] = 5;
    t.key(0, kScanPgDn);
    t.key(27, kScanEsc);
    // This time the turn to page 2 did take place, so a second PgDn goes on to page 3 and stores
    // the empty page 2 on the way.
    t.key(0, kScanPgDn);
    runKeys(t);
    ASSERT_EQ(t.tone.tones.size(), 1u);
    EXPECT_EQ(t.e.st.currentPage, 3);
    // The fetch succeeds because leaving page 2 wrote a proper file in place of the missing or
    // damaged one.
    ASSERT_TRUE(fetchPage(t.e, 2));
    for (int col = 1; col <= kCols; ++col)
      for (int row = 1; row <= kRows; ++row) EXPECT_EQ(t.e.page.cellSymbol[row][col], kEmptySymbol);
    // The change on page 1 was stored before page 2 was tried, so the trouble there did not cost
    // it.
    ASSERT_TRUE(fetchPage(t.e, 1));
    EXPECT_EQ(t.e.page.cellSymbol[7][3], 5);
  }
}

}  // namespace
}  // namespace kestra
