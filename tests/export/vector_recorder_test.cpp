// The recording sink: a print kept as vector pages draws what the printed
// page shows, cell by cell.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "export/vector_recorder.h"
#include "frontends/headless/unattended.h"
#include "platform/raster_walk.h"
#include "print/print_command.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

// One page holding every symbol once (codes 1..30 down the columns), each
// with text in its fields.
struct OnePage : UnattendedEditor<> {
  VectorRecorder recorder;
  OnePage() {
    for (int code = 1; code <= kSymbolCount; ++code) {
      // Codes run down a column of 12 before moving on: code 12 is row 12, column 1, and code 13
      // is row 1, column 2.
      const int row = (code - 1) % kRows + 1;
      const int col = (code - 1) / kRows + 1;
      e.page.cellSymbol[row][col] = static_cast<SymbolCode>(code);
      // The line number at the end makes the texts of a cell differ from each other.
      for (int j = 1; j <= kLinesPerCell; ++j) e.page.cellText[cellNumber(row, col)][j] = TextLine::of("XAbcdefghij klmnopqrst uvwxyz" + std::to_string(j));
    }
  }
  // The recorder listens only while the pages print. Taking the sink away afterwards keeps later
  // drawing on this screen out of the recorded tiles.
  std::vector<VectorPage> print() {
    screen.sink = &recorder;
    printPages(e, 1, 1);
    screen.sink = nullptr;
    return recorder.pages(1);
  }
};

// Two editors make the same drawing calls, one of them with a sink attached, and their screens
// must stay equal bit for bit. The print must not depend on whether it is being recorded.
TEST(VectorRecorder, ASinkChangesNoPixel) {
  UnattendedEditor<> plain;
  UnattendedEditor<> heard;
  VectorRecorder recorder;
  heard.screen.sink = &recorder;
  for (int code = 1; code <= kSymbolCount; ++code) {
    for (auto* u : {&plain, &heard}) {
      u->e.st.currentSymbol = static_cast<SymbolCode>(code);
      u->e.st.currentCell = 1;
      u->e.page.cellText[1][1] = TextLine::of("X hello");
      drawZoomView(u->e);
      drawCellOutline(u->screen, static_cast<SymbolCode>(code), 271, 4);
    }
    ASSERT_EQ(plain.screen.bits, heard.screen.bits) << "code " << code;
  }
}

TEST(VectorRecorder, EveryBandCaptureIsOneTileInReadingOrder) {
  OnePage p;
  const auto pages = p.print();
  ASSERT_EQ(p.recorder.tiles().size(), static_cast<size_t>(kCells));
  ASSERT_EQ(pages.size(), 1u);
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      // This undoes the placing in OnePage: row 3 of column 2 is code 15. Cells after the last
      // symbol come out above the range and are held at the empty symbol.
      const int code = std::min(12 * (col - 1) + row, static_cast<int>(kEmptySymbol));
      // Tiles run across the rows, four to a row, while the codes run down the columns. Row 2,
      // column 1 is tile 4 but code 2, so a recorder that mixed up the two orders would fail here.
      const VectorTile& t = pages[0].tiles[static_cast<size_t>(4 * (row - 1) + col - 1)];
      SCOPED_TRACE(std::string(symbolName(static_cast<SymbolCode>(code))));
      const bool drawn = code != FreeText && code != Empty;
      EXPECT_EQ(!t.shapes.empty(), drawn);
      // Texts are the shown parts of the fields, nothing else.
      EXPECT_EQ(t.texts.empty(), !takesText(p.e.fields, static_cast<SymbolCode>(code)));
      // Blanks separate texts or are trimmed away: a kept text has no blank at either end and no
      // two in a row.
      for (const VectorText& text : t.texts) {
        EXPECT_GE(text.row, 2);
        EXPECT_LE(text.row, 9);
        EXPECT_EQ(text.text.find("  "), std::string::npos) << text.text;
        EXPECT_NE(text.text.front(), ' ');
        EXPECT_NE(text.text.back(), ' ');
      }
    }
}

TEST(VectorRecorder, ArrowheadsAreFilledTrianglesAtTheirTips) {
  OnePage p;
  const auto pages = p.print();
  // Process (row 1, column 1): the entry arrowhead points down at (128, 27).
  const VectorTile& process = pages[0].tiles[0];
  int solids = 0;
  for (const VectorShape& s : process.shapes) {
    if (s.kind != VectorShape::Kind::Solid) continue;
    ++solids;
    // Point 0 is the tip and points 1 and 2 are the ends of the barbs.
    ASSERT_EQ(s.points.size(), 3u);
    EXPECT_EQ(s.points[0].x, 128);
    EXPECT_EQ(s.points[0].y, 27);
    EXPECT_EQ(s.points[1].y, 22);  // the barbs end 5 rows above the tip
    EXPECT_EQ(s.points[2].y, 22);
    // The sum is twice the tip's x of 128, so the barbs lie evenly on both sides whatever their
    // width; 120 and 136 would do.
    EXPECT_EQ(s.points[1].x + s.points[2].x, 256);
  }
  // The count matters because the loop checks nothing when no arrowhead was kept.
  EXPECT_EQ(solids, 1);
}

// Every pixel the printed cell shows outside its text cells lies on a kept
// shape, and every kept line's pixels are on the printed cell: the vector
// page draws the same chart.
TEST(VectorRecorder, KeptShapesCoverThePrintedPixels) {
  OnePage p;
  const auto pages = p.print();
  for (int code = 1; code <= kSymbolCount; ++code) {
    SCOPED_TRACE(std::string(symbolName(static_cast<SymbolCode>(code))));
    const int row = (code - 1) % kRows + 1;
    const int col = (code - 1) / kRows + 1;
    // A new editor for each symbol gives a printed cell with no text, to hold against the recorded
    // shapes of the same symbol.
    UnattendedEditor<> u;
    u.e.st.currentSymbol = static_cast<SymbolCode>(code);
    u.e.st.currentCell = 1;
    drawZoomView(u.e);  // the outline alone: cell 1 holds no text
    // The shapes are turned back into pixels with the same line and arc walkers from the platform
    // code, so the pixels can be compared exactly, with no tolerance.
    std::set<std::pair<int, int>> onShapes;
    std::vector<ArcPoint> arc;
    const VectorTile& t = pages[0].tiles[static_cast<size_t>(4 * (row - 1) + col - 1)];
    for (const VectorShape& s : t.shapes) {
      switch (s.kind) {
        case VectorShape::Kind::Path:
          for (size_t i = 1; i < s.points.size(); ++i)
            walkLine(s.points[i - 1].x, s.points[i - 1].y, s.points[i].x, s.points[i].y,
                     [&](int x, int y) { onShapes.insert({x, y}); });
          break;
        case VectorShape::Kind::Arc:
          walkArc(s.cx, s.cy, s.r, s.start, s.end, s.aspect, s.whole, arc);
          for (const ArcPoint q : arc) onShapes.insert({q.x, q.y});
          break;
        default:  // arrowheads: every pixel inside the triangle's box
          // The limits start inside out so that the first point sets all four. The box also takes
          // in pixels beside the triangle; that does no harm, as the set is only asked whether a
          // printed pixel lies on it.
          int xLo = 999, xHi = -1, yLo = 999, yHi = -1;
          for (const VectorPoint q : s.points) {
            xLo = std::min(xLo, q.x), xHi = std::max(xHi, q.x);
            yLo = std::min(yLo, q.y), yHi = std::max(yHi, q.y);
          }
          for (int x = xLo; x <= xHi; ++x)
            for (int y = yLo; y <= yHi; ++y) onShapes.insert({x, y});
      }
    }
    for (int y = zoomTop; y <= zoomBottom; ++y)
      for (int x = zoomLeft; x <= zoomRight; ++x) {
        const bool printed = u.screen.pixel(x, y);
        const bool kept = onShapes.count({x, y}) > 0;
        if (printed) {
          EXPECT_TRUE(kept) << "printed pixel (" << x << ", " << y << ") is on no shape";
        }
      }
    // The other direction is checked for paths alone; arcs and arrowheads are left out. Pixels
    // beyond the zoom window are skipped because the printed cell ends there.
    for (const VectorShape& s : t.shapes) {
      if (s.kind != VectorShape::Kind::Path) continue;
      for (size_t i = 1; i < s.points.size(); ++i)
        walkLine(s.points[i - 1].x, s.points[i - 1].y, s.points[i].x, s.points[i].y, [&](int x, int y) {
          if (x >= zoomLeft && x <= zoomRight && y >= zoomTop && y <= zoomBottom) {
            EXPECT_TRUE(u.screen.pixel(x, y)) << "line pixel (" << x << ", " << y << ") is not printed";
          }
        });
    }
  }
}

TEST(VectorRecorder, PagesOfAPrintAreNumberedFromTheFirst) {
  VectorRecorder r;
  // Nothing is drawn before these captures, yet each counts as a tile. Blank cells must keep their
  // place or later cells would move up on the page.
  for (int i = 0; i < 2 * kCells; ++i) r.capture(zoomLeft, zoomTop, zoomRight, zoomBottom);
  const auto pages = r.pages(4);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].number, 4);
  EXPECT_EQ(pages[1].number, 5);
}

TEST(VectorRecorder, ACaptureThatClearsTheWindowIsNoTile) {
  VectorRecorder r;
  r.line(10, 20, 100, 20, 1);
  r.capture(zoomLeft, zoomTop, zoomRight, zoomBottom);
  // Placing the captured window over itself with Xor turns every dot off, so this capture was a
  // way to clear the window and its tile is withdrawn. The third and fourth arguments are a width
  // and a height, hence the + 1.
  r.place(zoomLeft, zoomTop, zoomRight - zoomLeft + 1, zoomBottom - zoomTop + 1, PlaceMode::Xor);
  EXPECT_TRUE(r.tiles().empty());
  r.character(5, 6, 'A');
  r.line(300, 100, 400, 100, 1);  // outside the window: not kept
  r.capture(zoomLeft, zoomTop, zoomRight, zoomBottom);
  ASSERT_EQ(r.tiles().size(), 1u);
  // Empty shapes show two things: the line drawn before the clearing is forgotten, and the one
  // outside the window was never kept.
  EXPECT_TRUE(r.tiles()[0].shapes.empty());
  ASSERT_EQ(r.tiles()[0].texts.size(), 1u);
  EXPECT_EQ(r.tiles()[0].texts[0].text, "A");
}

}  // namespace
}  // namespace kestra
