// The page record and the chart file as bytes: what the writers put out,
// and what the untrusting readers make of damaged, edited and foreign text.
#include <gtest/gtest.h>

#include <string>

#include "chart/chart_file.h"
#include "chart/page_record.h"
#include "symbols/catalogue.h"

namespace kestra {
namespace {

// Byte 254 as a one-character string. In a record it stands in place of a blank text field, while
// a field with text is written out in full, so a symbol with three fields of which the second is
// filled gives 254, the text, 254. The cast makes the narrowing explicit, since char may be
// signed.
const std::string kFE(1, static_cast<char>(254));

// A blank cell is the code 30 on a line of its own with no text line after it, which makes six
// bytes.
std::string emptyCells(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += " 30 \r\n";
  return out;
}

// A page with text in every field of every cell and a code of each kind.
DocumentPage filledPage(int mark) {
  // Symbols run through the codes from 1 to kSymbolCount, and mark shifts them, so two marks put
  // different codes and words into the same cell. Fields where n + k is a multiple of four stay
  // blank, for instance field 3 of cell 1, so that blank and filled fields are mixed within one
  // record.
  DocumentPage page;
  for (int n = 1; n <= kCells; ++n) {
    DocumentCell& cell = page.cells[static_cast<size_t>(n - 1)];
    cell.symbol = static_cast<SymbolCode>((n + mark) % kSymbolCount + 1);
    const int fields = fieldCount(builtInTextFields(), cell.symbol);
    for (int k = 1; k <= fields; ++k)
      if ((n + k) % 4 != 0) cell.line(k) = TextLine::of("X" + std::to_string(mark) + " cell " + std::to_string(n));
  }
  return page;
}

// The place before the number holds either a space or the minus sign, and a space follows the
// number before CR LF.
TEST(NumberLine, IsWrittenBetweenSpacesOrAfterAMinus) {
  EXPECT_EQ(numberLine(30), " 30 \r\n");
  EXPECT_EQ(numberLine(7), " 7 \r\n");
  EXPECT_EQ(numberLine(-4), "-4 \r\n");
}

// Checks which fields reach the bytes and in which order the cells come.
TEST(PageRecord, WritesCodesAndOnlyTheFieldsOfEachCode) {
  EXPECT_EQ(pageRecord(DocumentPage{}), emptyCells(48));

  DocumentPage page;
  page.cell(1, 1).symbol = Process;  // three fields
  page.cell(1, 1).line(2) = TextLine::of("X     Hello");
  page.cell(1, 1).line(5) = TextLine::of("Xhidden beyond the fields");
  page.cell(12, 4).symbol = Connector;  // one field, in the last cell
  page.cell(12, 4).line(1) = TextLine::of("X             42");
  page.cell(2, 1).symbol = LineAcross;  // no fields: no text line
  // Cell (2,1) comes straight after cell (1,1), so the record goes down a column before it moves
  // to the next one. The count adds up to a whole page: 1 + 1 + 45 empty + 1 = 48 cells.
  EXPECT_EQ(pageRecord(page), " 1 \r\n" + kFE + std::string(TextLine::of("X     Hello").all()) + kFE + "\r\n" +
                                  " 15 \r\n" + emptyCells(45) + " 23 \r\n" +
                                  std::string(TextLine::of("X             42").all()) + "\r\n");
}

TEST(PageRecord, ReadsBackWhatWasWritten) {
  for (int mark = 0; mark < 3; ++mark) {
    const DocumentPage page = filledPage(mark);
    EXPECT_EQ(pageFromRecord(pageRecord(page)), page) << mark;
  }
}

// Text edited by hand or by other programs: read as the page it stands for.
TEST(PageRecord, ReadsEditedTextAsThePageItMeans) {
  // Two cells carry text, and the last one ends the record, so cutting the final two bytes removes
  // the line end of a text line.
  DocumentPage page;
  page.cell(1, 1).symbol = Process;
  page.cell(1, 1).line(1) = TextLine::of("X    hand written");
  page.cell(12, 4).symbol = Connector;
  page.cell(12, 4).line(1) = TextLine::of("X             42");
  const std::string bytes = pageRecord(page);
  auto without = [](std::string s, char c) {
    std::erase(s, c);
    return s;
  };
  std::string otherStart = bytes;
  otherStart[otherStart.find("X    hand")] = 'Y';
  std::string stripped = bytes;  // trailing spaces of a field cut away
  // The padded field is replaced by its bare words. It is the one field of its line, so nothing
  // but padding is lost.
  stripped.replace(stripped.find("X             42"), kLineLength, "X             42");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"LF line ends", without(bytes, '\r')},
      {"no final line end", bytes.substr(0, bytes.size() - 2)},
      {"a line not starting with X", otherStart},
      {"a field cut short at the end of its line", stripped},
  };
  for (const auto& c : cases) EXPECT_EQ(pageFromRecord(c.bytes), page) << c.name;
}

// The second cell is damaged: the reading fails, the first cell is read and
// every cell from the damaged one on is empty.
TEST(PageRecord, DamagedEntryFailsAndLeavesTheRestEmpty) {
  // A sound entry for a Connector, code 23 with its single field, so that the damage always starts
  // at the second cell.
  const std::string firstEntry = " 23 \r\n" + std::string(TextLine::of("X             ab").all()) + "\r\n";
  const std::string fullText(TextLine::of("Xabc").all());
  // Some entries are damaged by what follows them. After "missing text line" the next cell's " 30
  // " stands where the text should be, and "text line lacks a field" gives two fields to a code
  // that has three. With "end of text" the record simply holds 47 entries instead of 48.
  const struct {
    const char* name;
    std::string secondEntry;
  } cases[] = {
      {"code 0", " 0 \r\n"},
      {"code 31", " 31 \r\n"},
      {"negative code", "-1 \r\n"},
      {"fraction", " 2.5 \r\n" + kFE + kFE + kFE + "\r\n"},
      {"letters", " x \r\n"},
      {"empty line", "\r\n"},
      {"huge code", " 99999999999999999999 \r\n"},
      {"code and garbage", " 3 4 \r\n"},
      {"end of text", ""},
      {"missing text line", " 1 \r\n"},
      {"text line ends early", " 1 \r\n" + kFE + fullText.substr(0, 20) + "\r\n"},
      {"text line lacks a field", " 1 \r\n" + kFE + fullText + "\r\n"},
      {"overlong line", " 1 \r\n" + std::string(kMaxLineLength + 1, 'X') + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = firstEntry + c.secondEntry + emptyCells(46);
    EXPECT_THROW(pageFromRecord(bytes), DiskFailure);
    TextIn in;
    in.openText(bytes);
    // The page starts out full, so a cell that the failed reading left untouched would show its
    // old content in the checks below.
    DocumentPage page = filledPage(5);
    try {
      readPageRecord(in, page);
      ADD_FAILURE() << "read";
    } catch (const DiskFailure& failure) {
      // The text comes from memory and the fault lies in its content, so no system error number
      // goes with the failure.
      EXPECT_EQ(failure.errnum, 0);
    }
    EXPECT_EQ(page.cells[0].symbol, Connector);
    EXPECT_EQ(page.cells[0].line(1), TextLine::of("X             ab"));
    for (int n = 2; n <= kCells; ++n) ASSERT_EQ(page.cells[static_cast<size_t>(n - 1)], DocumentCell{}) << n;
  }
}

TEST(PageRecord, LinesBeyondACodesFieldsComeBackBlank) {
  DocumentPage page = filledPage(1);
  // The page read into differs from the record just in its sixth lines. Where the code has fewer
  // than six fields the record says nothing about that line, so the reader itself has to blank it.
  for (DocumentCell& cell : page.cells) cell.line(6) = TextLine::of("Xleft over");
  TextIn in;
  const std::string bytes = pageRecord(filledPage(1));
  in.openText(bytes);
  readPageRecord(in, page);
  EXPECT_EQ(page, filledPage(1));
}

TEST(ChartFile, IsTheCountAndThenEachPagesRecord) {
  ChartDocument chart;
  EXPECT_EQ(chartFileBytes(chart), " 1 \r\n" + emptyCells(48));
  // Five bytes for the count line and 48 times six for the empty cells: 5 + 288 = 293.
  EXPECT_EQ(chartFileBytes(chart).size(), 293u);
  chart.pages = {filledPage(1), filledPage(2), DocumentPage{}};
  const std::string bytes = chartFileBytes(chart);
  EXPECT_EQ(bytes, " 3 \r\n" + pageRecord(filledPage(1)) + pageRecord(filledPage(2)) + emptyCells(48));
  EXPECT_EQ(chartFromBytes(bytes), chart);
}

TEST(ChartFile, HeaderIsOneWholeCountOfAtLeastOne) {
  // Spaces around the number, a plus sign and a bare LF are accepted. Words after the number,
  // zero, a negative count and an empty line are refused.
  const struct {
    std::string header;
    long count;  // 0: refused
  } cases[] = {
      {" 2 \r\n", 2}, {"2\n", 2}, {"   7   \r\n", 7}, {"+3 \r\n", 3}, {" 0 \r\n", 0},
      {"-1 \r\n", 0}, {"two\r\n", 0}, {"2 pages\r\n", 0}, {"", 0}, {"\r\n", 0},
  };
  for (const auto& c : cases) {
    TextIn in;
    in.openText(c.header);
    if (c.count == 0) {
      EXPECT_THROW(readChartHeader(in), DiskFailure) << c.header;
    } else {
      EXPECT_EQ(readChartHeader(in), c.count) << c.header;
    }
  }
}

TEST(ChartFile, WholeChartReaderNamesWhatItRefused) {
  const std::string page = pageRecord(filledPage(3));
  // Page 0 means that the header was refused before a page was reached; otherwise it is the number
  // of the page that failed, counted from 1. The count is reported as soon as it could be read, so
  // 21 pages gives page 0 with count 21.
  const struct {
    const char* name;
    std::string bytes;
    int page;
    long count;
  } cases[] = {
      {"no header", "chart\r\n" + page, 0, 0},
      {"21 pages", " 21 \r\n" + page, 0, 21},
      {"second page missing", " 2 \r\n" + page, 2, 2},
      {"first page damaged", " 2 \r\n 99 \r\n" + page, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      chartFromBytes(c.bytes);
      ADD_FAILURE() << "read";
    } catch (const UnreadableChart& failure) {
      EXPECT_EQ(failure.page, c.page);
      EXPECT_EQ(failure.pageCount, c.count);
      EXPECT_EQ(failure.tooManyPages(), c.count > kMaxPages);
    }
  }
  // Twenty pages are a chart; what follows the last record is not read.
  ChartDocument twenty;
  // The largest count accepted, one below the refused 21 above.
  twenty.pages.assign(kMaxPages, filledPage(4));
  EXPECT_EQ(chartFromBytes(chartFileBytes(twenty) + "anything"), twenty);
}

}  // namespace
}  // namespace kestra
