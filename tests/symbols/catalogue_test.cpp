/*
 * Checks the table of symbol facts and the table of text fields against values written out by
 * hand. The field tests each load a table of their own and index it by symbol code and field, both
 * counted from 1, so slot 0 is not looked at. A field's row also carries the marks: 999 in field 1
 * for a symbol without text, and 0 after the last field. The last test joins the two tables,
 * holding each symbol's facts to its code and to its field count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "symbols/catalogue.h"

namespace kestra {
namespace {

TextFieldTable loaded() {
  TextFieldTable t;
  loadTextFieldTable(t);
  return t;
}

TEST(SymbolCatalogue, EveryCodeHasItsOwnName) {
  std::set<std::string> names;
  for (int c = 1; c <= kSymbolCount; ++c) {
    const std::string name(symbolName(static_cast<SymbolCode>(c)));
    EXPECT_FALSE(name.empty()) << c;
    names.insert(name);
  }
  // The set drops duplicates, so 30 entries after 30 inserts mean that no two codes share a name.
  EXPECT_EQ(names.size(), 30u);
  EXPECT_EQ(symbolName(Process), "Process");
  EXPECT_EQ(symbolName(DecisionRight), "DecisionRight");
  EXPECT_EQ(symbolName(ConnectorJoin), "ConnectorJoin");
  EXPECT_EQ(symbolName(Empty), "Empty");
  // The codes just outside the range, 0 and 31, give an empty name.
  EXPECT_EQ(symbolName(0), "");
  EXPECT_EQ(symbolName(31), "");
}

TEST(TextFieldTable, CodesWithoutTextAreMarked999WithNothingAfter) {
  const TextFieldTable t = loaded();
  for (int c = 1; c <= kSymbolCount; ++c) {
    const bool none = (c >= 11 && c <= 20) || c == 30;
    EXPECT_EQ(takesText(t, static_cast<SymbolCode>(c)), !none) << c;
    if (!none) continue;
    // The mark stands where the row of field 1 would be, and fieldCount() has to give 0 for it
    // instead of counting it as a field.
    EXPECT_EQ(t.fieldRow[c][1], 999) << c;
    EXPECT_EQ(fieldCount(t, static_cast<SymbolCode>(c)), 0) << c;
    for (int j = 1; j <= 6; ++j) {
      // Slot 1 of the row holds the 999, so the rows are checked for 0 from slot 2 on.
      if (j > 1) {
        EXPECT_EQ(t.fieldRow[c][j], 0) << c << "/" << j;
      }
      EXPECT_EQ(t.fieldCol[c][j], 0) << c << "/" << j;
      EXPECT_EQ(t.fieldLen[c][j], 0) << c << "/" << j;
    }
  }
}

TEST(TextFieldTable, FieldCountsAndEndMarks) {
  const TextFieldTable t = loaded();
  // Field counts of the catalogue; 0 for codes without text.
  const int counts[kSymbolCount + 1] = {0, 3, 3, 4, 3, 6, 6, 3, 3, 4, 3,  // 1..10
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // 11..20
                                        1, 1, 1, 2, 2, 2, 1, 5, 6, 0};    // 21..30
  for (int c = 1; c <= kSymbolCount; ++c) {
    const auto code = static_cast<SymbolCode>(c);
    EXPECT_EQ(fieldCount(t, code), counts[c]) << c;
    if (!takesText(t, code)) continue;
    const int n = counts[c];
    // A field in use needs a row above 0, since a row of 0 ends the list.
    for (int j = 1; j <= n; ++j) EXPECT_GT(t.fieldRow[c][j], 0) << c << "/" << j;
    // The end mark and everything after it are 0; six fields have no end mark.
    for (int j = n + 1; j <= 6; ++j) {
      EXPECT_EQ(t.fieldRow[c][j], 0) << c << "/" << j;
      EXPECT_EQ(t.fieldCol[c][j], 0) << c << "/" << j;
      EXPECT_EQ(t.fieldLen[c][j], 0) << c << "/" << j;
    }
  }
  for (int c : {5, 6, 29}) EXPECT_NE(t.fieldRow[c][6], 0) << c;
}

TEST(TextFieldTable, FieldsLieInsideTheWindowAndTheTextLine) {
  const TextFieldTable t = loaded();
  int widest = 0, narrowest = 99;
  for (int c = 1; c <= kSymbolCount; ++c)
    for (int j = 1; j <= fieldCount(t, static_cast<SymbolCode>(c)); ++j) {
      EXPECT_GE(t.fieldRow[c][j], 4) << c << "/" << j;
      EXPECT_LE(t.fieldRow[c][j], 9) << c << "/" << j;
      EXPECT_GE(t.fieldCol[c][j], 2) << c << "/" << j;
      // The last column of a field is col + len - 1: code 29 starts at 2 with length 30 and ends
      // at 2 + 30 - 1 = 31, just on the limit.
      EXPECT_LE(t.fieldCol[c][j] + t.fieldLen[c][j] - 1, 31) << c << "/" << j;
      widest = std::max(widest, static_cast<int>(t.fieldLen[c][j]));
      narrowest = std::min(narrowest, static_cast<int>(t.fieldLen[c][j]));
    }
  EXPECT_EQ(widest, 30);
  EXPECT_EQ(narrowest, 2);
  EXPECT_EQ(t.fieldCol[29][1], 2);
  EXPECT_EQ(t.fieldLen[29][1], 30);
  for (int c : {24, 25, 26}) {
    EXPECT_EQ(t.fieldLen[c][2], 2) << c;
    EXPECT_EQ(t.fieldCol[c][2], 16) << c;
  }
}

TEST(TextFieldTable, EntriesAsListed) {
  const TextFieldTable t = loaded();
  struct Entry {
    int code, field, row, col, len;
  };
  const Entry entries[] = {
      {1, 1, 5, 6, 22},  {2, 3, 7, 8, 18},  {3, 1, 4, 6, 22},  {3, 4, 8, 6, 22},  {4, 2, 6, 7, 20},
      {5, 1, 4, 13, 8},  {5, 5, 9, 18, 3},  {5, 6, 5, 2, 3},   {6, 6, 5, 29, 3},  {7, 1, 5, 9, 16},
      {8, 3, 8, 6, 22},  {9, 4, 7, 12, 14}, {10, 3, 6, 6, 22}, {21, 1, 6, 8, 18}, {22, 1, 6, 8, 18},
      {23, 1, 6, 15, 4}, {24, 1, 5, 15, 4}, {25, 2, 7, 16, 2}, {27, 1, 6, 6, 4},  {28, 5, 8, 5, 26},
      {29, 6, 9, 2, 30},
  };
  for (const Entry& x : entries) {
    EXPECT_EQ(t.fieldRow[x.code][x.field], x.row) << x.code << "/" << x.field;
    EXPECT_EQ(t.fieldCol[x.code][x.field], x.col) << x.code << "/" << x.field;
    EXPECT_EQ(t.fieldLen[x.code][x.field], x.len) << x.code << "/" << x.field;
  }
}

TEST(TextFieldTable, LoadingTwiceGivesTheSameTable) {
  const TextFieldTable once = loaded();
  TextFieldTable t;
  // Leftovers everywhere must not survive a load.
  for (auto* a : {&t.fieldRow, &t.fieldCol, &t.fieldLen})
    for (auto& row : *a) row.fill(77);
  // A load has to write the unused slots as well, or a 77 would be left after the end mark; the
  // second load must change nothing.
  loadTextFieldTable(t);
  loadTextFieldTable(t);
  EXPECT_EQ(t.fieldRow, once.fieldRow);
  EXPECT_EQ(t.fieldCol, once.fieldCol);
  EXPECT_EQ(t.fieldLen, once.fieldLen);
}

// The rows agree with what else is known of each symbol: decisions are the
// two with exit labels, line pieces carry lines across two of their edges,
// the flow's nodes have a shape in either graph text.
TEST(SymbolCatalogue, RowsHoldEachSymbolsFacts) {
  for (int c = 1; c <= kSymbolCount; ++c) {
    const auto code = static_cast<SymbolCode>(c);
    const SymbolFacts& f = symbolFacts(code);
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.name, symbolName(code));
    EXPECT_EQ(f.decision, code == DecisionLeft || code == DecisionRight);
    if (f.decision) {
      EXPECT_EQ(fieldCount(builtInTextFields(), code), 6);
    }
    EXPECT_FALSE(f.dotAttributes.empty());
    // A symbol has either a named Mermaid shape or a bracket pair, not both and not neither: with
    // a shape both brackets must be empty, without one at least one bracket must be there.
    EXPECT_NE(f.mermaidShape.empty(), f.mermaidOpen.empty() && f.mermaidClose.empty());
    const auto roles = [&](EdgeRole r) { return std::count(f.edges.begin(), f.edges.end(), r); };
    if (f.linePiece) {
      // Wire and Through count alike here; what matters is that exactly two edges carry the line.
      EXPECT_EQ(roles(EdgeRole::Wire) + roles(EdgeRole::Through), 2);
    }
    if (!f.flowNode && !f.linePiece) {
      EXPECT_EQ(roles(EdgeRole::None), 4);
    }
    // The range test relies on the connector codes being consecutive.
    EXPECT_EQ(f.connector != ConnectorFlow::None, code >= Connector && code <= ConnectorJoin);
  }
  // Addresses are compared, not contents: codes out of range, negative ones included, share the
  // row of Empty.
  EXPECT_EQ(&symbolFacts(0), &symbolFacts(Empty));
  EXPECT_EQ(&symbolFacts(-4), &symbolFacts(Empty));
  EXPECT_EQ(&symbolFacts(31), &symbolFacts(Empty));
}

}  // namespace
}  // namespace kestra
