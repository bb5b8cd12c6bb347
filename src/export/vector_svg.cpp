// A vector page as an SVG document written here: cairo's SVG surface would
// turn the texts into glyph outlines, and the texts must stay text.
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <numbers>

#include "export/utf8.h"
#include "export/vector_output.h"
#include "printer/page_output.h"

namespace kestra {
namespace {

// Many viewers ignore textLength and set the text in the monospaced font
// they find. The widest advance among the common ones is 0.602 em
// (DejaVu Sans Mono, Menlo, Hack; Courier and Liberation Mono 0.6): with a
// little to spare, the font size is that for which such a character still
// fits its 8-unit cell, so no text runs past its field in any of them.
constexpr double kWidestMonospacedAdvance = 0.62;
constexpr double kSvgFontSize = 8.0 * kUnitPointsX / kWidestMonospacedAdvance;

// Rounding comes before the zero test so that a tiny negative such as -0.0004, which rounds to -0,
// is written as 0. A number too long for the buffer appends nothing.
void appendNumber(std::string& out, double v) {
  char buffer[32];
  const double rounded = std::round(v * 1000.0) / 1000.0;
  // Three decimals as printf's %.3f writes them, without trailing zeros.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0.0 ? 0.0 : rounded,
                                       std::chars_format::fixed, 3);
  std::string_view s(buffer, ec == std::errc{} ? static_cast<size_t>(end - buffer) : 0);
  while (!s.empty() && s.back() == '0') s.remove_suffix(1);
  // Three decimals are always present, so the stripped zeros end at the point: 100 goes from
  // 100.000 to 100. and then 100, its own zeros untouched.
  if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  out += s;
}

void appendPoint(std::string& out, double x, double y) {
  appendNumber(out, x);
  out += ' ';
  appendNumber(out, y);
}

// An ellipse arc counter-clockwise as seen (SVG's sweep flag 0).
void appendArc(std::string& d, const VectorShape& s) {
  const double rx = s.r;
  const double ry = s.r * static_cast<double>(s.aspect);
  const double cx = centre(s.cx);
  const double cy = centre(s.cy);
  auto at = [&](double a, double& x, double& y) {
    x = cx + rx * std::cos(a);
    // SVG's y grows downwards, so the sine is subtracted: a quarter turn from angle 0 lies above
    // the centre.
    y = cy - ry * std::sin(a);
  };
  auto radii = [&] {
    appendNumber(d, rx);
    d += ' ';
    appendNumber(d, ry);
  };
  double x, y;
  // SVG drops an arc whose two ends coincide, so a full ellipse goes as two halves, from angle 0
  // to pi and back to 0.
  if (s.whole) {
    at(0, x, y);
    d += 'M';
    appendPoint(d, x, y);
    for (const double a : {std::numbers::pi, 0.0}) {
      double px, py;
      at(a, px, py);
      d += " A";
      radii();
      d += " 0 0 0 ";
      appendPoint(d, px, py);
    }
    d += 'Z';
    return;
  }
  double start = s.start;
  double end = s.end;
  if (end < start) end += 2.0 * kPi;  // as the arc walk does
  at(start, x, y);
  d += 'M';
  appendPoint(d, x, y);
  double ex, ey;
  at(end, ex, ey);
  d += " A";
  radii();
  // The middle flag picks the longer way round. Start 5.5 and end 1 give end 7.28 and a span of
  // 1.78, so it is 0; start 0 and end 4 span more than pi, so it is 1.
  d += end - start > std::numbers::pi ? " 0 1 0 " : " 0 0 0 ";
  appendPoint(d, ex, ey);
}

void appendEscaped(std::string& out, const std::string& utf8) {
  // Going byte by byte works for UTF-8, whose multi-byte characters hold no byte below 0x80.
  // Quotes are escaped too because labels go into an attribute.
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
}

// Shapes and texts go to separate strings because they end up in different groups: shapes stay in
// raster units and their group scales them, texts are written in points. A tile without shapes
// writes no group, so its label is left out too.
void appendTile(std::string& shapes, std::string& texts, const VectorTile& tile, int row, int col,
                const std::string& label) {
  if (!tile.shapes.empty()) {
    shapes += "<g transform=\"translate(";
    // The clip path is resolved in the group's moved coordinates, so one cell rectangle serves
    // every tile.
    appendPoint(shapes, tileOffsetX(col), tileOffsetY(row));
    shapes += ")\" clip-path=\"url(#cell)\"";
    if (!label.empty()) {
      shapes += " role=\"graphics-symbol\" aria-label=\"";
      appendEscaped(shapes, label);
      shapes += '"';
    }
    shapes += ">\n";
    // Drawing order is kept, as a later shape paints over an earlier one; a white stroke hides
    // black only if it comes after it.
    for (const VectorShape& s : tile.shapes) {
      std::string d;
      switch (s.kind) {
        case VectorShape::Kind::Path:
        case VectorShape::Kind::Solid:
          d += 'M';
          for (const UnitPoint q : pathPoints(s)) {
            if (d.size() > 1) d += 'L';
            appendPoint(d, q.x, q.y);
          }
          if (s.kind == VectorShape::Kind::Solid) d += 'Z';
          break;
        case VectorShape::Kind::Dot:
          d += 'M';
          // The square starts at the pixel's own coordinates: pixel (10, 20) fills 10 to 11 across
          // and 20 to 21 down.
          appendPoint(d, s.points[0].x, s.points[0].y);
          d += "h1v1h-1Z";
          break;
        case VectorShape::Kind::Arc:
          appendArc(d, s);
          break;
      }
      const char* ink = s.colour ? "#000" : "#fff";
      shapes += "<path d=\"" + d + "\"";
      // No fill and a black stroke are inherited from the page's shape group, so black lines and
      // arcs need no attributes of their own.
      if (s.kind == VectorShape::Kind::Solid)
        shapes += std::string(" fill=\"") + ink + "\" stroke=\"" + ink + "\" stroke-linejoin=\"round\"";
      else if (s.kind == VectorShape::Kind::Dot)
        shapes += std::string(" fill=\"") + ink + "\" stroke=\"none\"";
      else if (!s.colour)
        shapes += " stroke=\"#fff\"";
      shapes += "/>\n";
    }
    shapes += "</g>\n";
  }
  for (const VectorText& t : tile.texts) {
    const double x = (tileOffsetX(col) + 8.0 * (t.col - 1)) * kUnitPointsX;
    const double y = (tileOffsetY(row) + 8.0 * (t.row - 1) + kBaseline) * kUnitPointsY;
    texts += "<text x=\"";
    appendNumber(texts, x);
    texts += "\" y=\"";
    appendNumber(texts, y);
    // Each character keeps its cell whatever the viewer's font.
    texts += "\" textLength=\"";
    // The length counts cells, one per byte before conversion: A&B takes 24 units, however many
    // bytes its escaped UTF-8 has.
    appendNumber(texts, 8.0 * kUnitPointsX * static_cast<double>(t.text.size()));
    texts += "\" lengthAdjust=\"spacingAndGlyphs\">";
    appendEscaped(texts, cp437ToUtf8(t.text));
    texts += "</text>\n";
  }
}

}  // namespace

std::string vectorSvg(const VectorPage& page, const ChartWords& words, size_t index) {
  const double w = kPageUnitsX * kUnitPointsX;
  const double h = kPageUnitsY * kUnitPointsY;
  // The index is a position in words.pages, not a page number; past the end the page gets no
  // labels and a plain numbered title.
  const ChartWords::Page* said = index < words.pages.size() ? &words.pages[index] : nullptr;
  std::string shapes;
  std::string texts;
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      const std::string none;
      const std::string& label = said ? said->labels[static_cast<size_t>(kCols * (row - 1) + col - 1)] : none;
      appendTile(shapes, texts, page.tile(row, col), row, col, label);
    }

  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  appendNumber(out, w);
  out += "pt\" height=\"";
  appendNumber(out, h);
  out += "pt\" viewBox=\"0 0 ";
  appendPoint(out, w, h);
  if (said) {
    out += "\" role=\"img\" aria-labelledby=\"title desc\">\n<title id=\"title\">";
    appendEscaped(out, words.title);
    out += "</title>\n<desc id=\"desc\">";
    appendEscaped(out, said->outline);
    out += "</desc>\n";
  } else {
    out += "\">\n<title>Page " + std::to_string(page.number) + "</title>\n";
  }
  out += "<defs><clipPath id=\"cell\"><rect x=\"";
  // The rectangle starts one overlap early and is two overlaps larger, so it reaches one overlap
  // past the tile on each side.
  appendNumber(out, zoomLeft - kSeamOverlap);
  out += "\" y=\"";
  appendNumber(out, zoomTop - kSeamOverlap);
  out += "\" width=\"";
  appendNumber(out, kTileWidth + 2 * kSeamOverlap);
  out += "\" height=\"";
  appendNumber(out, kTileHeight + 2 * kSeamOverlap);
  out += "\"/></clipPath></defs>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  out += "<g transform=\"scale(";
  appendPoint(out, kUnitPointsX, kUnitPointsY);
  out += ")\" fill=\"none\" stroke=\"#000\" stroke-width=\"1\" stroke-linecap=\"square\" stroke-miterlimit=\"2\">\n";
  out += shapes;
  out += "</g>\n<g font-family=\"'DejaVu Sans Mono', monospace\" font-size=\"";
  appendNumber(out, kSvgFontSize);
  out += "\" xml:space=\"preserve\" fill=\"#000\">\n";
  out += texts;
  out += "</g>\n</svg>\n";
  return out;
}

std::vector<std::string> svgPageNames(const std::string& path, int pages) { return numberedPageNames(path, pages, ".svg"); }

}  // namespace kestra
