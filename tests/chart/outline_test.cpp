// The chart in words: the outline of charts of every shape, the words of a
// cell, and what an announcement says after a key.
#include "chart/outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbols/catalogue.h"

namespace kestra {
namespace {

// The table is loaded on the first call and shared by every later one, so the fixtures and the
// tests read the same field columns.
const TextFieldTable& fields() {
  static const TextFieldTable t = [] {
    TextFieldTable f;
    loadTextFieldTable(f);
    return f;
  }();
  return t;
}

// A symbol in a cell with its fields' texts (field 1, 2, ...), each written
// where the zoom window shows that field.
struct Placed {
  // Page, row and column count from 1. A field past the end of texts is left unwritten, and an
  // empty text only holds a place: in the decision case below, the empty strings put "YES" in
  // field 5 and "NO" in field 6.
  int page, row, col;
  SymbolCode code;
  std::vector<std::string> texts = {};
};

// Builds the document in two passes. The first makes enough pages for the highest page number, so
// that the second can take doc.page(c.page) in whatever order the cells are listed. A lone cell on
// page 3 gives a document of three pages, the first two empty.
ChartDocument documentOf(const std::vector<Placed>& cells) {
  ChartDocument doc;
  for (const Placed& c : cells)
    if (c.page > doc.pageCount()) doc.pages.resize(static_cast<size_t>(c.page));
  for (const Placed& c : cells) {
    DocumentCell& cell = doc.page(c.page).cell(c.row, c.col);
    cell.symbol = c.code;
    for (size_t j = 0; j < c.texts.size(); ++j) {
      const int f = static_cast<int>(j) + 1;
      cell.line(f).put(fields().fieldCol[static_cast<size_t>(c.code)][static_cast<size_t>(f)], c.texts[j]);
    }
  }
  return doc;
}

// Takes the graph of the whole document; the page range test calls buildFlowGraph with a first and
// last page instead.
FlowGraph graphOf(const ChartDocument& doc) { return buildFlowGraph(doc); }

// Outlines the chart from page 1 to its last page. The title comes from chartTitle, and the
// expected texts show both results: the start terminal's words where there is one ("# BEGIN"),
// otherwise the file name ("# chart.kes").
std::string outlineOf(const std::vector<Placed>& cells) {
  const ChartDocument doc = documentOf(cells);
  const FlowGraph g = graphOf(doc);
  return chartOutline(doc, g, 1, doc.pageCount(), chartTitle(g, "chart.kes"));
}

// The outline is compared as one string, so blank lines and the order of items count too. The
// symbol total takes in annotations but not lines, corners, joins or free text: the connector case
// places six cells and expects 5. A "From" entry is expected only for a source other than the item
// just above, so in the decision case row 4, column 2 names 'WAIT' but not the decision listed
// before it.
TEST(Outline, ChartsOfEveryShapeReadInFlowOrder) {
  const struct {
    const char* name;
    std::vector<Placed> cells;
    std::string outline;
  } cases[] = {
      {"an empty chart", {}, "# chart.kes\n\nOne page, 0 symbols.\n\n## Page 1\n\nNothing on this page.\n"},
      {"a chain from start to end, listed in flow order however it is laid out",
       {{1, 1, 1, TerminalStart, {"BEGIN"}}, {1, 2, 1, CornerTopRight}, {1, 2, 2, CornerBottomLeft},
        {1, 3, 2, Process, {"SORT THE", "FILES"}}, {1, 4, 2, TerminalEnd, {"END"}}},
       "# BEGIN\n\nOne page, 3 symbols.\n\n## Page 1\n\n"
       "### Flow from row 1, column 1\n\n"
       "1. Row 1, column 1: Start terminal 'BEGIN'\n"
       "   - Next: page 1, row 3, column 2, Process 'SORT THE FILES'\n"
       "2. Row 3, column 2: Process 'SORT THE FILES'\n"
       "   - Next: page 1, row 4, column 2, End terminal 'END'\n"
       "3. Row 4, column 2: End terminal 'END'\n"},
      {"a decision whose branches join again, with an untitled process",
       {{1, 1, 2, DecisionRight, {"", "FULL?", "", "", "YES", "NO"}}, {1, 1, 3, CornerBottomLeft},
        {1, 2, 3, Process, {"WAIT"}}, {1, 3, 3, CornerTopLeft}, {1, 2, 2, LineDown}, {1, 3, 2, JoinFromRight},
        {1, 4, 2, Process}},
       "# chart.kes\n\nOne page, 3 symbols.\n\n## Page 1\n\n"
       "### Flow from row 1, column 2\n\n"
       "1. Row 1, column 2: Decision 'FULL?'\n"
       "   - YES: page 1, row 4, column 2, Process\n"
       "   - NO: page 1, row 2, column 3, Process 'WAIT'\n"
       "2. Row 4, column 2: Process\n"
       "   - From page 1, row 2, column 3, Process 'WAIT'\n"
       "3. Row 2, column 3: Process 'WAIT'\n"
       "   - From page 1, row 1, column 2, Decision 'FULL?' (NO)\n"
       "   - Next: page 1, row 4, column 2, Process\n"
       "\n## Warnings\n\n- Page 1, row 1, column 2: the line at the top edge leads nowhere\n"
       "- Page 1, row 4, column 2: the line at the bottom edge leads nowhere\n"},
      {"connectors across pages name their partner's place; free text and notes beside",
       {{1, 1, 1, FreeText, {"PAYROLL"}}, {1, 1, 2, TerminalStart, {"GO"}}, {1, 2, 2, SplitConnectorAbove, {"K7", "2"}},
        {1, 2, 3, Annotation, {"TO PAGE 2"}}, {2, 1, 2, Connector, {"K7"}}, {2, 2, 2, TerminalEnd, {"STOP"}}},
       "# GO\n\n2 pages, 5 symbols.\n\n## Page 1\n\nText at row 1, column 1: 'PAYROLL'\n\n"
       "### Flow from row 1, column 2\n\n"
       "1. Row 1, column 2: Start terminal 'GO'\n"
       "   - Next: page 1, row 2, column 2, Connector from above 'K7 2'\n"
       "2. Row 2, column 2: Connector from above 'K7 2'\n"
       "   - Note: 'TO PAGE 2'\n"
       "   - Continues at page 2, row 1, column 2, Connector 'K7'\n"
       "\n## Page 2\n\n"
       "### Flow from row 1, column 2\n\n"
       "1. Row 1, column 2: Connector 'K7'\n"
       "   - Continued from page 1, row 2, column 2, Connector from above 'K7 2'\n"
       "   - Next: page 2, row 2, column 2, End terminal 'STOP'\n"
       "2. Row 2, column 2: End terminal 'STOP'\n"},
      {"a loop with no way in starts at its first symbol; loose pieces are warnings",
       {{1, 1, 1, CornerBottomRight}, {1, 1, 2, CornerBottomLeft}, {1, 2, 1, Process, {"A"}}, {1, 2, 2, LineDown},
        {1, 3, 1, CornerTopRight}, {1, 3, 2, CornerTopLeft}, {1, 6, 4, LineAcross}, {1, 8, 3, Annotation, {"ALONE"}}},
       "# chart.kes\n\nOne page, 2 symbols.\n\n## Page 1\n\n"
       "### Flow from row 2, column 1\n\n"
       "1. Row 2, column 1: Process 'A'\n"
       "   - From page 1, row 2, column 1, Process 'A'\n"
       "   - Next: page 1, row 2, column 1, Process 'A'\n\n"
       "### Flow from row 8, column 3\n\n"
       "1. Row 8, column 3: Annotation 'ALONE'\n"
       "\n## Warnings\n\n"
       "- Page 1, row 6, column 4: the line at the left edge leads nowhere\n"
       "- Page 1, row 6, column 4: the line at the right edge leads nowhere\n"
       "- Page 1, row 6, column 4: no flow runs through this line\n"
       "- Page 1, row 8, column 3: the annotation has no symbol on its left\n"},
  };
  // EXPECT_EQ carries on after a failure, so the trace is what tells which chart a difference
  // belongs to.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outlineOf(c.cells), c.outline);
  }
}

// The graph and the outline must be given the same range, here page 3 alone. The heading then sets
// the range against the whole chart ("page 3 of 3"), and the warnings keep the chart's own page
// number rather than counting from the start of the range.
TEST(Outline, APageRangeSaysWhichPagesOfTheChartItHolds) {
  const ChartDocument doc = documentOf({{3, 1, 1, Process, {"X"}}});
  const FlowGraph g = buildFlowGraph(doc, 3, 3);
  EXPECT_EQ(chartOutline(doc, g, 3, 3, "c"),
            "# c\n\nOne page (page 3 of 3), 1 symbol.\n\n## Page 3\n\n### Flow from row 1, column 1\n\n"
            "1. Row 1, column 1: Process 'X'\n\n## Warnings\n\n"
            "- Page 3, row 1, column 1: the line at the top edge leads nowhere\n"
            "- Page 3, row 1, column 1: the line at the bottom edge leads nowhere\n");
}

TEST(Outline, TextIsWrittenInUtf8) {
  // The chart holds one byte per character, and both of these lie outside ASCII, so each has to
  // become a two-byte sequence in the outline. Only the item's text is searched for, because the
  // title, headings and warnings are covered elsewhere.
  const std::string outline = outlineOf({{1, 1, 1, Process, {"50\xF8 \x81"}}});  // degree sign, u umlaut
  EXPECT_NE(outline.find("Process '50\u00B0 \u00FC'"), std::string::npos) << outline;
}

// The annotation is seen from both sides: the process at row 2, column 1 quotes it as its note,
// and the annotation's own cell names that process. An untitled symbol has no quotes ("End
// terminal."), a line gives only its name, and a cell that was never filled reads as empty.
TEST(CellWords, NameTheCellItsTextAndWhereItsFlowComesFromAndGoes) {
  const ChartDocument doc =
      documentOf({{1, 1, 1, TerminalStart, {"BEGIN"}}, {1, 2, 1, Process, {"SORT"}}, {1, 3, 1, TerminalEnd},
                  {1, 2, 2, Annotation, {"FAST"}}, {1, 5, 3, FreeText, {"TITLE"}}, {1, 6, 3, LineDown}});
  const FlowGraph g = graphOf(doc);
  const struct {
    int row, col;
    std::string words;
  } cases[] = {
      {2, 1, "Page 1, row 2, column 1: Process 'SORT', note: 'FAST'. From page 1, row 1, column 1, Start terminal "
             "'BEGIN'. Next: page 1, row 3, column 1, End terminal."},
      {2, 2, "Page 1, row 2, column 2: Annotation 'FAST', a note on page 1, row 2, column 1, Process 'SORT'."},
      {5, 3, "Page 1, row 5, column 3: Free text 'TITLE'."},
      {6, 3, "Page 1, row 6, column 3: Line down."},
      {9, 4, "Page 1, row 9, column 4: empty."},
  };
  for (const auto& c : cases) EXPECT_EQ(cellWords(doc, g, 1, c.row, c.col), c.words);
}

// Each case pairs the view before a key with the view after it. The views are copies of one
// another with few changes, so the expected words can come only from what differs.
TEST(Announcement, SaysWhatChangedForThePerson) {
  const ChartDocument doc = documentOf({{1, 1, 1, Process, {"SORT", "FILES"}}});
  const FlowGraph g = graphOf(doc);
  // Page, row and column keep their defaults, which have to be 1 for the first case to read "Page
  // 1, row 1, column 1".
  ScreenView start;
  start.cell = doc.page(1).cell(1, 1);
  start.line = 1;
  ScreenView typed = start;
  // "FILES" fills offsets 0 to 4 from the field's column, so offset 6 leaves one blank between and
  // the line reads back as "FILES X".
  typed.cell.line(2).put(fields().fieldCol[Process][2] + 6, "X");
  typed.line = 2;
  // Row, cell and line have to change together: with the row alone moved, the view would still
  // carry the contents of the cell above.
  ScreenView down = start;
  down.row = 2;
  down.cell = doc.page(1).cell(2, 1);
  down.line = 0;
  // Copied from down and compared with down, so the message is the only difference; asking is made
  // the same way for the prompt.
  ScreenView message = down;
  message.message = "NOTHING TO UNDO";
  ScreenView asking = down;
  asking.prompt = "Save chart as: MY";
  ScreenView title;
  title.workspace = false;
  title.screenText = "KESTRA Press any key.";
  const struct {
    const char* name;
    // Null means that there was no earlier view, and the cell is then described in full.
    const ScreenView* before;
    const ScreenView& now;
    std::string said;
  } cases[] = {
      {"the first look names the cell", nullptr, start, "Page 1, row 1, column 1: Process 'SORT FILES'."},
      {"nothing changed", &start, start, ""},
      {"typing reads back the line", &start, typed, "Line 2: FILES X"},
      {"the cursor moved to an empty cell", &start, down, "Page 1, row 2, column 1: empty."},
      {"a message", &down, message, "NOTHING TO UNDO"},
      {"a prompt with what has been typed", &down, asking, "Save chart as: MY"},
      {"a text screen is read whole", &down, title, "KESTRA Press any key."},
      {"back on the workspace", &title, down, "Page 1, row 2, column 1: empty."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The graph is handed over through a function that returns a reference. Without the written
    // return type the lambda would return a copy of g.
    EXPECT_EQ(announcement(c.before, c.now, doc, [&]() -> const FlowGraph& { return g; }), c.said);
  }
}

}  // namespace
}  // namespace kestra
