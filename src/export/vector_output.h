// Vector pages as PDF (written here, text in an embedded monospaced font) and as
// SVG (one document per page, text as <text> elements). A page keeps the
// printed page's size and shape: 960 x 768 units of 1/120 x 1/72 inch.
#pragma once

#include <string>
#include <vector>

#include "export/vector_page.h"

namespace kestra {

// Raised when the document cannot be made (no font to embed).
struct ExportFailure {
  std::string message;
};

// Width and height of a unit in points: a printer dot.
constexpr double kUnitPointsX = 72.0 / 120.0;
constexpr double kUnitPointsY = 1.0;

// What the vector pages tell a person who cannot see them.
struct ChartWords {
  std::string title;  // the document's title
  struct Page {
    std::string outline;                     // the page in words
    std::array<std::string, kCells> labels;  // each cell's kind and text, indexed like the tiles
  };
  std::vector<Page> pages;  // one per vector page, in the same order
  // A connector and its partner, as chart pages, rows and columns.
  struct Link {
    int page, row, col;
    int toPage, toRow, toCol;
  };
  std::vector<Link> links;
};

// One PDF page per vector page; with words, the title in the metadata, a
// bookmark per page, each cell's text tagged as a paragraph, and a link from
// each connector to its partner's place.
std::string vectorPdf(const std::vector<VectorPage>& pages, const ChartWords& words = {});
// Frees the font caches that fontconfig keeps for the process, so
// that leak checkers see none. Call it once, after the last PDF.
void releaseFontCaches();

// One SVG document; with words, a title, a description holding the page's
// outline, and each cell's group labelled with its kind and text.
std::string vectorSvg(const VectorPage& page, const ChartWords& words = {}, size_t index = 0);

// Where a tile's zoom window coordinates land on the page (in units).
constexpr int tileOffsetX(int col) { return kTileWidth * (col - 1) - zoomLeft; }
constexpr int tileOffsetY(int row) { return kTileHeight * (row - 1) - zoomTop; }

// Each cell's drawing runs half a unit past the cell's edges, and its lines
// that end on an edge go on that far, so the lines of neighbouring cells
// overlap instead of just touching: antialiased viewers show no seam.
constexpr double kSeamOverlap = 0.5;

// Pixel (x, y) is the unit square from (x, y); lines run through the centres.
constexpr double centre(int v) { return v + 0.5; }

struct UnitPoint {
  double x;
  double y;
};

// The points of a path or an arrowhead in the tile's units: pixel centres,
// the ends of a line that meet the tile's edge drawn on across it.
std::vector<UnitPoint> pathPoints(const VectorShape& s);

// Text of a character cell: where its baseline sits below the cell's top,
// and the font size (em) in units high.
constexpr double kBaseline = 7.0;
constexpr double kFontHeight = 8.5;

// The file names of the SVG pages: the path itself for one page, else
// BASE-1.svg, BASE-2.svg, ... where BASE is the path without ".svg".
std::vector<std::string> svgPageNames(const std::string& path, int pages);

}  // namespace kestra
