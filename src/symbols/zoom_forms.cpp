// The enlarged forms in the zoom window, and the zoom view with the texts.
#include "symbols/angles.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"

namespace kestra {
namespace {

// Draws the enlarged symbols at fixed screen positions, with connecting lines in column 128 and
// mostly in row 40, between columns 8 and 247. drawZoomOutline picks the form by code and shares
// the box, diamond, circle and terminal among related symbols. Outline strings start from the
// current point and colour the caller has set, while lines, arcs and arrowheads take absolute
// coordinates. Moving the anchor alone would therefore pull the two kinds of drawing apart. Each
// string comes first in its symbol, because an arrowhead moves the current point.
constexpr float kHalfAspect = 0.5f;

void line(Screen& s, int x1, int y1, int x2, int y2) { drawLine(s, x1, y1, x2, y2, 1); }
void arrow(Screen& s, ArrowDir dir, int x, int y) { drawArrowhead(s, dir, ArrowSize::Large, x, y); }
void arc(Screen& s, int cx, int cy, int r, int from, int to) {
  drawArc(s, cx, cy, r, 1, piTimes(from), piTimes(to));
}

// From (128, 8) the path reaches (128, 27), the top edge and the arrow tip, then runs round
// columns 37 to 218 and rows 27 to 59. The left half is 91 wide against 90 on the right, so the
// last R91 has to match L91 to close the box.
void largeBox(Screen& s) {
  drawOutline(s, "D19 R90 D32 L90 ND14 L91 U32 R91");
  arrow(s, ArrowDir::Down, 128, 27);
}

void largeDiamond(Screen& s) {
  line(s, 128, 9, 128, 14);
  line(s, 128, 14, 224, 40);
  line(s, 224, 40, 128, 64);
  line(s, 128, 64, 32, 40);
  line(s, 32, 40, 128, 14);
  line(s, 128, 64, 128, 72);
  arrow(s, ArrowDir::Down, 128, 14);
}

// Radius 40 counts across, giving columns 88 to 168; the aspect halves it to 20 up and down, rows
// 20 to 60. The split connectors put their arrow tips by these edges.
void largeCircle(Screen& s) { drawEllipse(s, 128, 40, 40, 1, kHalfAspect); }

// The straight edges lie 10 rows either side of the caps' centre row 42. The stems of the start
// and end symbols attach to them at rows 52 and 32.
void largeTerminal(Screen& s) {
  arc(s, 68, 42, 24, 50, 150);
  arc(s, 188, 42, 24, 150, 50);
  line(s, 66, 52, 190, 52);
  line(s, 69, 32, 191, 32);
}

}  // namespace

void drawZoomOutline(Screen& s, SymbolCode code) {
  switch (code) {
    case Process:
      largeBox(s);
      break;
    case Preparation:
      // The horizontal edges end at 54 and 202 above and at 53 and 203 below; the four slanting
      // lines carry them out to the tips at columns 38 and 218.
      drawOutline(s, "D19 NR74 NL74 BD32 NR75 NL75 D14");
      line(s, 203, 28, 218, 43);
      line(s, 218, 44, 204, 58);
      line(s, 53, 28, 38, 43);
      line(s, 38, 44, 52, 58);
      arrow(s, ArrowDir::Down, 128, 27);
      break;
    case StripedProcess:
      drawOutline(s, "D11 R90 D47 L90 ND7 L91 U47 R91 BD16 L91 R180");
      arrow(s, ArrowDir::Down, 128, 19);
      break;
    case PredefinedProcess:
      largeBox(s);
      // The bars stand 7 columns inside the box sides at 37 and 218.
      line(s, 44, 28, 44, 58);
      line(s, 211, 28, 211, 58);
      break;
    case DecisionLeft:
      line(s, 8, 40, 32, 40);
      largeDiamond(s);
      break;
    case DecisionRight:
      line(s, 224, 40, 247, 40);
      largeDiamond(s);
      break;
    case InputOutput:
      drawOutline(s, "D19 NR96 NL64 BD32 ND14 NR64 L96");
      line(s, 64, 27, 32, 59);
      line(s, 224, 27, 192, 59);
      arrow(s, ArrowDir::Down, 128, 27);
      break;
    case ManualInput:
      // The string leaves the top open, with the left side ending at row 36 and the right one
      // starting at row 20. The slanting line closes it and passes row 28 at column 128, hence the
      // arrow tip there.
      drawOutline(s, "D19 BR90 BU7 D46 L90 ND7 L91 U30");
      line(s, 38, 36, 218, 20);
      arrow(s, ArrowDir::Down, 128, 28);
      break;
    case Display:
      drawOutline(s, "D13 R70 BD38 L70 ND14 L36 BU38 R36");
      arc(s, 128, 40, 84, 181, 19);
      // This arc and the next mirror each other about row 40: their centres lie 32 rows below and
      // above it, and 200 less 60 and 79 gives 140 and 121.
      arc(s, 136, 72, 128, 60, 79);
      arc(s, 136, 8, 128, 121, 140);
      arrow(s, ArrowDir::Down, 128, 21);
      break;
    case Document:
      drawOutline(s, "D11 R90 D30 BD10 BL90 ND14 BL91 BD7 U47 R91");
      // The two arcs form the wavy bottom that the string leaves out, starting under the centres
      // at columns 38 and 218 and running towards the middle. A centre above the screen does no
      // harm to the form, as just the short arc is wanted.
      arc(s, 38, -20, 206, 150, 165);
      arc(s, 218, 135, 206, 50, 66);
      arrow(s, ArrowDir::Down, 128, 19);
      break;
    case JoinFromLeft:
      line(s, 8, 40, 128, 40);
      line(s, 128, 9, 128, 72);
      arrow(s, ArrowDir::Right, 128, 40);
      break;
    case JoinFromRight:
      line(s, 128, 9, 128, 72);
      line(s, 128, 40, 247, 40);
      arrow(s, ArrowDir::Left, 128, 40);
      break;
    case JoinFromBelow:
      line(s, 8, 40, 247, 40);
      line(s, 128, 72, 128, 40);
      arrow(s, ArrowDir::Up, 128, 40);
      break;
    case JoinFromAbove:
      line(s, 8, 40, 247, 40);
      line(s, 128, 9, 128, 40);
      arrow(s, ArrowDir::Down, 128, 40);
      break;
    case LineAcross:
      line(s, 8, 40, 247, 40);
      break;
    case LineDown:
      line(s, 128, 9, 128, 72);
      break;
    case CornerBottomRight:
      line(s, 128, 40, 247, 40);
      line(s, 128, 40, 128, 72);
      break;
    case CornerBottomLeft:
      line(s, 8, 40, 128, 40);
      line(s, 128, 40, 128, 72);
      break;
    case CornerTopRight:
      line(s, 128, 40, 247, 40);
      line(s, 128, 40, 128, 9);
      break;
    case CornerTopLeft:
      line(s, 8, 40, 128, 40);
      line(s, 128, 40, 128, 9);
      break;
    case TerminalStart:
      largeTerminal(s);
      line(s, 128, 52, 128, 74);
      break;
    case TerminalEnd:
      largeTerminal(s);
      line(s, 128, 9, 128, 32);
      arrow(s, ArrowDir::Down, 128, 32);
      break;
    case Connector:
      // Centred two rows lower than largeCircle, so its bottom is at row 62 and the stem starts at
      // 63.
      drawEllipse(s, 128, 42, 40, 1, kHalfAspect);
      line(s, 128, 63, 128, 72);
      break;
    case SplitConnectorAbove:
      largeCircle(s);
      line(s, 128, 19, 128, 9);
      line(s, 88, 40, 168, 40);
      arrow(s, ArrowDir::Down, 128, 19);
      break;
    case SplitConnectorLeft:
      largeCircle(s);
      line(s, 168, 40, 8, 40);
      arrow(s, ArrowDir::Right, 88, 40);
      break;
    case SplitConnectorRight:
      largeCircle(s);
      line(s, 88, 40, 247, 40);
      arrow(s, ArrowDir::Left, 168, 40);
      break;
    case ConnectorJoin:
      // The right edge is at 56 + 40 = 96, where the line to the vertical begins.
      drawEllipse(s, 56, 42, 40, 1, kHalfAspect);
      line(s, 128, 9, 128, 73);
      line(s, 96, 42, 128, 42);
      arrow(s, ArrowDir::Right, 128, 42);
      break;
    case Annotation:
      drawOutline(s, "BD12 BL80 L20 D23 NL10 D23 R20");
      break;
    default:  // FreeText, Empty
      break;
  }
}

}  // namespace kestra
