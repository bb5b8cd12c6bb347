// Vector pages through cairo's PDF surface: paths for lines and arcs, filled
// arrowheads, and the texts shown in a monospaced font that cairo embeds as
// a subset, so the PDF's text can be selected, searched and extracted.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <numbers>

#include "export/utf8.h"
#include "export/vector_output.h"
#include "printer/pdf_surface.h"

namespace kestra {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void shapePath(cairo_t* cr, const VectorShape& s) {
  switch (s.kind) {
    case VectorShape::Kind::Path:
    case VectorShape::Kind::Solid: {
      const std::vector<UnitPoint> points = pathPoints(s);
      cairo_move_to(cr, points[0].x, points[0].y);
      for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
      if (s.kind == VectorShape::Kind::Solid) cairo_close_path(cr);
      break;
    }
    case VectorShape::Kind::Dot:
      cairo_rectangle(cr, s.points[0].x, s.points[0].y, 1, 1);
      break;
    case VectorShape::Kind::Arc: {
      // A flat ellipse would make the matrix singular and stop the document.
      if (s.r <= 0 || s.r * s.aspect <= 0) break;
      // Counter-clockwise as seen with y down: cairo's angles run the other way.
      cairo_save(cr);
      cairo_translate(cr, centre(s.cx), centre(s.cy));
      cairo_scale(cr, s.r, s.r * s.aspect);
      cairo_new_sub_path(cr);
      if (s.whole)
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      else
        cairo_arc_negative(cr, 0, 0, 1, -s.start, -s.end);
      cairo_restore(cr);
      break;
    }
  }
}

// A cell's name as a link's destination: "p2r1c2".
std::string placeName(int page, int row, int col) {
  return "p" + std::to_string(page) + "r" + std::to_string(row) + "c" + std::to_string(col);
}

bool onPages(const std::vector<VectorPage>& pages, int number) {
  for (const VectorPage& p : pages)
    if (p.number == number) return true;
  return false;
}

// The link attributes of cell (row, col) of the page shown, if it is a
// connector with a partner on these pages; names resolve when the document
// ends, so a link may point to a page still to come.
std::string linkFrom(const std::vector<VectorPage>& pages, const ChartWords& words, int page, int row, int col) {
  for (const ChartWords::Link& l : words.links)
    if (l.page == page && l.row == row && l.col == col && onPages(pages, l.toPage))
      return "dest='" + placeName(l.toPage, l.toRow, l.toCol) + "'";
  return {};
}

// The destination attributes of a cell that a link points to.
std::string destinationAt(const ChartWords& words, int page, int row, int col) {
  for (const ChartWords::Link& l : words.links)
    if (l.toPage == page && l.toRow == row && l.toCol == col) return "name='" + placeName(page, row, col) + "'";
  return {};
}

void drawTile(cairo_t* cr, const VectorTile& tile, int row, int col, const std::string& link,
              const std::string& destination) {
  if (!destination.empty()) cairo_tag_begin(cr, CAIRO_TAG_DEST, destination.c_str());
  if (!link.empty()) cairo_tag_begin(cr, CAIRO_TAG_LINK, link.c_str());
  cairo_save(cr);
  cairo_translate(cr, tileOffsetX(col), tileOffsetY(row));
  cairo_rectangle(cr, zoomLeft - kSeamOverlap, zoomTop - kSeamOverlap, kTileWidth + 2 * kSeamOverlap,
                  kTileHeight + 2 * kSeamOverlap);
  cairo_clip(cr);
  for (const VectorShape& s : tile.shapes) {
    const double ink = s.colour ? 0.0 : 1.0;
    cairo_set_source_rgb(cr, ink, ink, ink);
    shapePath(cr, s);
    if (s.kind == VectorShape::Kind::Dot) {
      cairo_fill(cr);
    } else if (s.kind == VectorShape::Kind::Solid) {
      // Round corners keep the tip on its pixel.
      cairo_fill_preserve(cr);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    } else {
      cairo_stroke(cr);
    }
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  // A cell's text is one paragraph of the document's structure.
  if (!tile.texts.empty()) cairo_tag_begin(cr, "P", "");
  for (const VectorText& t : tile.texts) {
    cairo_move_to(cr, 8.0 * (t.col - 1), 8.0 * (t.row - 1) + kBaseline);
    cairo_show_text(cr, cp437ToUtf8(t.text).c_str());
  }
  if (!tile.texts.empty()) cairo_tag_end(cr, "P");
  cairo_restore(cr);
  if (!link.empty()) cairo_tag_end(cr, CAIRO_TAG_LINK);
  if (!destination.empty()) cairo_tag_end(cr, CAIRO_TAG_DEST);
}

// The monospaced font sized so that one character takes one 8-unit cell.
void selectFont(cairo_t* cr) {
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 1.0);
  cairo_text_extents_t m;
  cairo_text_extents(cr, "M", &m);
  const double advance = m.x_advance > 0 ? m.x_advance : 0.6;
  cairo_matrix_t font;
  cairo_matrix_init_scale(&font, 8.0 / advance, kFontHeight);
  cairo_set_font_matrix(cr, &font);
}

}  // namespace

std::string vectorPdf(const std::vector<VectorPage>& pages, const ChartWords& words) {
  std::string bytes;
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, kPageUnitsX * kUnitPointsX,
                                                             kPageUnitsY * kUnitPointsY);
  setReproducibleDate(pdf);
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "kestra-render");
  if (!words.title.empty()) cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, words.title.c_str());
  cairo_t* cr = cairo_create(pdf);
  // The font matrix is in user units, so the scale below leaves it alone.
  selectFont(cr);
  for (size_t i = 0; i < pages.size(); ++i) {
    const VectorPage& page = pages[i];
    if (!words.pages.empty()) {
      const std::string name = "Page " + std::to_string(page.number);
      const std::string target = "page=" + std::to_string(i + 1);
      cairo_pdf_surface_add_outline(pdf, CAIRO_PDF_OUTLINE_ROOT, name.c_str(), target.c_str(), CAIRO_PDF_OUTLINE_FLAG_OPEN);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_save(cr);
    cairo_scale(cr, kUnitPointsX, kUnitPointsY);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // Square corners for right angles; sharper ones are cut off rather than
    // running past the pixels.
    cairo_set_miter_limit(cr, 2.0);
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col)
        drawTile(cr, page.tile(row, col), row, col, linkFrom(pages, words, page.number, row, col),
                 destinationAt(words, page.number, row, col));
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  const cairo_status_t status = finishPdf(cr, pdf);
  if (status != CAIRO_STATUS_SUCCESS) throw ExportFailure{std::string("PDF: ") + cairo_status_to_string(status)};
  return bytes;
}

void releaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace kestra
