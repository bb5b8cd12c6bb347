#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model.h"
#include "support/test_platform.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

// Where each code's flow lines meet the cell or window edges, and whether
// the enlarged form's bottom exit runs on below the window (to y 73 or 74).
struct FormCase {
  SymbolCode code;
  const char* reaches;  // T top, B bottom, L left, R right
  int bottomRunOn;      // last row of the bottom exit when below 72, else 0
};

const FormCase kForms[] = {
    {1, "TB", 73},   {2, "TB", 73},   {3, "TB", 73},   {4, "TB", 73},  {5, "TBL", 0},
    {6, "TBR", 0},   {7, "TB", 73},   {8, "TB", 73},   {9, "TB", 73},  {10, "TB", 73},
    {11, "TBL", 0},  {12, "TBR", 0},  {13, "LRB", 0},  {14, "LRT", 0}, {15, "LR", 0},
    {16, "TB", 0},   {17, "BR", 0},   {18, "BL", 0},   {19, "TR", 0},  {20, "TL", 0},
    {21, "B", 74},   {22, "T", 0},    {23, "B", 0},    {24, "T", 0},   {25, "L", 0},
    {26, "R", 0},    {27, "TB", 73},  {28, "", 0},     {29, "", 0},    {30, "", 0},
};

bool reaches(const FormCase& f, char edge) { return std::string(f.reaches).find(edge) != std::string::npos; }

std::string name(const FormCase& f) { return std::to_string(f.code) + " " + std::string(symbolName(f.code)); }

// Pixels set outside the rectangle (x1, y1)-(x2, y2), as "x,y" strings.
std::vector<std::string> pixelsOutside(const Screen& s, int x1, int y1, int x2, int y2) {
  std::vector<std::string> out;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (s.pixel(x, y) && (x < x1 || x > x2 || y < y1 || y > y2))
        out.push_back(std::to_string(x) + "," + std::to_string(y));
  return out;
}

// The 90 x 16 cell at (x, y) as rows of '#' and '.'.
std::string cellPicture(const Screen& s, int x, int y) {
  std::string p;
  for (int dy = 0; dy < 16; ++dy) {
    for (int dx = 0; dx < 90; ++dx) p += s.pixel(x + dx, y + dy) ? '#' : '.';
    p += '\n';
  }
  return p;
}

constexpr int kGridX = cellCornerX(2);  // a cell with room around it
constexpr int kGridY = cellCornerY(2);

TEST(SmallForms, FlowLinesReachExactlyTheirEdges) {
  for (const FormCase& f : kForms) {
    Screen s;
    drawCellOutline(s, f.code, kGridX, kGridY);
    EXPECT_EQ(s.pixel(kGridX + 44, kGridY) == 1, reaches(f, 'T')) << name(f) << " top";
    EXPECT_EQ(s.pixel(kGridX + 44, kGridY + 15) == 1, reaches(f, 'B')) << name(f) << " bottom";
    EXPECT_EQ(s.pixel(kGridX, kGridY + 7) == 1, reaches(f, 'L')) << name(f) << " left";
    EXPECT_EQ(s.pixel(kGridX + 89, kGridY + 7) == 1, reaches(f, 'R')) << name(f) << " right";
    EXPECT_EQ(pixelsOutside(s, kGridX, kGridY, kGridX + 89, kGridY + 15), std::vector<std::string>{})
        << name(f);
  }
}

TEST(SmallForms, EveryDrawnFormLeavesPixels) {
  for (const FormCase& f : kForms) {
    Screen s;
    drawCellOutline(s, f.code, kGridX, kGridY);
    const bool drawn = !pixelsOutside(s, 0, 0, -1, -1).empty();
    EXPECT_EQ(drawn, f.code != Empty) << name(f);
  }
}

TEST(SmallForms, DependOnlyOnTheOrigin) {
  for (const FormCase& f : kForms) {
    if (f.code == FreeText) continue;  // keeps to character cells, tested below
    Screen palette;
    drawCellOutline(palette, f.code, 22, 109);
    // A grid cell, after drawing that left another current point and colour 0.
    Screen grid;
    drawLine(grid, 600, 190, 630, 195, 0);
    drawCellOutline(grid, f.code, kGridX, kGridY);
    EXPECT_EQ(cellPicture(palette, 22, 109), cellPicture(grid, kGridX, kGridY)) << name(f);
  }
}

TEST(SmallForms, FreeTextSitsInWholeCharacterCells) {
  struct Case {
    int x, y, row, col;
  };
  const Case cases[] = {
      {cellCornerX(1), cellCornerY(1), 2, 38},    // grid row 1: origin y 4
      {cellCornerX(4), cellCornerY(12), 24, 72},  // grid row 12: origin y 180
      {22, 109, 15, 7},                           // palette, left column
      {146, 181, 24, 23},                         // palette, bottom right
  };
  for (const Case& c : cases) {
    Screen s;
    drawCellOutline(s, FreeText, c.x, c.y);
    EXPECT_EQ(s.textAt(c.row, c.col, 4), "TEXT") << c.x << "," << c.y;
    EXPECT_EQ(s.textAt(c.row, c.col - 1, 1), " ");
    EXPECT_EQ(s.textAt(c.row, c.col + 4, 1), " ");
    // No line break: output goes on right after the word.
    EXPECT_EQ(s.textRow, c.row);
    EXPECT_EQ(s.textCol, c.col + 4);
    // Every pixel lies in those four character cells, which lie in the cell.
    const int left = 8 * (c.col - 1), top = 8 * (c.row - 1);
    EXPECT_EQ(pixelsOutside(s, left, top, left + 31, top + 7), std::vector<std::string>{});
    EXPECT_GE(left, c.x);
    EXPECT_LE(left + 31, c.x + 89);
    EXPECT_GE(top, c.y);
    EXPECT_LE(top + 7, c.y + 15);
  }
}

// The zoom window of an editor on the test platform, showing code.
struct ZoomFixture {
  test::TestEditor t;
  ZoomFixture() { buildTables(t.e); }
  Screen& show(SymbolCode code, int cell = 1) {
    t.e.st.currentSymbol = code;
    t.e.st.currentCell = static_cast<int16_t>(cell);
    drawZoomView(t.e);
    return t.screen;
  }
};

TEST(EnlargedForms, FlowLinesReachExactlyTheWindowEdges) {
  for (const FormCase& f : kForms) {
    ZoomFixture z;
    const Screen& s = z.show(f.code);
    EXPECT_EQ(s.pixel(zoomCenterX, zoomTop) == 1, reaches(f, 'T')) << name(f) << " top";
    EXPECT_EQ(s.pixel(zoomCenterX, zoomBottom) == 1, reaches(f, 'B')) << name(f) << " bottom";
    EXPECT_EQ(s.pixel(zoomLeft, zoomCenterY) == 1, reaches(f, 'L')) << name(f) << " left";
    EXPECT_EQ(s.pixel(zoomRight, zoomCenterY) == 1, reaches(f, 'R')) << name(f) << " right";
  }
}

TEST(EnlargedForms, NothingOutsideTheWindowButAnchorAndBottomExits) {
  for (const FormCase& f : kForms) {
    ZoomFixture z;
    const Screen& s = z.show(f.code);
    std::vector<std::string> expected{"128,8"};
    for (int y = zoomBottom + 1; y <= f.bottomRunOn; ++y) expected.push_back("128," + std::to_string(y));
    EXPECT_EQ(pixelsOutside(s, zoomLeft, zoomTop, zoomRight, zoomBottom), expected) << name(f);
  }
}

TEST(EnlargedForms, ZoomViewClearsWhatTheWindowShowedBefore) {
  ZoomFixture z;
  z.show(Document);
  // Stray pixels inside the window go too.
  drawLine(z.t.screen, zoomLeft, zoomTop, zoomRight, zoomBottom, 1);
  const Screen& s = z.show(LineAcross);
  for (int y = zoomTop; y <= zoomBottom; ++y)
    for (int x = zoomLeft; x <= zoomRight; ++x)
      ASSERT_EQ(s.pixel(x, y), y == zoomCenterY ? 1 : 0) << x << "," << y;
}

TEST(EnlargedForms, FreeTextAndEmptyLeaveTheWindowBlank) {
  for (SymbolCode code : {FreeText, Empty}) {
    ZoomFixture z;
    z.show(Process);
    const Screen& s = z.show(code);  // field lines are blank
    for (int y = zoomTop; y <= zoomBottom; ++y)
      for (int x = zoomLeft; x <= zoomRight; ++x) ASSERT_EQ(s.pixel(x, y), 0) << code << " at " << x << "," << y;
    EXPECT_EQ(s.pixel(zoomCenterX, zoomTop - 1), 1);
  }
}

TEST(ZoomView, FieldTextsAppearInTheirFieldsOnly) {
  const std::string filler = "Xabcdefghijklmnopqrstuvwxyz0123";  // 31 characters
  for (int c = 1; c <= kSymbolCount; ++c) {
    const auto code = static_cast<SymbolCode>(c);
    ZoomFixture z;
    const int cell = 17;
    for (int j = 1; j <= 6; ++j) {
      std::string line = filler;
      line[1] = static_cast<char>('0' + j);  // tell the lines apart
      z.t.e.page.cellText[cell][j] = TextLine::of(line);
    }
    const Screen& s = z.show(code, cell);
    const TextFieldTable& t = z.t.e.fields;
    // Which character cells of the window rows belong to a field.
    bool inField[26][81] = {};
    for (int j = 1; j <= fieldCount(t, code); ++j) {
      const int row = t.fieldRow[c][j], col = t.fieldCol[c][j], len = t.fieldLen[c][j];
      EXPECT_EQ(s.textAt(row, col, len), z.t.e.page.cellText[cell][j].view(col, len)) << c << "/" << j;
      for (int k = col; k < col + len; ++k) inField[row][k] = true;
    }
    for (int row = 1; row <= 10; ++row)
      for (int col = 1; col <= 31; ++col)
        if (!inField[row][col]) {
          EXPECT_EQ(s.textAt(row, col, 1), " ") << c << " at " << row << "," << col;
        }
  }
}

TEST(ZoomView, DrawFieldTextsAloneShowsChangedText) {
  ZoomFixture z;
  z.show(Process, 5);
  z.t.e.page.cellText[5][2].put(6, "Hello");
  drawFieldTexts(z.t.e);
  EXPECT_EQ(z.t.screen.textAt(6, 6, 22), "Hello                 ");
}

TEST(Arrowheads, ChevronsBackFromTheTip) {
  struct Case {
    ArrowDir dir;
    ArrowSize size;
    int x1, y1, x2, y2;  // extent around the tip at (100, 100)
  };
  const Case cases[] = {
      {ArrowDir::Left, ArrowSize::Small, 100, 98, 105, 102},  {ArrowDir::Right, ArrowSize::Small, 95, 98, 100, 102},
      {ArrowDir::Up, ArrowSize::Small, 98, 100, 102, 103},    {ArrowDir::Down, ArrowSize::Small, 98, 97, 102, 100},
      {ArrowDir::Left, ArrowSize::Large, 100, 98, 107, 102},  {ArrowDir::Right, ArrowSize::Large, 93, 98, 100, 102},
      {ArrowDir::Up, ArrowSize::Large, 98, 100, 102, 105},    {ArrowDir::Down, ArrowSize::Large, 98, 95, 102, 100},
  };
  for (const Case& c : cases) {
    Screen s;
    drawArrowhead(s, c.dir, c.size, 100, 100);
    EXPECT_EQ(s.pixel(100, 100), 1);
    EXPECT_EQ(pixelsOutside(s, c.x1, c.y1, c.x2, c.y2), std::vector<std::string>{});
    // Each corner of the extent is reached and the head is mirror-symmetric.
    const bool across = c.dir == ArrowDir::Left || c.dir == ArrowDir::Right;
    for (int y = c.y1; y <= c.y2; ++y)
      for (int x = c.x1; x <= c.x2; ++x) {
        const int mx = across ? x : 200 - x, my = across ? 200 - y : y;
        EXPECT_EQ(s.pixel(x, y), s.pixel(mx, my)) << x << "," << y;
      }
    const int farX = c.dir == ArrowDir::Left ? c.x2 : c.x1;
    const int farY = c.dir == ArrowDir::Up ? c.y2 : c.y1;
    if (across) {
      EXPECT_EQ(s.pixel(farX, c.y1), 1);
    } else {
      EXPECT_EQ(s.pixel(c.x1, farY), 1);
    }
  }
}

TEST(Arrowheads, SmallRightPointingPixels) {
  Screen s;
  drawArrowhead(s, ArrowDir::Right, ArrowSize::Small, 50, 50);
  std::string p;
  for (int y = 48; y <= 52; ++y) {
    for (int x = 45; x <= 50; ++x) p += s.pixel(x, y) ? '#' : '.';
    p += '\n';
  }
  EXPECT_EQ(p,
            "##....\n"
            ".###..\n"
            "...###\n"
            ".###..\n"
            "##....\n");
}

}  // namespace
}  // namespace kestra
