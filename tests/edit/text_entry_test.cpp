/*
 * Feeds text-editing keys to a test editor and compares the stored lines, cursor, tones, saved
 * flag and pixels with what is expected. One parameterised test runs a table of cases: each case
 * fills cell 1 of a fresh editor, sends its keys through the dispatcher, then checks the state
 * they leave. A second editor redraws that final state from scratch, so leftovers of a partial
 * redraw show up as differing pixels. The remaining tests cover cells without text and a long
 * mixed run of keys that must keep each line's leading mark and the cursor range.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/editor_loop.h"
#include "edit/text_entry.h"
#include "platform/keys.h"
#include "support/test_platform.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"
#include "ui/workspace.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

// A key as the editor loop receives it.
struct Key {
  // Zero for Ins and Del, which only the scan code tells apart.
  uint8_t ch;
  uint8_t scan;
  // Zero means unshifted. The constants below use both 1 and 2, so shifted behaviour must not
  // depend on one particular nonzero value.
  int shift = 0;
};

Key chr(char c) { return {static_cast<uint8_t>(c), 0x1E}; }  // scan of a letter key
const Key kEnter{13, kScanEnter};
const Key kShiftEnter{13, kScanEnter, 2};
const Key kBackspace{8, kScanBackspace};
const Key kIns{0, kScanIns};
const Key kShiftIns{0, kScanIns, 1};
const Key kDel{0, kScanDel};
const Key kShiftDel{0, kScanDel, 2};

// Text at a position of line k; the rest of the line is blank.
struct Text {
  int line;
  int pos;
  std::string text;
};

using Lines = std::vector<Text>;

std::array<TextLine, 7> linesOf(const Lines& texts) {
  std::array<TextLine, 7> out;
  out.fill(TextLine::blank());
  for (const Text& t : texts) out[static_cast<size_t>(t.line)].put(t.pos, t.text);
  return out;
}

// What the zoom window's field rows should look like: the stored fields
// printed over a clear area, the cursor block on top.
void drawExpectedFields(test::TestEditor& ref, const Editor& e) {
  // State and page go over first, since both drawing calls work from the editor they are given.
  // The cursor is toggled exactly once, after the text, so that one block remains.
  ref.e.st = e.st;
  ref.e.page = e.page;
  drawFieldTexts(ref.e);
  toggleTextCursor(ref.e);
}

// Pixels of the field rows 4..9 over text columns 2..33 that differ.
int fieldAreaDifference(const Screen& a, const Screen& b) {
  int diff = 0;
  // Columns are 8 pixels wide: column 2 starts at x = 8 and column 33 ends at x = 263, so a cursor
  // block at column 32, the furthest one, is compared as well.
  for (int y = 24; y < 80; ++y)
    for (int x = 8; x < 8 * 33; ++x) diff += a.pixel(x, y) != b.pixel(x, y);
  return diff;
}

struct LineCase {
  const char* name;
  SymbolCode symbol;
  Lines before;
  int field;
  // Columns count like positions in the line, and may be one past the field: a Process field
  // covers 6 to 27, so 28 is its end column.
  int col;
  std::vector<Key> keys;
  Lines after;  // every line not listed is blank
  int fieldAfter;
  int colAfter;
  // Expected frequencies in the order they sound; an empty list demands silence.
  std::vector<int> tones;
  // Drops to 0 even for a refused letter or a mere cursor move. It stays 1 for an ignored control
  // character and for Ins or Del at the end column.
  int savedAfter;
};

const std::string k22 = "ABCDEFGHIJKLMNOPQRSTUV";  // a full Process field
// Thirty characters fill a FreeText field, positions 2 to 31, so its end column is 32.
const std::string k30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";

// Centring puts the odd space on the right: "ABC" in 22 columns leaves 19, 9 of them on the left,
// so it starts at 6 + 9 = 15. A letter at the end column takes the last word along, and that word
// must stay shorter than the next field: 20 letters plus "Z" make 21 and fit with the cursor at
// 27, while 21 plus "Z" make 22 and are refused. Ins in a Process keeps the pushed character at
// position 28, where Del can fetch it back; in FreeText position 31 is the last, so the character
// is lost.
const LineCase kLineCases[] = {
    {"TypingOverwritesInPlace", Process, {{1, 6, "abc"}}, 1, 7, {chr('X')},
     {{1, 6, "aXc"}}, 1, 8, {}, 0},
    {"UpperAndLowerCaseStoredAsTyped", Process, {}, 1, 6, {chr('a'), chr('B')},
     {{1, 6, "aB"}}, 1, 8, {}, 0},
    {"CodePage437CharacterStored", Process, {}, 2, 6, {{0x82, 0x1E}, {0xE1, 0x1F}},
     {{2, 6, "\x82\xE1"}}, 2, 8, {}, 0},
    {"ControlCharacterIgnored", Process, {{1, 6, "abc"}}, 1, 6, {{1, 0x1E}},
     {{1, 6, "abc"}}, 1, 6, {}, 1},
    {"LastCharacterOfFieldSoundsFullFieldTone", Process, {{1, 6, k22.substr(0, 21)}}, 1, 27,
     {chr('V')}, {{1, 6, k22}}, 1, 28, {kFullFieldTone}, 0},
    {"SpaceAtEndColumnJumpsToNextField", Process, {{1, 6, k22}}, 1, 28, {chr(' ')},
     {{1, 6, k22}}, 2, 6, {}, 0},
    {"SpaceAtEndOfLastFieldJumpsToFieldOne", Process, {{3, 6, k22}}, 3, 28, {chr(' ')},
     {{3, 6, k22}}, 1, 6, {}, 0},
    {"SpaceAtEndOfDecisionLabelJumpsToFieldOne", DecisionRight, {{6, 29, "YES"}}, 6, 32,
     {chr(' ')}, {{6, 29, "YES"}}, 1, 13, {}, 0},
    // The word and the space before it leave line 1, text stored after the
    // field too; the lines below move down one.
    {"LetterAtEndColumnCarriesWordToNextField", Process,
     {{1, 6, "THE QUICK BROWN FOX JU"}, {1, 29, "xyz"}, {2, 6, "second"}, {3, 6, "third"}}, 1, 28,
     {chr('M')}, {{1, 6, "THE QUICK BROWN FOX"}, {2, 6, "JUM"}, {3, 6, "second"}, {4, 6, "third"}},
     2, 9, {}, 0},
    {"CarryPushesLastShiftableLineOut", Process,
     {{1, 6, "THE QUICK BROWN FOX JU"}, {2, 6, "b"}, {3, 6, "c"}, {4, 6, "d"}, {5, 6, "e"}, {6, 6, "f"}},
     1, 28, {chr('M')},
     {{1, 6, "THE QUICK BROWN FOX"}, {2, 6, "JUM"}, {3, 6, "b"}, {4, 6, "c"}, {5, 6, "d"}, {6, 6, "e"}},
     2, 9, {}, 0},
    {"WordOneShorterThanNextFieldCarried", Process, {{1, 6, "A " + k22.substr(0, 20)}}, 1, 28,
     {chr('Z')}, {{1, 6, "A"}, {2, 6, k22.substr(0, 20) + "Z"}}, 2, 27, {}, 0},
    {"WordAsLongAsNextFieldRefused", Process, {{1, 6, " " + k22.substr(0, 21)}}, 1, 28, {chr('Z')},
     {{1, 6, " " + k22.substr(0, 21)}}, 1, 28, {kRefusalTone}, 0},
    {"UnbrokenFullFieldRefused", Process, {{1, 6, k22}}, 1, 28, {chr('W')}, {{1, 6, k22}}, 1, 28,
     {kRefusalTone}, 0},
    {"CarryFromLastFieldRefused", Process, {{3, 6, "AAAA BBBB CCCC DDDD EE"}}, 3, 28, {chr('E')},
     {{3, 6, "AAAA BBBB CCCC DDDD EE"}}, 3, 28, {kRefusalTone}, 0},
    {"CarryFromFieldSixRefused", FreeText, {{6, 2, "AAAA BBBB CCCC DDDD EEEE FFFF "}}, 6, 32,
     {chr('G')}, {{6, 2, "AAAA BBBB CCCC DDDD EEEE FFFF "}}, 6, 32, {kRefusalTone}, 0},
    {"CarryIntoShortFieldRefused", SplitConnectorAbove, {{1, 15, "AB C"}}, 1, 19, {chr('D')},
     {{1, 15, "AB C"}}, 1, 19, {kRefusalTone}, 0},
    {"CarryIntoDecisionFieldFourReplacesLineFour", DecisionLeft,
     {{3, 9, "ONE TWO THREE FO"}, {4, 13, "OLDTEXT"}, {5, 18, "YES"}, {6, 2, "NO"}}, 3, 25,
     {chr('U')}, {{3, 9, "ONE TWO THREE"}, {4, 13, "FOU"}, {5, 18, "YES"}, {6, 2, "NO"}}, 4, 16, {},
     0},
    {"CarryIntoDecisionLabelRefused", DecisionLeft, {{4, 13, "ABCD EFG"}, {5, 18, "YES"}}, 4, 21,
     {chr('H')}, {{4, 13, "ABCD EFG"}, {5, 18, "YES"}}, 4, 21, {kRefusalTone}, 0},
    {"CarryFromDecisionLabelRefused", DecisionRight, {{5, 18, "Y S"}}, 5, 21, {chr('X')},
     {{5, 18, "Y S"}}, 5, 21, {kRefusalTone}, 0},
    {"EnterCentresTwoLetters", Process, {{1, 6, "AB"}}, 1, 8, {kEnter}, {{1, 16, "AB"}}, 2, 6, {}, 0},
    {"EnterCentresThreeLettersOddSpaceRight", Process, {{1, 6, "ABC"}}, 1, 9, {kEnter},
     {{1, 15, "ABC"}}, 2, 6, {}, 0},
    {"EnterMovesTextAtFieldEndToCentre", Process, {{2, 25, "XYZ"}}, 2, 6, {kEnter}, {{2, 15, "XYZ"}},
     3, 6, {}, 0},
    {"EnterLeavesCentredLine", Process, {{1, 16, "AB"}, {1, 30, "q"}}, 1, 6, {kEnter},
     {{1, 16, "AB"}, {1, 30, "q"}}, 2, 6, {}, 0},
    {"EnterOnBlankLineGoesToNextField", Process, {}, 3, 10, {kEnter}, {}, 1, 6, {}, 0},
    {"EnterAfterDecisionLabelGoesToFieldOne", DecisionLeft, {{6, 2, "NO"}}, 6, 4, {kEnter},
     {{6, 2, "NO"}}, 1, 13, {}, 0},
    {"ShiftEnterAlignsLeftWithStoredText", Process, {{1, 8, "HELLO"}, {1, 29, "xy"}}, 1, 13,
     {kShiftEnter}, {{1, 6, "HELLO"}, {1, 27, "xy"}}, 2, 6, {}, 0},
    {"ShiftEnterOnBlankFieldBringsEndPositions", Process, {{1, 30, "pq"}}, 1, 6, {kShiftEnter},
     {{1, 6, "pq"}}, 2, 6, {}, 0},
    {"BackspaceBlanksCharacterLeft", Process, {{1, 6, "abc"}}, 1, 8, {kBackspace}, {{1, 6, "a c"}},
     1, 7, {}, 0},
    {"BackspaceAtEndColumnBlanksLastCharacter", Process, {{1, 6, k22}}, 1, 28, {kBackspace},
     {{1, 6, k22.substr(0, 21)}}, 1, 27, {}, 0},
    {"BackspaceFromFieldOneGoesToLastColumnOfLastField", Process, {{1, 6, "abc"}, {3, 6, k22}}, 1, 6,
     {kBackspace}, {{1, 6, "abc"}, {3, 6, k22.substr(0, 21)}}, 3, 27, {}, 0},
    {"BackspaceFromFieldTwoGoesToEndOfFieldOne", DecisionLeft, {{1, 13, "ABCDEFGH"}}, 2, 9,
     {kBackspace}, {{1, 13, "ABCDEFG"}}, 1, 20, {}, 0},
    {"BackspaceFromDecisionFieldOneGoesToSideLabel", DecisionLeft, {{6, 2, "YES"}}, 1, 13,
     {kBackspace}, {{6, 2, "YE"}}, 6, 4, {}, 0},
    {"InsOpensSpaceAtCursor", Process, {{1, 6, "ABC"}}, 1, 7, {kIns}, {{1, 6, "A BC"}}, 1, 7, {}, 0},
    {"InsPushesLastCharacterPastField", Process, {{1, 6, k22}}, 1, 6, {kIns}, {{1, 7, k22}}, 1, 6,
     {}, 0},
    {"InsAtEndColumnDoesNothing", Process, {{1, 6, k22}}, 1, 28, {kIns}, {{1, 6, k22}}, 1, 28, {}, 1},
    {"InsLosesPosition31", FreeText, {{1, 2, k30}}, 1, 2, {kIns}, {{1, 3, k30.substr(0, 29)}}, 1, 2,
     {}, 0},
    {"DelClosesUp", Process, {{1, 6, "ABC"}}, 1, 6, {kDel}, {{1, 6, "BC"}}, 1, 6, {}, 0},
    {"DelBringsBackCharacterPushedPastField", Process, {{1, 6, k22}}, 1, 6, {kIns, kDel},
     {{1, 6, k22}}, 1, 6, {}, 0},
    {"DelAtEndColumnDoesNothing", Process, {{1, 6, k22}, {1, 29, "z"}}, 1, 28, {kDel},
     {{1, 6, k22}, {1, 29, "z"}}, 1, 28, {}, 1},
    {"ShiftInsOpensBlankLine", Process,
     {{1, 6, "a"}, {2, 6, "b"}, {3, 6, "c"}, {4, 6, "d"}, {5, 6, "e"}, {6, 6, "f"}}, 2, 8,
     {kShiftIns}, {{1, 6, "a"}, {3, 6, "b"}, {4, 6, "c"}, {5, 6, "d"}, {6, 6, "e"}}, 2, 8, {}, 0},
    {"ShiftInsInDecisionKeepsLabels", DecisionRight,
     {{1, 13, "a"}, {2, 9, "b"}, {3, 9, "c"}, {4, 13, "d"}, {5, 18, "YES"}, {6, 29, "NO"}}, 2, 9,
     {kShiftIns}, {{1, 13, "a"}, {3, 9, "b"}, {4, 9, "c"}, {5, 18, "YES"}, {6, 29, "NO"}}, 2, 9, {},
     0},
    {"ShiftDelClearsToLineEnd", Process, {{1, 6, "HELLO WORLD"}, {1, 29, "zz"}, {2, 6, "next"}}, 1,
     11, {kShiftDel}, {{1, 6, "HELLO"}, {2, 6, "next"}}, 1, 11, {}, 0},
    {"ShiftDelRemovesEmptiedLine", Process, {{1, 6, "FIRST"}, {2, 6, "SECOND"}, {3, 6, "THIRD"}}, 1,
     6, {kShiftDel}, {{1, 6, "SECOND"}, {2, 6, "THIRD"}}, 1, 6, {}, 0},
    {"ShiftDelInDecisionClosesUpToLineFour", DecisionLeft,
     {{1, 13, "a"}, {2, 9, "b"}, {3, 9, "c"}, {4, 13, "d"}, {5, 18, "YES"}, {6, 2, "NO"}}, 2, 9,
     {kShiftDel}, {{1, 13, "a"}, {2, 9, "c"}, {3, 13, "d"}, {5, 18, "YES"}, {6, 2, "NO"}}, 2, 9, {},
     0},
    {"ShiftDelOnBottomLabelLeavesOtherLines", DecisionLeft,
     {{1, 13, "a"}, {2, 9, "b"}, {5, 18, "YES"}, {6, 2, "NO"}}, 5, 18, {kShiftDel},
     {{1, 13, "a"}, {2, 9, "b"}, {6, 2, "NO"}}, 5, 18, {}, 0},
    {"ShiftDelOnSideLabelLeavesOtherLines", DecisionRight,
     {{1, 13, "a"}, {4, 13, "d"}, {5, 18, "YES"}, {6, 29, "NO"}}, 6, 29, {kShiftDel},
     {{1, 13, "a"}, {4, 13, "d"}, {5, 18, "YES"}}, 6, 29, {}, 0},
    {"ShiftDelAtEndColumn32ChangesNothing", FreeText, {{1, 2, k30}, {2, 2, "next"}}, 1, 32,
     {kShiftDel}, {{1, 2, k30}, {2, 2, "next"}}, 1, 32, {}, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase; failures then show the name instead of raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineOperation : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineOperation, ChangesLineCursorAndTone) {
  const LineCase& c = GetParam();
  test::TestEditor t;
  t.start();
  Editor& e = t.e;
  e.page.cellSymbol[1][1] = c.symbol;
  const auto before = linesOf(c.before);
  for (int k = 1; k <= 6; ++k) e.page.cellText[1][k] = before[static_cast<size_t>(k)];
  e.st.currentSymbol = c.symbol;
  e.st.currentCell = 1;
  e.st.currentField = static_cast<int16_t>(c.field);
  // The row comes from the field table, so that row and field agree as they would after real
  // cursor movement.
  e.st.textRow = e.fields.fieldRow[c.symbol][c.field];
  e.st.textCol = static_cast<int16_t>(c.col);
  // The screen has to match the state before the first key, text and cursor block included,
  // because the pixel comparison at the end would count anything missing or left over.
  clearScreen(e.scr);
  drawFieldTexts(e);
  toggleTextCursor(e);

  // State carries over from key to key, which the case of Ins followed by Del relies on.
  for (const Key& k : c.keys) {
    e.st.keyChar = k.ch;
    e.st.keyScan = k.scan;
    e.st.keyShift = static_cast<int16_t>(k.shift);
    dispatchKey(e);
  }

  const auto after = linesOf(c.after);
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("line " + std::to_string(k));
    // Compares the whole line and not just the field, so text beyond the field's end, such as a
    // character pushed to position 28, counts too.
    EXPECT_EQ(std::string(e.page.cellText[1][k].all()), std::string(after[static_cast<size_t>(k)].all()));
  }
  EXPECT_EQ(e.st.currentField, c.fieldAfter);
  EXPECT_EQ(e.st.textRow, e.fields.fieldRow[c.symbol][c.fieldAfter]);
  EXPECT_EQ(e.st.textCol, c.colAfter);
  std::vector<std::pair<int, int>> tones;
  for (int f : c.tones) tones.emplace_back(f, 1);
  EXPECT_EQ(t.tone.tones, tones);
  EXPECT_EQ(e.st.chartSaved, c.savedAfter);

  // The screen shows what is stored, with one cursor block where it stands.
  test::TestEditor ref;
  // This only proves that screen and store agree; whether the store itself is right was settled by
  // the checks above.
  ref.start();
  clearScreen(ref.e.scr);
  drawExpectedFields(ref, e);
  EXPECT_EQ(fieldAreaDifference(e.scr, ref.e.scr), 0);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(TextEntry, LineOperation, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextEntry, TextKeysInEmptyCellDoNothing) {
  // Shift+Ins is left out on purpose: it does move stored lines in such a cell, as the next test
  // shows.
  const std::vector<Key> keys = {chr('a'), chr(' '), kEnter, kShiftEnter, kBackspace, kIns, kDel, kShiftDel};
  for (SymbolCode s : {Empty, LineDown}) {
    for (const Key& k : keys) {
      SCOPED_TRACE(std::to_string(s) + " scan " + std::to_string(k.scan));
      test::TestEditor t;
      t.start();
      Editor& e = t.e;
      e.page.cellSymbol[1][1] = s;
      e.page.cellText[1][1] = TextLine::of("Xhidden");
      e.st.currentSymbol = s;
      e.st.currentCell = 1;
      e.st.currentField = 1;
      e.st.textCol = 0;
      // Copies taken before the key; the whole screen is compared afterwards, not just the field
      // area.
      const Screen screenBefore = e.scr;
      const ChartPage pageBefore = e.page;
      e.st.keyChar = k.ch;
      e.st.keyScan = k.scan;
      e.st.keyShift = static_cast<int16_t>(k.shift);
      dispatchKey(e);
      EXPECT_EQ(e.page.cellText, pageBefore.cellText);
      EXPECT_EQ(e.st.textCol, 0);
      EXPECT_EQ(e.st.chartSaved, 1);
      EXPECT_TRUE(t.tone.tones.empty());
      EXPECT_EQ(e.scr.bits, screenBefore.bits);
    }
  }
}

// Shift+Ins moves the stored lines of a cell without text all the same, and
// shows nothing.
TEST(TextEntry, ShiftInsInEmptyCellShiftsStoredLinesOnly) {
  test::TestEditor t;
  t.start();
  Editor& e = t.e;
  e.page.cellText[1][1] = TextLine::of("Xone");
  e.page.cellText[1][6] = TextLine::of("Xsix");
  e.st.currentSymbol = kEmptySymbol;
  e.st.currentCell = 1;
  e.st.currentField = 1;
  e.st.textCol = 0;
  const Screen screenBefore = e.scr;
  insertBlankLine(e);
  EXPECT_EQ(e.page.cellText[1][1], TextLine::blank());
  EXPECT_EQ(e.page.cellText[1][2], TextLine::of("Xone"));
  EXPECT_EQ(e.page.cellText[1][6], TextLine::blank());
  EXPECT_EQ(e.scr.bits, screenBefore.bits);
}

// A line typed through the editor loop stays 31 characters with "X" first,
// whatever is typed and shifted.
TEST(TextEntry, LinesKeepTheirMarkThroughEveryOperation) {
  test::TestEditor t;
  t.start();
  Editor& e = t.e;
  e.page.cellSymbol[1][1] = FreeText;
  e.st.currentSymbol = FreeText;
  e.st.currentCell = 1;
  e.st.currentField = 1;
  e.st.textRow = 4;
  e.st.textCol = 2;
  const std::vector<Key> keys = {chr('w'), kIns, kBackspace, kBackspace, kShiftIns, kDel, kShiftDel,
                                 kEnter, kShiftEnter, kBackspace, chr('q'), kShiftDel};
  // Forty rounds of twelve keys let the cursor wander through the fields, so the same key meets
  // blank, filled and shifted lines.
  for (int round = 0; round < 40; ++round)
    for (const Key& k : keys) {
      e.st.keyChar = k.ch;
      e.st.keyScan = k.scan;
      e.st.keyShift = static_cast<int16_t>(k.shift);
      dispatchKey(e);
      // Checked after every key, and fatal, so the run stops at the first key that breaks a line.
      // The cursor bounds are the first FreeText column, 2, and its end column, 32.
      for (int n = 1; n <= 6; ++n) ASSERT_EQ(e.page.cellText[1][n].at(1), 'X');
      ASSERT_GE(e.st.textCol, 2);
      ASSERT_LE(e.st.textCol, 32);
    }
}

}  // namespace
}  // namespace kestra
