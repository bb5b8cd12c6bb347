// kestra-contact-sheet OUT.png: every symbol in its small form (a 90 x 16
// cell) and its enlarged form (the 240 x 64 zoom window), drawn by the
// program's own routines and shown with the monitor's tall pixels.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "model/editor.h"
#include "platform/phosphor.h"
#include "platform/raster.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"

namespace {

using namespace kestra;

// Each screen pixel becomes kScaleX x kScaleY sheet pixels (1 : 2.4).
constexpr double kScaleX = 2.0;
constexpr double kScaleY = 4.8;
constexpr int kColumns = 5;
constexpr double kPad = 14;
constexpr double kLabelHeight = 24;
constexpr double kTitleHeight = 44;

// The zoom window drawn with its frame rows 7, 8 and 73, 74.
constexpr int kZoomFirstRow = zoomTop - 2;
constexpr int kZoomLastRow = zoomBottom + 2;
// Where the small form is drawn: the grid's first cell.
constexpr int kCellX = cellCornerX(1);
constexpr int kCellY = cellCornerY(1);

double sheetY(int rows) { return std::floor(rows * kScaleY); }

struct Colours {
  double r, g, b;
};
Colours colourOf(Rgb c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0}; }
constexpr Colours kBackground{0.10, 0.12, 0.14};
// The window's own colours: the default phosphor on the black screen.
const Colours kScreen = colourOf(kScreenBlack);
const Colours kInk = colourOf(phosphorColour(kDefaultPhosphor));
constexpr Colours kFrame{0.30, 0.34, 0.38};
constexpr Colours kField{0.17, 0.17, 0.20};
constexpr Colours kLabel{0.85, 0.88, 0.90};

void setColour(cairo_t* cr, Colours c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Screen rows y0..y1 and columns x0..x1 at (ox, oy) on the sheet.
void paintPixels(cairo_t* cr, const Screen& s, int x0, int y0, int x1, int y1, double ox, double oy) {
  setColour(cr, kInk);
  for (int y = y0; y <= y1; ++y) {
    const double top = oy + sheetY(y - y0);
    const double height = sheetY(y - y0 + 1) - sheetY(y - y0);
    for (int x = x0; x <= x1; ++x)
      if (s.pixel(x, y)) cairo_rectangle(cr, ox + (x - x0) * kScaleX, top, kScaleX, height);
  }
  cairo_fill(cr);
}

void paintSmallForm(cairo_t* cr, SymbolCode code, double ox, double oy) {
  Screen s;
  drawCellOutline(s, code, kCellX, kCellY);
  const double w = 90 * kScaleX, h = sheetY(16);
  setColour(cr, kFrame);
  cairo_rectangle(cr, ox - 1, oy - 1, w + 2, h + 2);
  cairo_fill(cr);
  setColour(cr, kScreen);
  cairo_rectangle(cr, ox, oy, w, h);
  cairo_fill(cr);
  paintPixels(cr, s, kCellX, kCellY, kCellX + 89, kCellY + 15, ox, oy);
}

void paintZoomForm(cairo_t* cr, const TextFieldTable& fields, SymbolCode code, double ox, double oy) {
  Screen s;
  setPixel(s, zoomCenterX, zoomTop - 1, 1);
  drawZoomOutline(s, code);
  const double w = (zoomRight - zoomLeft + 1) * kScaleX;
  // Frame rows above and below, the window between.
  setColour(cr, kFrame);
  cairo_rectangle(cr, ox - kScaleX, oy, w + 2 * kScaleX, sheetY(kZoomLastRow - kZoomFirstRow + 1));
  cairo_fill(cr);
  setColour(cr, kScreen);
  cairo_rectangle(cr, ox, oy + sheetY(2), w, sheetY(66) - sheetY(2));
  cairo_fill(cr);
  // The text fields, faintly, in their character cells.
  if (takesText(fields, code)) {
    setColour(cr, kField);
    for (int j = 1; j <= fieldCount(fields, code); ++j) {
      const int x = 8 * (fields.fieldCol[code][j] - 1);
      const int y = 8 * (fields.fieldRow[code][j] - 1);
      cairo_rectangle(cr, ox + (x - zoomLeft) * kScaleX, oy + sheetY(y - kZoomFirstRow),
                      8 * fields.fieldLen[code][j] * kScaleX,
                      sheetY(y - kZoomFirstRow + 8) - sheetY(y - kZoomFirstRow));
    }
    cairo_fill(cr);
  }
  paintPixels(cr, s, zoomLeft, kZoomFirstRow, zoomRight, kZoomLastRow, ox, oy);
}

void label(cairo_t* cr, double x, double y, const std::string& text, double size) {
  setColour(cr, kLabel);
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: kestra-contact-sheet OUT.png\n", stderr);
    return 2;
  }
  TextFieldTable fields;
  loadTextFieldTable(fields);

  const double zoomW = (zoomRight - zoomLeft + 1) * kScaleX;
  const double zoomH = sheetY(kZoomLastRow - kZoomFirstRow + 1);
  const double tileW = zoomW + 2 * kPad;
  const double tileH = kLabelHeight + sheetY(16) + kPad + zoomH + 2 * kPad;
  const int rows = (kSymbolCount + kColumns - 1) / kColumns;
  const int width = static_cast<int>(kColumns * tileW + kPad);
  const int height = static_cast<int>(kTitleHeight + rows * tileH + kPad);

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  setColour(cr, kBackground);
  cairo_paint(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  label(cr, kPad + kPad, 30,
        "KESTRA symbols: small form in a 90 x 16 cell, enlarged form in the 240 x 64 zoom window "
        "(text fields shaded); pixels shown 1 : 2.4",
        18);

  for (int code = 1; code <= kSymbolCount; ++code) {
    const int k = code - 1;
    const double tx = kPad + (k % kColumns) * tileW + kPad;
    const double ty = kTitleHeight + (k / kColumns) * tileH + kPad;
    label(cr, tx, ty + 16, std::to_string(code) + "  " + std::string(symbolName(static_cast<SymbolCode>(code))),
          16);
    paintSmallForm(cr, static_cast<SymbolCode>(code), tx, ty + kLabelHeight);
    paintZoomForm(cr, fields, static_cast<SymbolCode>(code), tx, ty + kLabelHeight + sheetY(16) + kPad);
  }

  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, argv[1]) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // The font caches, so that leak checkers stay quiet.
  cairo_debug_reset_static_data();
  FcFini();
  if (!ok) std::fprintf(stderr, "kestra-contact-sheet: cannot write %s\n", argv[1]);
  return ok ? 0 : 1;
}
