// Vector pages as PDF written here: each page's drawing in short numbers
// (lines and arcs stroked, arrowheads filled, the texts shown in the
// embedded monospaced font so that they can be selected, searched and
// extracted), a bookmark per page, links between connector partners and
// each cell's text tagged as a paragraph.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

#include "export/pdf_font.h"
#include "export/pdf_writer.h"
#include "export/vector_output.h"

namespace kestra {
namespace {

std::string ref(int id) { return std::to_string(id) + " 0 R"; }

// An array of the given items: "[a b c]".
std::string array(std::string_view items) {
  std::string a = "[";
  a += items;
  a += ']';
  return a;
}

// A page's drawing operators, numbers written with at most two decimals.
class Content {
 public:
  std::string text;

  // Works on whole hundredths, and writes the sign first because -0.5 has a whole part of 0 that
  // would lose it. 0.6 gives "0.6", 7.05 gives "7.05" and 3 gives "3", with a blank after the
  // number.
  Content& num(double v) {
    long long hundredths = std::llround(v * 100.0);
    if (hundredths < 0) {
      text += '-';
      hundredths = -hundredths;
    }
    integer(hundredths / 100);
    if (const int frac = static_cast<int>(hundredths % 100)) {
      text += '.';
      text += static_cast<char>('0' + frac / 10);
      if (frac % 10) text += static_cast<char>('0' + frac % 10);
    }
    text += ' ';
    return *this;
  }
  // Writes no blank after the number, unlike num, so callers add their own.
  Content& integer(long long v) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    text.append(buffer, end);
    return *this;
  }
  Content& op(std::string_view o) {
    text += o;
    text += '\n';
    return *this;
  }
  Content& point(UnitPoint p) { return num(p.x).num(p.y); }
};

// An ellipse arc, counter-clockwise as seen, as cubic curves of at most a
// quarter turn each.
void arcPath(Content& c, const VectorShape& s) {
  const double rx = s.r;
  const double ry = s.r * static_cast<double>(s.aspect);
  const double cx = centre(s.cx);
  const double cy = centre(s.cy);
  double start = s.whole ? 0.0 : s.start;
  double end = s.whole ? 2.0 * std::numbers::pi : s.end;
  // An arc from 3/2 pi to 0 thus ends at 2 pi and crosses the zero angle instead of running
  // backwards.
  if (end < start) end += 2.0 * std::numbers::pi;  // as the arc walk does
  // The small amount taken off keeps rounding errors from splitting an exact quarter turn in two;
  // a whole ellipse gives 4 parts.
  const int parts = std::max(1, static_cast<int>(std::ceil((end - start) / (std::numbers::pi / 2) - 1e-9)));
  const double step = (end - start) / parts;
  // Length of the control handles for a unit circle, the usual cubic fit of an arc: about 0.552
  // for a quarter turn.
  const double k = 4.0 / 3.0 * std::tan(step / 4.0);
  // The point at angle a, moved by (du, dv) on the unit circle before the radii stretch it. The
  // sine is subtracted because y runs down the page here.
  auto at = [&](double a, double du, double dv) { return UnitPoint{cx + rx * (std::cos(a) + du), cy - ry * (std::sin(a) + dv)}; };
  c.point(at(start, 0, 0)).op("m");
  for (int i = 0; i < parts; ++i) {
    const double a0 = start + step * i, a1 = a0 + step;
    // The two control points lie on the tangents at the ends of the part, forward from a0 and back
    // from a1, so neighbouring parts join smoothly.
    c.point(at(a0, -k * std::sin(a0), k * std::cos(a0)));
    c.point(at(a1, k * std::sin(a1), -k * std::cos(a1)));
    c.point(at(a1, 0, 0)).op("c");
  }
}

// Builds the path alone; the caller adds the operator that paints it. Paths, solids and dots need
// at least one point, since the first is read without a test.
void shapePath(Content& c, const VectorShape& s) {
  switch (s.kind) {
    case VectorShape::Kind::Path:
    case VectorShape::Kind::Solid: {
      const std::vector<UnitPoint> points = pathPoints(s);
      c.point(points[0]).op("m");
      for (size_t i = 1; i < points.size(); ++i) c.point(points[i]).op("l");
      if (s.kind == VectorShape::Kind::Solid) c.op("h");
      break;
    }
    case VectorShape::Kind::Dot:
      // The square starts at the pixel's corner, so the coordinates go out as they are, not moved
      // to the centre.
      c.integer(s.points[0].x).text += ' ';
      c.integer(s.points[0].y).op(" 1 1 re");
      break;
    case VectorShape::Kind::Arc:
      arcPath(c, s);
      break;
  }
}

// A cell's name as a link's destination: "p2r1c2".
std::string placeName(int page, int row, int col) {
  std::string name = "p";
  name += std::to_string(page) + "r" + std::to_string(row) + "c" + std::to_string(col);
  return name;
}

// Where a cell of a page lies in PDF space (points, y up): left, bottom,
// right, top.
std::array<double, 4> cellBox(int row, int col) {
  // Row 1, column 1 gives left 0, bottom 704, right 144 and top 768; rows count down the page
  // while y goes up.
  const double left = kTileWidth * (col - 1) * kUnitPointsX;
  const double top = (kPageUnitsY - kTileHeight * (row - 1)) * kUnitPointsY;
  return {left, top - kTileHeight * kUnitPointsY, left + kTileWidth * kUnitPointsX, top};
}

std::string box(const std::array<double, 4>& b) {
  Content c;
  for (const double v : b) c.num(v);
  c.text.pop_back();
  return array(c.text);
}

// State shared while the file is put together. pdf must stay the first member, because the ids
// after it are reserved from it as they are initialised. A font of 0 means none, as object ids
// start at 1.
struct Document {
  PdfWriter pdf;
  int catalog = pdf.reserve(), pageTree = pdf.reserve(), info = pdf.reserve(), structRoot = pdf.reserve(),
      structDocument = pdf.reserve();
  int font = 0;
  std::vector<int> pageIds;
  std::vector<int> paragraphs;  // structure elements, in the document's order
  std::string parentTree;       // each page's paragraphs by marked content number
};

// One page's content: the white sheet, then each cell clipped to its own
// place and a little over, its shapes and then its texts.
std::string pageContent(const VectorPage& page, const PdfFont* font, Document& doc, size_t index) {
  // All page ids must be reserved by now. Pages must also be drawn in order, since their
  // paragraphs are appended to the document's list and parent tree.
  const int pageId = doc.pageIds[index];
  Content c;
  c.text.reserve(64 * 1024);
  c.op("1 g 0 0 576 768 re f 0 g 0 G");
  // From here on the page is in units with y down: (x, y) lands at (0.6 x, 768 - y) in points.
  c.num(kUnitPointsX).op("0 0 -1 0 768 cm");
  // Square ends and corners for right angles; sharper ones are cut off
  // rather than running past the pixels.
  c.op("1 w 2 J 0 j 2 M");
  std::string marked = "[";
  int mcid = 0;
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      const VectorTile& tile = page.tile(row, col);
      if (tile.shapes.empty() && tile.texts.empty()) continue;
      // The q here and the Q at the end confine the cell's shift, clip and colours. The next cell
      // starts again in black, which is why ink starts at 1 for each.
      c.op("q").text += "1 0 0 1 ";
      c.integer(tileOffsetX(col)).text += ' ';
      c.integer(tileOffsetY(row)).op(" cm");
      // The clip is 241 by 65 units, half a unit over on each side, to leave room for the overlap
      // of neighbouring cells.
      c.num(zoomLeft - kSeamOverlap).num(zoomTop - kSeamOverlap);
      c.num(kTileWidth + 2 * kSeamOverlap).num(kTileHeight + 2 * kSeamOverlap).op("re W n");
      int ink = 1;
      for (const VectorShape& s : tile.shapes) {
        if (s.colour != ink) {
          ink = s.colour;
          c.op(ink ? "0 g 0 G" : "1 g 1 G");
        }
        shapePath(c, s);
        // The operator must follow the path directly. Solids are both filled and stroked, and the
        // join is set back to mitred for the lines after them.
        if (s.kind == VectorShape::Kind::Dot)
          c.op("f");
        else if (s.kind == VectorShape::Kind::Solid)
          c.op("1 j B 0 j");  // round corners keep the tip on its pixel
        else
          c.op("S");
      }
      if (!tile.texts.empty() && font) {
        // Text is painted with the fill colour, so a last shape in white would leave it invisible.
        if (!ink) c.op("0 g");
        // A cell's text is one paragraph of the document's structure.
        const int element = doc.pdf.reserve();
        doc.paragraphs.push_back(element);
        doc.pdf.object(element, "<< /Type /StructElem /S /P /P " + ref(doc.structDocument) + " /Pg " + ref(pageId) +
                                    " /K " + std::to_string(mcid) + " >>");
        // The paragraph's place in this array must equal its MCID, as a reader finds the element
        // by that number; both grow by one per cell with text.
        marked += ref(element) + ' ';
        c.text += "/P <</MCID ";
        // The font size is 1 because the matrix of each text carries the real size.
        c.integer(mcid++).op(">> BDC BT /F1 1 Tf");
        for (const VectorText& t : tile.texts) {
          // The width is scaled so that a character advances 8 units, one text column: an advance
          // of 0.6 em gives 13.33. The negative height undoes the page's flip, or the letters
          // would stand on their heads. Text row 1 has its baseline at 7, row 2 at 15.
          c.num(8.0 / font->advanceEm()).text += "0 0 ";
          c.num(-kFontHeight).integer(8 * (t.col - 1)).text += ' ';
          c.num(8.0 * (t.row - 1) + kBaseline).text += "Tm <";
          static const char* hex = "0123456789abcdef";
          for (const char ch : t.text) {
            // Identity-H reads two bytes as one glyph number, hence four hex digits for each
            // character.
            const uint16_t g = font->glyph[static_cast<uint8_t>(ch)];
            for (int shift = 12; shift >= 0; shift -= 4) c.text += hex[(g >> shift) & 15];
          }
          c.op("> Tj");
        }
        c.op("ET EMC");
      }
      c.op("Q");
    }
  // Takes off the last blank, but not the opening bracket of a page without text.
  if (marked.size() > 1) marked.pop_back();
  // The key must equal the page's /StructParents, which is the same index; a page without text
  // still gets an empty array.
  doc.parentTree += std::to_string(index) + ' ' + marked + "] ";
  return std::move(c.text);
}

// Writes the chain a viewer follows, from the Type 0 font to the CID font, its descriptor and the
// font program. It sets doc.font, so it must run before the pages name the font in their
// resources.
void writeFont(Document& doc, const PdfFont& font) {
  const int cid = doc.pdf.reserve(), descriptor = doc.pdf.reserve(), program = doc.pdf.reserve(),
            unicode = doc.pdf.reserve();
  doc.font = doc.pdf.reserve();
  // /Length1 is the size of the program before deflating; the stream adds the packed /Length
  // itself.
  doc.pdf.stream(program, "/Length1 " + std::to_string(font.program.size()), font.program);
  doc.pdf.stream(unicode, "", toUnicodeMap(font));
  const auto& b = font.box;
  doc.pdf.object(descriptor, "<< /Type /FontDescriptor /FontName /" + font.name + " /Flags 5 /FontBBox [" +
                                 std::to_string(b[0]) + ' ' + std::to_string(b[1]) + ' ' + std::to_string(b[2]) +
                                 ' ' + std::to_string(b[3]) + "] /ItalicAngle 0 /Ascent " +
                                 std::to_string(font.ascent) + " /Descent " + std::to_string(font.descent) +
                                 " /CapHeight " + std::to_string(font.capHeight) + " /StemV 80 /FontFile2 " +
                                 ref(program) + " >>");
  // One default width, /DW, does for all glyphs because the font is monospaced. The identity map
  // means the numbers in the page text are the subset's own glyph numbers.
  doc.pdf.object(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + font.name +
                          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                          ref(descriptor) + " /DW " + std::to_string(font.advance) + " /CIDToGIDMap /Identity >>");
  doc.pdf.object(doc.font, "<< /Type /Font /Subtype /Type0 /BaseFont /" + font.name +
                               " /Encoding /Identity-H /DescendantFonts [" + ref(cid) + "] /ToUnicode " +
                               ref(unicode) + " >>");
}

bool onPages(const std::vector<VectorPage>& pages, int number) {
  for (const VectorPage& p : pages)
    if (p.number == number) return true;
  return false;
}

}  // namespace

// Scans the text for used characters, then writes the font, the links, the pages, the structure,
// the bookmarks and last the catalogue. The order matters: page text needs the subset's glyph
// numbers, and the structure needs the paragraphs gathered while drawing.
std::string vectorPdf(const std::vector<VectorPage>& drawn, const ChartWords& words) {
  // A PDF has a page at least: nothing drawn is one blank sheet.
  static const std::vector<VectorPage> blank(1);
  const std::vector<VectorPage>& pages = drawn.empty() ? blank : drawn;
  Document doc;
  std::bitset<256> used;
  for (const VectorPage& page : pages)
    for (const VectorTile& tile : page.tiles)
      for (const VectorText& t : tile.texts)
        for (const char ch : t.text) used[static_cast<uint8_t>(ch)] = true;
  PdfFont font;
  // Without text no font is looked for, so a drawing of shapes alone works on a machine that has
  // none.
  if (used.any()) {
    font = subsetPdfFont(used);
    writeFont(doc, font);
  }
  // Reserved ahead of the drawing so that links and paragraphs can name pages not yet written.
  for (size_t i = 0; i < pages.size(); ++i) doc.pageIds.push_back(doc.pdf.reserve());
  std::map<int, size_t> pageIndex;  // chart page number -> PDF page
  // If two pages have the same number, emplace keeps the first, and links go there.
  for (size_t i = 0; i < pages.size(); ++i) pageIndex.emplace(pages[i].number, i);

  // Connector links, from each connector to its partner's cell.
  std::vector<std::string> annotations(pages.size());
  std::map<std::string, std::string> destinations;
  for (const ChartWords::Link& l : words.links) {
    const auto from = pageIndex.find(l.page);
    const auto to = pageIndex.find(l.toPage);
    // A link is dropped when either end lies on a page that is not in this document.
    if (from == pageIndex.end() || to == pageIndex.end() || !onPages(pages, l.toPage)) continue;
    const std::string name = placeName(l.toPage, l.toRow, l.toCol);
    const int link = doc.pdf.reserve();
    doc.pdf.object(link, "<< /Type /Annot /Subtype /Link /Rect " + box(cellBox(l.row, l.col)) +
                             " /Border [0 0 0] /Dest " + pdfText(name) + " >>");
    annotations[from->second] += ref(link) + ' ';
    const auto b = cellBox(l.toRow, l.toCol);
    Content at;
    // The top left corner of the partner's cell; the 0 for zoom below leaves the viewer's zoom as
    // it is.
    at.num(b[0]).num(b[3]);
    // Links to the same cell share one name and write the same value again.
    destinations[name] = array(ref(doc.pageIds[to->second]) + " /XYZ " + at.text + "0");
  }

  std::string kids;
  for (size_t i = 0; i < pages.size(); ++i) {
    const int id = doc.pageIds[i];
    const int content = doc.pdf.reserve();
    doc.pdf.stream(content, "", pageContent(pages[i], font.program.empty() ? nullptr : &font, doc, i));
    std::string page = "<< /Type /Page /Parent " + ref(doc.pageTree) + " /MediaBox [0 0 576 768] /Contents " +
                       ref(content) + " /StructParents " + std::to_string(i) + " /Resources << ";
    if (doc.font) page += "/Font << /F1 " + ref(doc.font) + " >> ";
    page += ">>";
    if (!annotations[i].empty()) {
      annotations[i].pop_back();
      page += " /Annots [" + annotations[i] + "]";
    }
    doc.pdf.object(id, page + " >>");
    kids += ref(id) + ' ';
  }
  if (!kids.empty()) kids.pop_back();
  doc.pdf.object(doc.pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");

  std::string elements;
  for (const int p : doc.paragraphs) elements += ref(p) + ' ';
  if (!elements.empty()) elements.pop_back();
  // Written after the page loop, since pageContent fills the parent tree and the paragraph list.
  const int parents = doc.pdf.reserve();
  doc.pdf.object(parents, "<< /Nums [" + doc.parentTree + "] >>");
  doc.pdf.object(doc.structDocument, "<< /Type /StructElem /S /Document /P " + ref(doc.structRoot) + " /K [" +
                                         elements + "] >>");
  doc.pdf.object(doc.structRoot, "<< /Type /StructTreeRoot /K " + ref(doc.structDocument) + " /ParentTree " +
                                     ref(parents) + " /ParentTreeNextKey " + std::to_string(pages.size()) + " >>");

  std::string catalog = "<< /Type /Catalog /Pages " + ref(doc.pageTree) + " /StructTreeRoot " +
                        ref(doc.structRoot) + " /MarkInfo << /Marked true >>";
  // A bookmark per page.
  if (!words.pages.empty() && !pages.empty()) {
    const int outlines = doc.pdf.reserve();
    std::vector<int> items;
    // All ids are reserved before the first item is written, because an item names the one after
    // it.
    for (size_t i = 0; i < pages.size(); ++i) items.push_back(doc.pdf.reserve());
    for (size_t i = 0; i < pages.size(); ++i) {
      std::string item = "<< /Title " + pdfText("Page " + std::to_string(pages[i].number)) + " /Parent " +
                         ref(outlines) + " /Dest [" + ref(doc.pageIds[i]) + " /XYZ 0 768 0]";
      if (i > 0) item += " /Prev " + ref(items[i - 1]);
      if (i + 1 < pages.size()) item += " /Next " + ref(items[i + 1]);
      doc.pdf.object(items[i], item + " >>");
    }
    doc.pdf.object(outlines, "<< /Type /Outlines /First " + ref(items.front()) + " /Last " + ref(items.back()) +
                                 " /Count " + std::to_string(items.size()) + " >>");
    catalog += " /Outlines " + ref(outlines) + " /PageMode /UseOutlines";
  }
  if (!destinations.empty()) {
    std::string names;
    // A PDF name tree must be sorted by key, which the map's order provides: p10r1c1 comes before
    // p2r1c1. The names are plain ASCII, so pdfText leaves them as they are in brackets.
    for (const auto& [name, at] : destinations) names += pdfText(name) + ' ' + at + ' ';
    names.pop_back();
    catalog += " /Names << /Dests << /Names [" + names + "] >> >>";
  }
  // Comes after the optional parts, which add their entries to the catalogue text.
  doc.pdf.object(doc.catalog, catalog + " >>");

  const std::string date = pdfDate();
  std::string info = "<< /Creator (kestra-render) /Producer (kestra-render) /CreationDate (" + date + ") /ModDate (" +
                     date + ")";
  if (!words.title.empty()) info += " /Title " + pdfText(words.title);
  doc.pdf.object(doc.info, info + " >>");
  // Throws if an id reserved above was not written, so a new reserve needs its object.
  return doc.pdf.finish(doc.catalog, doc.info);
}

void releaseFontCaches() { FcFini(); }

}  // namespace kestra
