// The outline command strings: moves such as "BR44 D4 NL30" from the
// current point in the drawing colour.
#include <cctype>

#include "platform/raster.h"

namespace kestra {

void drawOutline(Screen& s, std::string_view commands) {
  bool blind = false;      // B: move without drawing
  bool returning = false;  // N: go back to where the move began
  size_t i = 0;
  while (i < commands.size()) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(commands[i++])));
    int dx = 0;
    int dy = 0;
    switch (c) {
      case 'B': blind = true; continue;
      case 'N': returning = true; continue;
      case 'U': dy = -1; break;
      case 'D': dy = 1; break;
      case 'L': dx = -1; break;
      case 'R': dx = 1; break;
      case 'E': dx = 1; dy = -1; break;
      case 'F': dx = 1; dy = 1; break;
      case 'G': dx = -1; dy = 1; break;
      case 'H': dx = -1; dy = -1; break;
      default: continue;  // blanks and anything unknown
    }
    int n = 0;
    bool digits = false;
    while (i < commands.size() && std::isdigit(static_cast<unsigned char>(commands[i]))) {
      if (n < 32767) n = n * 10 + (commands[i] - '0');
      if (n > 32767) n = 32767;
      digits = true;
      ++i;
    }
    if (!digits) n = 1;
    const int fromX = s.curX;
    const int fromY = s.curY;
    const int toX = fromX + dx * n;
    const int toY = fromY + dy * n;
    if (!blind) drawLine(s, fromX, fromY, toX, toY, s.drawColour);
    s.curX = returning ? fromX : toX;
    s.curY = returning ? fromY : toY;
    blind = false;
    returning = false;
  }
  ++s.generation;
}

}  // namespace kestra
