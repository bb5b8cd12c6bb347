#include <gtest/gtest.h>

#include <string>

#include "app/editor_loop.h"
#include "platform/keys.h"
#include "support/test_platform.h"
#include "ui/cursor.h"
#include "ui/grid_pixels.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

using test::areaDiff;
using test::areaIs;
using test::cellIs;
using test::solidCells;

struct Segment {
  int x1, y1, x2, y2;
};

// Runs the editor loop until the queued keys are used up.
void runKeys(test::TestEditor& t) {
  try {
    runEditorLoop(t.e);
  } catch (const test::OutOfKeys&) {
  }
}

TEST(Workspace, FrameLinesAreDrawn) {
  test::TestEditor t;
  t.start();
  const Segment lines[] = {
      {0, 0, 639, 0},     {639, 0, 639, 199},   {0, 199, 639, 199},   {0, 0, 0, 199},
      {6, 197, 251, 197}, {6, 2, 6, 197},       {268, 2, 633, 2},     {633, 2, 633, 197},
      {268, 197, 633, 197}, {251, 2, 251, 197}, {268, 2, 268, 197},   {7, 106, 250, 106},
      {127, 109, 127, 196}, {130, 109, 130, 196}, {7, 7, 250, 7},     {7, 8, 250, 8},
      {7, 73, 250, 73},   {7, 74, 250, 74},     {7, 90, 250, 90},     {7, 91, 250, 91},
  };
  for (const Segment& l : lines) {
    SCOPED_TRACE(testing::Message() << l.x1 << "," << l.y1 << "-" << l.x2 << "," << l.y2);
    EXPECT_TRUE(areaIs(t.screen, l.x1, l.y1, l.x2, l.y2, 1));
  }
  for (int y : {107, 125, 143, 161, 179}) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(areaIs(t.screen, 7, y, 250, y + 1, 1));
  }
}

TEST(Workspace, FillMakesSolidFrameAroundBlackPanels) {
  test::TestEditor t;
  t.start();
  // The band above the left panel is solid from y 0 to y 8: the fill runs
  // into the gap above the zoom window's double line.
  EXPECT_TRUE(areaIs(t.screen, 0, 0, 639, 1, 1));
  EXPECT_TRUE(areaIs(t.screen, 0, 0, 267, 8, 1));
  // The frame between the screen border and the panels.
  EXPECT_TRUE(areaIs(t.screen, 0, 0, 6, 199, 1));
  EXPECT_TRUE(areaIs(t.screen, 251, 0, 268, 199, 1));
  EXPECT_TRUE(areaIs(t.screen, 633, 0, 639, 199, 1));
  EXPECT_TRUE(areaIs(t.screen, 0, 197, 639, 199, 1));
  // The panels stay black: the zoom window, the message and prompt lines
  // (apart from their texts), and the gap between the palette columns.
  EXPECT_TRUE(areaIs(t.screen, 7, 9, 250, 72, 0));
  EXPECT_TRUE(areaIs(t.screen, 7, 75, 250, 79, 0));
  EXPECT_TRUE(areaIs(t.screen, 7, 92, 250, 95, 0));
  for (int y : {109, 127, 145, 163, 181}) EXPECT_TRUE(areaIs(t.screen, 128, y, 129, y + 15, 0));
}

TEST(Workspace, FreshGridIsBlackWithOnlyTheHighlightBlock) {
  test::TestEditor t;
  t.start();
  for (int y = 3; y <= 196; ++y)
    for (int x = 269; x <= 632; ++x) {
      const int expected = x >= 271 && x <= 360 && y >= 4 && y <= 19;
      ASSERT_EQ(t.screen.pixel(x, y), expected) << x << "," << y;
    }
  // The zoom window is empty and there is no text cursor.
  EXPECT_TRUE(areaIs(t.screen, zoomLeft, zoomTop, zoomRight, zoomBottom, 0));
  EXPECT_EQ(t.e.st.textCol, 0);
}

TEST(Workspace, HotkeyLineShowsAltAndTheLetterStrip) {
  test::TestEditor t;
  t.start();
  EXPECT_EQ(t.screen.textAt(kMessageRow, 3, 3), "Alt");
  EXPECT_EQ(t.e.st.messageText, "Alt");
  const BlockImage& strip = t.e.letterStripImage;
  ASSERT_EQ(strip.width, 189);
  ASSERT_EQ(strip.height, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 189; ++x) ASSERT_EQ(t.screen.pixel(54 + x, 80 + y), strip.pixel(x, y)) << x << "," << y;
}

TEST(Workspace, StatusLineTexts) {
  struct Case {
    int page, pages, menu;
    std::string text;
  };
  const Case cases[] = {
      {1, 1, 1, "Page 1 of 1         Menu # 1"},
      {2, 5, 3, "Page 2 of 5         Menu # 3"},
      {12, 20, 1, "Page 12 of 20       Menu # 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::TestEditor t;
    t.start();
    t.e.st.currentPage = static_cast<int16_t>(c.page);
    t.e.st.pageCount = static_cast<int16_t>(c.pages);
    t.e.st.paletteMenu = static_cast<int16_t>(c.menu);
    showStatusLine(t.e);
    EXPECT_EQ(t.e.st.promptText, c.text);
    EXPECT_EQ(t.screen.textAt(kPromptRow, 3, 28), c.text);
    EXPECT_EQ(t.screen.textAt(kPromptRow, 23, 6), "Menu #");
  }
}

TEST(Workspace, StatusLineIsNotBlankedFirst) {
  test::TestEditor t;
  t.start();
  writeText(t.screen, kPromptRow, 2, std::string(30, '#'), false);
  showStatusLine(t.e);
  EXPECT_EQ(t.screen.textAt(kPromptRow, 2, 1), "#");
  EXPECT_EQ(t.screen.textAt(kPromptRow, 31, 1), "#");
  EXPECT_EQ(t.screen.textAt(kPromptRow, 3, 11), "Page 1 of 1");
}

// Pixels in which the palette box of slot k differs from the small form of code.
int paletteSlotDiff(const Screen& s, int k, SymbolCode code) {
  const int x = 22 + 124 * ((k - 1) % 2), y = 109 + 18 * ((k - 1) / 2);
  const auto ref = test::outlineAt(code, x, y);
  return areaDiff(s, *ref, x, y, x + 89, y + 15);
}

void expectPaletteMenu(const test::TestEditor& t, int menu) {
  SCOPED_TRACE(testing::Message() << "menu " << menu);
  EXPECT_EQ(t.e.st.paletteMenu, menu);
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(testing::Message() << "slot " << k);
    EXPECT_EQ(paletteSlotDiff(t.screen, k, static_cast<SymbolCode>(10 * (menu - 1) + k)), 0);
  }
  EXPECT_EQ(t.screen.textAt(kPromptRow, 23, 8), "Menu # " + std::to_string(menu));
}

TEST(Workspace, FreshPaletteShowsMenuOne) {
  test::TestEditor t;
  t.start();
  expectPaletteMenu(t, 1);
  // Slot 1 and slot 2 hold different pictures, so the comparison means something.
  EXPECT_GT(paletteSlotDiff(t.screen, 1, 2), 0);
}

TEST(Workspace, TabCyclesPaletteMenusForward) {
  test::TestEditor t;
  t.start();
  for (int menu : {2, 3, 1}) {
    t.key(9, kScanTab);
    runKeys(t);
    expectPaletteMenu(t, menu);
  }
}

TEST(Workspace, ShiftTabCyclesPaletteMenusBackward) {
  test::TestEditor t;
  t.start();
  for (int menu : {3, 2, 1}) {
    t.key(0, kScanTab, 2);
    runKeys(t);
    expectPaletteMenu(t, menu);
  }
}

TEST(Workspace, CycleMenuLeavesHighlightAndTextCursor) {
  test::TestEditor t;
  t.start();
  t.e.page.cellSymbol[1][1] = 1;  // a symbol with text, so there is a text cursor
  redrawCells(t.e, kWholePage);
  ASSERT_NE(t.e.st.textCol, 0);
  const Screen before = t.screen;
  t.e.st.keyShift = 0;
  cycleMenu(t.e);
  // Everything above the prompt line, and the grid, stay as they were.
  EXPECT_EQ(areaDiff(t.screen, before, 0, 0, 639, 95), 0);
  EXPECT_EQ(areaDiff(t.screen, before, 269, 0, 639, 199), 0);
}

TEST(Workspace, RedrawOutsideTheCursorLeavesExactlyOneHighlight) {
  test::TestEditor t;
  t.start();
  t.e.page.cellSymbol[6][3] = 1;
  t.e.page.cellSymbol[7][4] = 15;
  redrawCells(t.e, {3, 5, 4, 8});
  EXPECT_EQ(solidCells(t.screen), 1);
  EXPECT_TRUE(cellIs(t.screen, 1, 1, 1));
  EXPECT_EQ(test::cellDiff(t.screen, 6, 3, 1, false), 0);
  EXPECT_EQ(test::cellDiff(t.screen, 7, 4, 15, false), 0);
  // Redrawing again, and redrawing the whole page, keeps a single highlight.
  redrawCells(t.e, {3, 5, 4, 8});
  redrawCells(t.e, kWholePage);
  EXPECT_EQ(solidCells(t.screen), 1);
  EXPECT_TRUE(cellIs(t.screen, 1, 1, 1));
  // The rectangle is left as the caller set it.
  EXPECT_EQ(t.e.st.redrawRight, 4);
}

TEST(Workspace, RedrawCellsDrawsEachCellFromTheGrid) {
  test::TestEditor t;
  t.start();
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col)
      t.e.page.cellSymbol[row][col] = static_cast<SymbolCode>((row * 4 + col) % 30 + 1);
  redrawCells(t.e, kWholePage);
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      SCOPED_TRACE(testing::Message() << row << "," << col);
      EXPECT_EQ(test::cellDiff(t.screen, row, col, t.e.page.cellSymbol[row][col], row == 1 && col == 1), 0);
    }
  EXPECT_EQ(t.e.st.currentSymbol, t.e.page.cellSymbol[1][1]);
}

TEST(Workspace, DrawCellSymbolBlanksBeforeDrawing) {
  test::TestEditor t;
  t.start();
  placeBlock(t.screen, 361, 36, t.e.solidCellImage, PlaceMode::Copy);
  drawCellSymbol(t.e, 361, 36, kEmptySymbol);
  EXPECT_TRUE(areaIs(t.screen, 361, 36, 450, 51, 0));
  placeBlock(t.screen, 361, 36, t.e.solidCellImage, PlaceMode::Copy);
  drawCellSymbol(t.e, 361, 36, 7);
  EXPECT_EQ(test::cellDiff(t.screen, 3, 2, 7, false), 0);
}

TEST(Workspace, TextCursorBlockAndItsRememberedPlace) {
  test::TestEditor t;
  t.start();
  t.e.st.textRow = 5;
  t.e.st.textCol = 6;
  toggleTextCursor(t.e);
  EXPECT_EQ(t.e.st.textCursorX, 40);
  EXPECT_EQ(t.e.st.textCursorY, 32);
  EXPECT_TRUE(areaIs(t.screen, 40, 32, 47, 39, 1));
  // With no column nothing is drawn and the remembered place stays, so the
  // redraw only takes the last block away.
  t.e.st.textCol = 0;
  const Screen before = t.screen;
  toggleTextCursor(t.e);
  EXPECT_EQ(areaDiff(t.screen, before, 0, 0, 639, 199), 0);
  redrawTextCursor(t.e);
  EXPECT_TRUE(areaIs(t.screen, zoomLeft, zoomTop, zoomRight, zoomBottom, 0));
  EXPECT_EQ(t.e.st.textCursorX, 40);
  // A redraw with a column moves the block.
  t.e.st.textRow = 7;
  t.e.st.textCol = 9;
  toggleTextCursor(t.e);
  t.e.st.textCol = 10;
  redrawTextCursor(t.e);
  EXPECT_TRUE(areaIs(t.screen, 64, 48, 71, 55, 0));
  EXPECT_TRUE(areaIs(t.screen, 72, 48, 79, 55, 1));
}

TEST(Workspace, HighlightTogglesBackToThePicture) {
  test::TestEditor t;
  t.start();
  toggleCellHighlight(t.e);
  EXPECT_TRUE(cellIs(t.screen, 1, 1, 0));
  test::placeCursor(t.e, 12, 3);
  toggleCellHighlight(t.e);
  EXPECT_TRUE(cellIs(t.screen, 12, 3, 1));
  EXPECT_EQ(solidCells(t.screen), 1);
}

TEST(Workspace, ShowWholePageMovesTheCursorHome) {
  test::TestEditor t;
  t.start();
  test::placeCursor(t.e, 7, 3);
  t.e.st.redrawLeft = t.e.st.redrawRight = 2;
  showWholePage(t.e);
  EXPECT_EQ(t.e.st.cursorRow, 1);
  EXPECT_EQ(t.e.st.cursorCol, 1);
  EXPECT_EQ(t.e.st.cellX, 271);
  EXPECT_EQ(t.e.st.cellY, 4);
  EXPECT_EQ(t.e.st.redrawLeft, 1);
  EXPECT_EQ(t.e.st.redrawTop, 1);
  EXPECT_EQ(t.e.st.redrawRight, 4);
  EXPECT_EQ(t.e.st.redrawBottom, 12);
  EXPECT_EQ(t.e.st.currentCell, 1);
}

}  // namespace
}  // namespace kestra
