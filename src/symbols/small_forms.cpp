// The small forms: each symbol inside a 90 x 16 cell of the palette or grid.
#include "symbols/angles.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"

namespace kestra {
namespace {

// Drawing relative to a cell origin.
struct CellPen {
  // A reference, so every call through the pen moves the current point of the one screen that the
  // outline strings start from.
  Screen& s;
  int x;
  int y;

  void line(int x1, int y1, int x2, int y2) const { drawLine(s, x + x1, y + y1, x + x2, y + y2, 1); }
  void ellipse(int cx, int cy, int r) const { drawEllipse(s, x + cx, y + cy, r, 1); }
  void arc(int cx, int cy, int r, int from, int to) const {
    drawArc(s, x + cx, y + cy, r, 1, piTimes(from), piTimes(to));
  }
  void arrow(ArrowDir dir, int tx, int ty) const { drawArrowhead(s, dir, ArrowSize::Small, x + tx, y + ty); }
  // Unlike the other calls this adds no origin: the string starts at the current point, wherever
  // the last drawing left it. A string that counts from the origin must therefore come before any
  // line or arrow.
  void outline(std::string_view commands) const { drawOutline(s, commands); }
};

// From the origin the pen goes to (44, 4), round the corners (74, 4), (74, 11), (14, 11) and (14,
// 4), and back to (44, 4). ND4 draws the stem to row 15 and returns, so the bottom edge goes on
// from column 44.
void smallBox(const CellPen& p) { p.outline("BR44 D4 R30 D7 L30 ND4 L30 U7 R30"); }

// The side corners at columns 17 and 71 are where the two decision symbols attach their branch
// lines.
void smallDiamond(const CellPen& p) {
  p.line(44, 0, 44, 2);
  p.line(44, 2, 71, 7);
  p.line(71, 7, 44, 12);
  p.line(44, 12, 17, 7);
  p.line(17, 7, 44, 2);
  p.line(44, 12, 44, 15);
}

void smallCircle(const CellPen& p) { p.ellipse(44, 7, 10); }

// The arcs run from 0.5 to 1.5 pi for the left cap and from 1.5 pi through 0 to 0.5 pi for the
// right one; the order of the two angles picks the half.
void smallTerminal(const CellPen& p) {
  p.arc(25, 7, 8, 50, 150);
  p.arc(64, 7, 8, 150, 50);
  p.line(25, 4, 64, 4);
  p.line(24, 10, 64, 10);
}

}  // namespace

// Lines that reach the cell edge do so in column 44 at rows 0 and 15, or in row 7 at columns 0 and
// 89. A new form must keep to these points to meet its neighbours.
void drawCellOutline(Screen& s, SymbolCode code, int x, int y) {
  // The first outline string starts at the origin, in foreground, whatever
  // was drawn before.
  s.curX = x;
  s.curY = y;
  s.drawColour = 1;
  const CellPen p{s, x, y};
  switch (code) {
    case Process:
      smallBox(p);
      break;
    case Preparation:
      p.outline("BR44 D4 NR25 NL25 BD7 NL25 NR25 D4");
      p.line(70, 5, 75, 7);
      p.line(75, 8, 70, 10);
      p.line(18, 5, 13, 7);
      p.line(13, 8, 18, 10);
      break;
    case StripedProcess:
      // After the box is closed at row 3, D3 R60 goes down the left side to row 6 and draws the
      // stripe from column 14 to 74.
      p.outline("BR44 D3 R30 D9 L30 ND3 L30 U9 NR30 D3 R60");
      break;
    case PredefinedProcess:
      smallBox(p);
      p.line(70, 4, 70, 11);
      p.line(18, 4, 18, 11);
      break;
    case DecisionLeft:
      smallDiamond(p);
      p.line(17, 7, 0, 7);
      break;
    case DecisionRight:
      smallDiamond(p);
      p.line(71, 7, 89, 7);
      break;
    case InputOutput:
      // The edges are offset, 19 to 79 on row 4 and 9 to 69 on row 11; the two slanting lines join
      // those ends.
      p.outline("BR44 D4 NR35 NL25 BD7 ND4 NR25 NL35");
      p.line(79, 4, 69, 11);
      p.line(9, 11, 19, 4);
      break;
    case ManualInput:
      p.outline("BR44 D4 BL30 BD2 D6 R30 ND3 R30 U9");
      p.line(15, 6, 74, 2);
      break;
    case Display:
      // One closed path, ending at (44, 3) where its stem ended. Each step is relative, so a
      // changed length shifts all that follows unless another step makes up for it.
      p.outline(
          "BR44 D3 R20 BF1 R1 BD1 R1 BD1 R1 BD1 L1 BD1 R1 BD1 BL1 L1 BD1 L1 BG1 L20 ND4 L16 BH1 L3 "
          "Bu1 bl2 L3 BH1 L2 BU1 L1 BE1 R2 BE1 R3 BE1 br1 R3 BE1 R16");
      break;
    case Document:
      p.outline("BR44 D3 R30 D6");
      // Carries on from (74, 9) and steps down to (14, 12); the next string climbs the left side
      // from there. The three strings are one path and must stay in this order.
      p.outline("L5 U1 L10 D1 L10 D1 L5 D1 L5 D1 L10 D1 L10 U1 L5");
      p.outline("U9 R30 BD8 D4");
      break;
    case JoinFromLeft:
      p.outline("BR44 D15 U8 L44");
      p.arrow(ArrowDir::Right, 44, 7);
      break;
    case JoinFromRight:
      p.outline("BR44 D15 U8 NR45 D8");
      p.arrow(ArrowDir::Left, 44, 7);
      break;
    case JoinFromBelow:
      p.outline("BR44 BD7 ND8");
      p.line(0, 7, 89, 7);
      p.arrow(ArrowDir::Up, 44, 8);
      break;
    case JoinFromAbove:
      p.outline("BR44 D7");
      p.line(0, 7, 89, 7);
      p.arrow(ArrowDir::Down, 44, 6);
      break;
    case LineAcross:
      p.line(0, 7, 89, 7);
      break;
    case LineDown:
      p.outline("BR44 D15");
      break;
    case CornerBottomRight:
      p.outline("BR44 BD7 ND8 R45");
      break;
    case CornerBottomLeft:
      p.outline("BR44 BD7 ND8 L44");
      break;
    case CornerTopRight:
      p.outline("BR44 D7 R45");
      break;
    case CornerTopLeft:
      p.outline("BR44 D7 L44");
      break;
    case TerminalStart:
      smallTerminal(p);
      p.line(44, 10, 44, 15);
      break;
    case TerminalEnd:
      smallTerminal(p);
      p.line(44, 4, 44, 0);
      break;
    case Connector:
      smallCircle(p);
      p.line(44, 12, 44, 15);
      break;
    case SplitConnectorAbove:
      p.ellipse(44, 9, 10);
      p.line(44, 2, 44, 0);
      p.line(34, 9, 54, 9);
      p.arrow(ArrowDir::Down, 44, 4);
      break;
    case SplitConnectorLeft:
      smallCircle(p);
      p.line(0, 7, 54, 7);
      p.arrow(ArrowDir::Right, 33, 7);
      break;
    case SplitConnectorRight:
      smallCircle(p);
      p.line(34, 7, 89, 7);
      p.arrow(ArrowDir::Left, 55, 7);
      break;
    case ConnectorJoin:
      p.ellipse(15, 7, 10);
      p.line(25, 7, 44, 7);
      p.line(44, 0, 44, 15);
      p.arrow(ArrowDir::Right, 44, 7);
      break;
    case Annotation:
      p.outline("BD1 BR12 NR12 D7 NL6 D6 R12");
      break;
    case FreeText:
      // In whole character cells, so it keeps to the text grid.
      writeText(s, y / 8 + 2, x / 8 + 5, "TEXT", false);
      break;
    // Unknown codes also end here and draw nothing, though the current point and colour have been
    // set by then.
    default:  // Empty
      break;
  }
}

}  // namespace kestra
