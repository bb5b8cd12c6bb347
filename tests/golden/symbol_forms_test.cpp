// Every symbol's small form (in a grid cell) and enlarged form (in the zoom
// window, as the editor shows it for an empty cell), pixel for pixel.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "golden/golden.h"
#include "model/model.h"
#include "support/test_platform.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"
#include "ui/zoom_view.h"

namespace kestra::test {
namespace {

// "DecisionLeft" as "07-decision-left".
std::string formName(SymbolCode code) {
  std::string n = (code < 10 ? "0" : "") + std::to_string(code) + "-";
  for (char c : symbolName(code)) {
    if (std::isupper(static_cast<unsigned char>(c)) && n.back() != '-') n += '-';
    n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return n;
}

std::string paramName(const ::testing::TestParamInfo<int>& info) {
  std::string n = formName(static_cast<SymbolCode>(info.param));
  for (char& c : n)
    if (c == '-') c = '_';
  return n;
}

class SymbolForm : public ::testing::TestWithParam<int> {
 protected:
  SymbolCode code() const { return static_cast<SymbolCode>(GetParam()); }
};

// The cell in row 2, column 2 of the grid and a pixel around it.
TEST_P(SymbolForm, SmallFormInAGridCell) {
  const int x = cellCornerX(2), y = cellCornerY(2);
  Screen s;
  drawCellOutline(s, code(), x, y);
  EXPECT_TRUE(matchesGolden(crop(s, x - 1, y - 1, 92, 18), "small-" + formName(code())));
}

// The window with its anchor row above and the rows an exit runs on below.
TEST_P(SymbolForm, EnlargedFormInTheZoomWindow) {
  TestEditor t;
  buildTables(t.e);
  t.e.st.currentSymbol = code();
  t.e.st.currentCell = 1;
  drawZoomView(t.e);
  EXPECT_TRUE(matchesGolden(crop(t.screen, zoomLeft - 1, zoomTop - 2, zoomRight - zoomLeft + 3, zoomBottom - zoomTop + 5),
                            "zoom-" + formName(code())));
}

INSTANTIATE_TEST_SUITE_P(Golden, SymbolForm, ::testing::Range(1, kSymbolCount + 1), paramName);

}  // namespace
}  // namespace kestra::test
