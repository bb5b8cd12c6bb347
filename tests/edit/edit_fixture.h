// Shared pieces of the ERASE, UNERASE and MOVE tests: keys, pages drawn from
// small pictures, and a comparison with a freshly drawn screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/editor.h"
#include "platform/keys.h"
#include "support/test_platform.h"
#include "ui/workspace.h"

namespace kestra::edit_test {

struct Key {
  uint8_t ch;
  uint8_t scan;
  int shift = 0;
};

inline const Key kEnter{13, kScanEnter};
inline const Key kEsc{27, kScanEsc};
inline const Key kUp{0, kScanUp};
inline const Key kDown{0, kScanDown};
inline const Key kLeft{0, kScanLeft};
inline const Key kRight{0, kScanRight};
inline const Key kHome{0, kScanHome};
inline const Key kEnd{0, kScanEnd};
inline const Key kShiftUp{0, kScanUp, 2};
inline const Key kShiftDown{0, kScanDown, 2};
inline const Key kShiftLeft{0, kScanLeft, 1};
inline const Key kShiftRight{0, kScanRight, 2};
inline Key chr(char c) { return {static_cast<uint8_t>(c), 0x1E}; }

inline void queue(test::TestEditor& t, const std::vector<Key>& keys) {
  for (const Key& k : keys) t.key(k.ch, k.scan, k.shift);
}

// Letters of the pictures: '.' is the empty cell.
inline SymbolCode codeOf(char c) {
  switch (c) {
    case 'A': return 1;   // Process
    case 'B': return 5;   // DecisionLeft
    case 'C': return 29;  // FreeText
    case 'D': return 16;  // LineDown
    case 'E': return 23;  // Connector
    case 'F': return 9;   // Display
    default: return kEmptySymbol;
  }
}

// The whole page drawn anew with the cursor cell selected, as after a page change.
inline void redrawWholePage(Editor& e) {
  redrawCells(e, kWholePage);
}

// Pixels of the grid and of the zoom window that differ from the same page
// and cursor drawn on a fresh screen.
inline long differenceFromFreshDrawing(const Editor& e) {
  test::TestEditor ref;
  ref.start();
  ref.e.page = e.page;
  test::placeCursor(ref.e, e.st.cursorRow, e.st.cursorCol);
  redrawWholePage(ref.e);
  long diff = 0;
  for (int y = 4; y < 4 + 16 * kRows; ++y)
    for (int x = 271; x < 271 + 90 * kCols; ++x) diff += e.scr.pixel(x, y) != ref.e.scr.pixel(x, y);
  for (int y = zoomTop; y <= zoomBottom; ++y)
    for (int x = zoomLeft; x <= 8 * 33; ++x) diff += e.scr.pixel(x, y) != ref.e.scr.pixel(x, y);
  return diff;
}

inline std::string lineText(const TextLine& l) { return std::string(l.all()); }

}  // namespace kestra::edit_test
