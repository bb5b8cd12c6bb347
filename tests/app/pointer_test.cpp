// Clicks, taps and the wheel at the editor loop: each does what the keys
// that lead to the same place do, pixel for pixel, and nothing where a key
// would not reach the editor loop.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/editor_loop.h"
#include "frontends/headless/script.h"
#include "model/model.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"
#include "ui/pointer.h"
#include "ui/workspace.h"

namespace kestra {
namespace {

// The pixel at the middle of a grid cell, and of text column col on text row row.
PointerEvent pressOnCell(int row, int col) {
  return {PointerEvent::Press, static_cast<int16_t>(cellCornerX(col) + 45), static_cast<int16_t>(cellCornerY(row) + 8)};
}
PointerEvent pressOnText(int row, int col) {
  return {PointerEvent::Press, static_cast<int16_t>(8 * col - 4), static_cast<int16_t>(8 * row - 4)};
}

std::string at(PointerEvent p) {
  const char* kind = p.kind == PointerEvent::Press ? "press" : p.kind == PointerEvent::WheelUp ? "up" : "down";
  return std::string(kind) + ":" + std::to_string(p.x) + "," + std::to_string(p.y);
}

// The editor started in a folder of its own, with replay key tokens and
// pointer events written "press:X,Y", "up:X,Y" (the wheel turned up) or
// "down:X,Y", all handled until none is left.
struct Session {
  test::InTempFolder folder;
  test::TestEditor t;

  explicit Session(std::string_view script) {
    t.start();
    std::istringstream in{std::string(script)};
    std::string token;
    std::string keys;
    while (in >> token) {
      const auto colon = token.find(':');
      if (colon == std::string::npos) {
        keys += token + " ";
        continue;
      }
      push(keys);
      keys.clear();
      const std::string kind = token.substr(0, colon);
      int x = 0, y = 0;
      EXPECT_EQ(std::sscanf(token.c_str() + colon + 1, "%d,%d", &x, &y), 2) << token;
      const auto k = kind == "press" ? PointerEvent::Press : kind == "up" ? PointerEvent::WheelUp : PointerEvent::WheelDown;
      t.keyboard.keys.push_back({pointerKey(k, x, y), 0});
    }
    push(keys);
    try {
      runEditorLoop(t.e);
    } catch (const test::OutOfKeys&) {
    }
  }

  void push(const std::string& keys) {
    const Script parsed = parseScript(keys);
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    for (const ScriptItem& item : parsed.items)
      for (const ScriptKey& k : item.keys) t.keyboard.push(k.key.ch, k.key.scan, k.shift);
  }
};

// What a run leaves: the screen and the cursor's fields.
struct Outcome {
  Screen screen;
  EditorState st;
  std::vector<std::pair<int, int>> tones;
  explicit Outcome(const std::string& script) {
    Session s(script);
    screen = s.t.screen;
    st = s.t.e.st;
    tones = s.t.tone.tones;
  }
};

// The chart made, then the same place reached by keys and by pointer.
void run(const std::string& chart, const std::string& byKeys, const std::string& byPointer, const std::string& what) {
  const Outcome a(chart + " " + byKeys);
  const Outcome b(chart + " " + byPointer);
  EXPECT_EQ(a.screen.bits, b.screen.bits) << what;
  EXPECT_EQ(a.st.cursorRow, b.st.cursorRow) << what;
  EXPECT_EQ(a.st.cursorCol, b.st.cursorCol) << what;
  EXPECT_EQ(a.st.cellX, b.st.cellX) << what;
  EXPECT_EQ(a.st.cellY, b.st.cellY) << what;
  EXPECT_EQ(a.st.currentCell, b.st.currentCell) << what;
  EXPECT_EQ(a.st.currentSymbol, b.st.currentSymbol) << what;
  EXPECT_EQ(a.st.currentField, b.st.currentField) << what;
  EXPECT_EQ(a.st.textRow, b.st.textRow) << what;
  EXPECT_EQ(a.st.textCol, b.st.textCol) << what;
  EXPECT_EQ(a.st.currentPage, b.st.currentPage) << what;
  EXPECT_EQ(a.st.pageCount, b.st.pageCount) << what;
  EXPECT_EQ(a.tones, b.tones) << what;
}

// A process with text at (1, 1), a decision at (3, 2), a flow line at (12, 4).
constexpr const char* kChart = "F1 \"one\" Shift+Down Shift+Down Shift+Right F3 \"two\" Shift+End Shift+F1 Shift+Home";

TEST(Pointer, PressOnACellMovesTheCellCursorAsTheShiftKeysDo) {
  const struct {
    const char* keys;
    int row, col;
  } cases[] = {
      {"Shift+Down Shift+Down Shift+Right", 3, 2},  // onto the decision: its zoom form and first field
      {"Shift+End", 12, 4},                         // a symbol without text: no text cursor
      {"Shift+Right Shift+Right Shift+Right", 1, 4},  // an empty cell
      {"", 1, 1},                                   // the current cell: nothing changes
  };
  for (const auto& c : cases)
    run(kChart, c.keys, at(pressOnCell(c.row, c.col)), "cell " + std::to_string(c.row) + "," + std::to_string(c.col));
}

TEST(Pointer, EveryPixelOfACellIsThatCell) {
  const PointerEvent corners[] = {{PointerEvent::Press, static_cast<int16_t>(cellCornerX(3)), static_cast<int16_t>(cellCornerY(5))},
                                  {PointerEvent::Press, static_cast<int16_t>(cellCornerX(3) + 89), static_cast<int16_t>(cellCornerY(5) + 15)}};
  for (const PointerEvent& p : corners)
    run(kChart, "Shift+Right Shift+Right Shift+Down Shift+Down Shift+Down Shift+Down", at(p), at(p));
}

TEST(Pointer, PressOnAFieldPutsTheTextCursorThereAsTheCursorKeysDo) {
  // The process at (1, 1): fields on text rows 5, 6, 7 from column 6, 22 long.
  run(kChart, "Down Right Right Right", at(pressOnText(6, 9)), "field 2, column 9");
  run(kChart, "Down Down End", at(pressOnText(7, 31)), "beyond the end of field 3: its last column");
  run(kChart, "Down Down Home", at(pressOnText(5, 2)), "left of field 1: its first column");
  // Typing after the press goes where typing after the keys goes.
  run(kChart, "Down Right Right Right \"X\"", at(pressOnText(6, 9)) + " \"X\"", "typed into field 2");
}

TEST(Pointer, WheelOverTheGridTurnsPagesAsPgUpAndPgDnDo) {
  const std::string pages = std::string(kChart) + " Alt+a Enter F2 Alt+a Enter F4";  // three pages, page 3 shown
  const PointerEvent over{PointerEvent::WheelUp, 400, 100};
  run(pages, "PgUp", at(over), "up: page 2");
  run(pages, "PgDn", at({PointerEvent::WheelDown, 400, 100}), "down: round to page 1");
  run(pages, "PgUp PgUp", at(over) + " " + at(over), "twice");
}

TEST(Pointer, PointerEventsThatMeanNothingChangeNothing) {
  const PointerEvent nothing[] = {
      {PointerEvent::Press, 100, 150},    // the palette
      {PointerEvent::Press, 270, 100},    // just left of the grid
      {PointerEvent::Press, 400, 197},    // below the grid
      {PointerEvent::Press, 100, 60},     // the zoom window, on a row without a field
      {PointerEvent::WheelUp, 100, 40},   // the wheel over the zoom window
      {PointerEvent::WheelDown, 10, 190},
  };
  const std::string pages = std::string(kChart) + " Alt+a Enter";
  for (const PointerEvent& p : nothing) run(pages, "", at(p), at(p));
  // On a symbol without text, a press in the zoom window does nothing either.
  run(kChart, "Shift+End", "Shift+End " + at(pressOnText(6, 9)), "no text");
}

// Inside a prompt, ERASE's marking or MOVE, and at the title screen's key,
// the program reads keys itself: a click or wheel there is thrown away.
TEST(Pointer, PointerEventsInsideCommandsAreThrownAway) {
  const std::string click = at(pressOnCell(5, 3));
  const std::string wheel = at({PointerEvent::WheelDown, 400, 100});
  const struct {
    const char* what;
    std::string keys, withPointer;
  } cases[] = {
      {"the menu's confirmation", "Alt+g Enter 1 Enter", "Alt+g " + click + " Enter 1 Enter"},
      {"a typed answer", "Alt+s Enter \"AB\" Esc", "Alt+s Enter \"A\" " + click + " " + wheel + " \"B\" Esc"},
      {"ERASE marking", "Alt+e Enter Enter Shift+Right Esc", "Alt+e Enter Enter " + click + " Shift+Right Esc"},
      {"MOVE", "Alt+m Enter Left Esc", "Alt+m Enter " + click + " Left " + wheel + " Esc"},
      // FILES waits for any key; F1 after it places a symbol only if the click ended the wait.
      {"FILES' wait for a key", "Alt+f Enter F1", "Alt+f Enter " + click + " F1"},
  };
  for (const auto& c : cases) run(kChart, c.keys, c.withPointer, c.what);
}

TEST(PointerTargets, PressesOnTheScreenAndWhatTheyStandFor) {
  test::TestEditor t;
  t.start();
  t.e.st.currentSymbol = 5;  // two fields share text row 5: field 2 (columns 9-24) and field 6 (2-4)
  const struct {
    PointerEvent p;
    PointerTarget want;
  } cases[] = {
      {{PointerEvent::Press, 271, 4}, {PointerTarget::Cell, 1, 1}},
      {{PointerEvent::Press, 630, 195}, {PointerTarget::Cell, 12, 4}},
      {{PointerEvent::Press, 361, 20}, {PointerTarget::Cell, 2, 2}},
      {{PointerEvent::Press, 631, 100}, {}},
      {{PointerEvent::Press, 300, 196}, {}},
      {pressOnText(5, 3), {PointerTarget::Field, 5, 3, 6}},
      {pressOnText(5, 6), {PointerTarget::Field, 5, 4, 6}},    // nearer field 6's end than field 2's start
      {pressOnText(5, 7), {PointerTarget::Field, 5, 9, 2}},
      {pressOnText(5, 30), {PointerTarget::Field, 5, 24, 2}},
      {pressOnText(9, 20), {PointerTarget::Field, 9, 20, 5}},
      {pressOnText(8, 20), {}},  // no field on row 8
      {{PointerEvent::Press, 7, 40}, {}},  // left of the zoom window
      {{PointerEvent::WheelUp, 271, 4}, {PointerTarget::PageUp}},
      {{PointerEvent::WheelDown, 630, 195}, {PointerTarget::PageDown}},
      {{PointerEvent::WheelDown, 100, 40}, {}},
  };
  for (const auto& c : cases) {
    const PointerTarget got = pointerTarget(t.e, c.p);
    EXPECT_EQ(got, c.want) << c.p.kind << " at " << c.p.x << "," << c.p.y << ": got " << got.kind << " " << got.row
                           << "," << got.col << " field " << got.field;
  }
}

}  // namespace
}  // namespace kestra
