// kestra-render's vector pages and flow graphs, end to end, checked with the
// tools people open them with: xmllint, rsvg-convert, pdftotext, pdffonts,
// Graphviz.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/page_record.h"
#include "frontends/headless/unattended.h"
#include "model/model.h"
#include "platform/files.h"
#include "store/page_store.h"
#include "support/replay_support.h"
#include "support/temp_folder.h"
#include "export/vector_output.h"
#include "symbols/catalogue.h"
#include "symbols/text_fields.h"

namespace kestra {
namespace {

using Ran = test::ShellRun;

Ran shell(const test::TempFolder& dir, const std::string& command) { return test::runShell(dir.path(), command); }

Ran render(const test::TempFolder& dir, const std::string& args) {
  return shell(dir, std::string("'") + KESTRA_RENDER_EXE + "' " + args);
}

// Takes the bare name, adds the extension and quotes the path for the shell.
std::string example(const std::string& name) {
  return "'" + std::string(KESTRA_SOURCE_DIR) + "/examples/" + name + ".kes'";
}

// Single quotes keep spaces and dollar signs from the shell. The path must not hold a single quote
// itself, which would end the quoting early.
std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// A chart file of the given pages.
void saveChart(const std::filesystem::path& path, const std::vector<ChartPage>& pages) {
  // The file starts with the number of pages between two spaces and a CR LF, then one record
  // follows for each page in order. The file is closed before returning, so a command can read it
  // right away.
  TextOut out;
  out.create(path.string());
  out.write(" " + std::to_string(pages.size()) + " \r\n");
  for (const ChartPage& p : pages) out.write(pageRecord(documentPage(p)));
  out.close();
}

// Fills the arrays over their full size, the unused index 0 included, because rows, columns, cells
// and text lines are counted from 1.
ChartPage emptyPage() {
  ChartPage p;
  for (auto& row : p.cellSymbol) row.fill(kEmptySymbol);
  for (auto& cell : p.cellText) cell.fill(TextLine::blank());
  return p;
}

// Every symbol but free text and the empty cell, without text.
ChartPage everySymbol() {
  ChartPage p = emptyPage();
  // Goes row by row through the four columns: code 6 lands in row 2, column 2, from 5 / 4 + 1 and
  // 5 % 4 + 1.
  for (int code = 1; code < FreeText; ++code) p.cellSymbol[(code - 1) / 4 + 1][(code - 1) % 4 + 1] = static_cast<SymbolCode>(code);
  return p;
}

// Dark pixels of a PNG as rows of booleans, and its size.
struct Picture {
  int width = 0, height = 0;
  std::vector<bool> dark;
  // A point outside the picture counts as light, so covered can look around a pixel at the edge
  // without checks of its own.
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && dark[static_cast<size_t>(y * width + x)];
  }
};

// Returns a picture of size 0 by 0 when the file cannot be read. The tests therefore assert the
// width before they compare pixels.
Picture readPng(const std::filesystem::path& path) {
  Picture p;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    // Cairo may pad its rows, so each row is found through the stride in bytes and not through the
    // width.
    const int stride = cairo_image_surface_get_stride(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        // Each pixel is one 32-bit number with alpha in the top byte and blue in the lowest. Blue
        // alone serves as the brightness, which is enough for a drawing in black and greys. A
        // fully transparent pixel is 0 in all its bytes and would pass as dark without the look at
        // alpha.
        const uint32_t px = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
        // Premultiplied ARGB: dark and not transparent.
        p.dark.push_back((px >> 24) > 0x80 && (px & 0xFF) < 0x80);
      }
  }
  cairo_surface_destroy(s);
  return p;
}

// The share of a's dark pixels with a dark pixel of b within reach.
double covered(const Picture& a, const Picture& b, int reach) {
  // Works in one direction only: dark pixels of b that a lacks go unnoticed, so the callers ask
  // both ways round. A picture without dark pixels counts as fully covered. With 200 dark pixels,
  // 198 of them near one of b, the share is 0.99, which still fails a check for more than 0.99.
  long dark = 0, near = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (!a.at(x, y)) continue;
      ++dark;
      bool found = false;
      // The search covers a square of side 2 * reach + 1 around the pixel and ends at the first
      // dark pixel found.
      for (int dy = -reach; dy <= reach && !found; ++dy)
        for (int dx = -reach; dx <= reach && !found; ++dx) found = b.at(x + dx, y + dy);
      near += found;
    }
  return dark ? static_cast<double>(near) / static_cast<double>(dark) : 1.0;
}

TEST(RenderExport, VectorPdfHoldsTheCellsTextInAnEmbeddedFont) {
  test::TempFolder dir;
  const auto pdf = dir.path() / "order.pdf";
  const Ran r = render(dir, example("order") + " --vector -o " + quoted(pdf));
  ASSERT_EQ(r.status, 0) << r.err;
  const Ran text = shell(dir, "pdftotext -layout " + quoted(pdf) + " -");
  ASSERT_EQ(text.status, 0) << text.err;
  // Each line of a cell is looked for separately, because pdftotext lays out neighbouring columns
  // on the same output line.
  for (const char* line : {"ORDER ARRIVES", "Enter the order", "in the system", "All items", "in stock?", "YES", "NO",
                           "Reserve the items", "Parcel", "over 30 kg?", "Hand the parcel", "Close the order", "DONE"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line;
  const Ran info = shell(dir, "pdfinfo " + quoted(pdf));
  EXPECT_NE(info.out.find("Pages:           3\n"), std::string::npos) << info.out;
  // The same page is 960 dots at 120 to the inch by 768 at 72 to the inch. In points that makes
  // 960 * 72 / 120 = 576 across and 768 down.
  EXPECT_NE(info.out.find("576 x 768 pts"), std::string::npos) << info.out;
  const Ran fonts = shell(dir, "pdffonts " + quoted(pdf));
  EXPECT_NE(fonts.out.find("DejaVuSansMono"), std::string::npos) << fonts.out;
  // In the table of pdffonts the columns for embedded and subset stand side by side, so the two
  // answers appear together.
  EXPECT_NE(fonts.out.find(" yes yes "), std::string::npos) << "the font is embedded as a subset:\n" << fonts.out;
  const Ran images = shell(dir, "pdfimages -list " + quoted(pdf));
  // When the word does not occur, find and rfind both give npos and so agree.
  EXPECT_EQ(images.out.find("image"), images.out.rfind("image")) << "no page is a picture:\n" << images.out;
}

TEST(RenderExport, SvgPagesAreValidXmlWithTheirTexts) {
  test::TempFolder dir;
  const Ran r = render(dir, example("order") + " -o " + quoted(dir.path() / "order.svg"));
  ASSERT_EQ(r.status, 0) << r.err;
  for (int page = 1; page <= 3; ++page) {
    // Several pages go to numbered files made from the name given: order.svg becomes order-1.svg
    // to order-3.svg.
    const auto svg = dir.path() / ("order-" + std::to_string(page) + ".svg");
    SCOPED_TRACE(svg.string());
    ASSERT_TRUE(std::filesystem::exists(svg));
    // With --noout xmllint only parses the file, and its status says whether the XML is well
    // formed.
    EXPECT_EQ(shell(dir, "xmllint --noout " + quoted(svg)).status, 0);
    EXPECT_EQ(shell(dir, "rsvg-convert " + quoted(svg) + " -o " + quoted(dir.path() / "page.png")).status, 0);
  }
  const std::string first = test::fileBytes(dir.path() / "order-1.svg").value_or("");
  // The ">" and the end tag enclose the whole text, so padding around the words would fail the
  // check.
  EXPECT_NE(first.find(">Enter the order</text>"), std::string::npos);
  EXPECT_NE(first.find(">in the system</text>"), std::string::npos);
  // One page: the name given.
  EXPECT_EQ(render(dir, example("order") + " --pages 2 -o " + quoted(dir.path() / "two.svg")).status, 0);
  EXPECT_NE(test::fileBytes(dir.path() / "two.svg").value_or("").find(">Pick the items</text>"), std::string::npos);
}

TEST(RenderExport, SvgTextIsEscaped) {
  test::TempFolder dir;
  ChartPage p = emptyPage();
  p.cellSymbol[1][1] = Process;
  // Holds all five characters that XML text or attributes may need escaped, and a byte above 7F.
  // The file uses a single-byte character set, so 82 has to come out as the two UTF-8 bytes C3 A9.
  // The spaces that place the text in its field have to be gone in the SVG.
  p.cellText[1][1] = TextLine::of("X    a<b & \"c\" 'd' caf\x82");
  saveChart(dir.path() / "odd.kes", {p});
  const auto svg = dir.path() / "odd.svg";
  ASSERT_EQ(render(dir, quoted(dir.path() / "odd.kes") + " -o " + quoted(svg)).status, 0);
  EXPECT_EQ(shell(dir, "xmllint --noout " + quoted(svg)).status, 0);
  EXPECT_NE(test::fileBytes(svg).value_or("").find(">a&lt;b &amp; &quot;c&quot; &apos;d&apos; caf\xC3\xA9</text>"),
            std::string::npos);
}

// The vector pages, drawn by librsvg (SVG) and poppler (PDF), lie on the
// printed page's dots and the printed dots lie on them: the lines of
// neighbouring cells meet.
TEST(RenderExport, VectorPagesDrawWhatThePrintedPageShows) {
  test::TempFolder dir;
  // Page 2: a line down column 1 and a line across row 6 of columns 2-4.
  ChartPage lines = emptyPage();
  // The two lines run through many cells in a row, so any gap at a cell border shows in the pixel
  // loops for page 2.
  for (int row = 1; row <= kRows; ++row) lines.cellSymbol[row][1] = LineDown;
  for (int col = 2; col <= kCols; ++col) lines.cellSymbol[6][col] = LineAcross;
  saveChart(dir.path() / "all.kes", {everySymbol(), lines});
  ASSERT_EQ(render(dir, quoted(dir.path() / "all.kes") + " -o " + quoted(dir.path() / "printed.png")).status, 0);
  ASSERT_EQ(render(dir, quoted(dir.path() / "all.kes") + " -o " + quoted(dir.path() / "all.svg")).status, 0);
  ASSERT_EQ(render(dir, quoted(dir.path() / "all.kes") + " --vector -o " + quoted(dir.path() / "all.pdf")).status, 0);
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::string n = std::to_string(page);
    // The SVG is drawn at exactly the size of the printed page's dots, with different scales
    // across and down, so that pixel x, y means the same place in both pictures.
    ASSERT_EQ(shell(dir, "rsvg-convert -w 960 -h 768 " + quoted(dir.path() / ("all-" + n + ".svg")) + " -o " +
                             quoted(dir.path() / "vector.png")).status,
              0);
    const Picture printed = readPng(dir.path() / ("printed-" + n + ".png"));
    const Picture vector = readPng(dir.path() / "vector.png");
    ASSERT_EQ(printed.width, 960);
    ASSERT_EQ(vector.width, 960);
    ASSERT_EQ(vector.height, 768);
    // One pixel of reach forgives rounding and smoothed edges. This direction finds parts missing
    // from the vector page; the next one finds strokes that the printed page lacks, with a little
    // more room.
    EXPECT_GT(covered(printed, vector, 1), 0.99);
    EXPECT_GT(covered(vector, printed, 1), 0.97);
    // The vector PDF's page, drawn by poppler, the same way.
    ASSERT_EQ(shell(dir, "pdftoppm -png -singlefile -f " + n + " -l " + n + " -scale-to-x 960 -scale-to-y 768 " +
                             quoted(dir.path() / "all.pdf") + " " + quoted(dir.path() / "pdf")).status,
              0);
    // With -singlefile pdftoppm adds no page number, so the picture is pdf.png for both pages, and
    // the second replaces the first.
    const Picture pdf = readPng(dir.path() / "pdf.png");
    ASSERT_EQ(pdf.width, 960);
    EXPECT_GT(covered(printed, pdf, 1), 0.99);
    EXPECT_GT(covered(pdf, printed, 1), 0.97);
    if (page == 2) {
      // No gap where a line crosses from one cell into the next.
      for (int y = 0; y < 768; ++y) EXPECT_TRUE(vector.at(120, y)) << "gap at row " << y;
      // A cell is 960 / 4 = 240 pixels wide and 768 / 12 = 64 high. The line therefore starts at x
      // 240, where column 2 begins, and lies at y 5 * 64 + 31 = 351, the middle of row 6. Column 1
      // has its middle at x 120.
      for (int x = 240; x < 960; ++x) EXPECT_TRUE(vector.at(x, 5 * 64 + 31)) << "gap at column " << x;
    }
  }
}

// librsvg (as many viewers) ignores textLength and sets the text in the
// font it finds: every field's text must still end where its field ends,
// never running into the next cell.
TEST(RenderExport, SvgTextStaysInsideItsFieldInTheViewersFont) {
  test::TempFolder dir;
  TextFieldTable fields;
  loadTextFieldTable(fields);
  ChartPage p = emptyPage();
  int n = 0;
  // Ends at the last symbol or when the page is full, whichever comes first. Symbols that take no
  // text are passed over and use up no cell, as n grows only after a cell is filled.
  for (SymbolCode code = 1; code <= kSymbolCount && n < kCells; ++code) {
    if (!takesText(fields, code)) continue;
    // n counts from 0: the sixth symbol has n = 5 and goes to row 2, column 2.
    const int row = n / kCols + 1, col = n % kCols + 1;
    p.cellSymbol[row][col] = code;
    // Fills every field to its full length with W, one of the widest letters in a proportional
    // font, so a viewer's own font has the best chance to run over.
    for (int k = 1; k <= fieldCount(fields, code); ++k)
      p.cellText[static_cast<size_t>(cellNumber(row, col))][k] =
          TextLine::of("X" + std::string(static_cast<size_t>(fields.fieldLen[code][k]), 'W'));
    ++n;
  }
  saveChart(dir.path() / "wide.kes", {p});
  const auto svg = dir.path() / "wide.svg";
  ASSERT_EQ(render(dir, quoted(dir.path() / "wide.kes") + " -o " + quoted(svg)).status, 0);
  ASSERT_EQ(render(dir, quoted(dir.path() / "wide.kes") + " -o " + quoted(dir.path() / "printed.png")).status, 0);
  ASSERT_EQ(shell(dir, "rsvg-convert -w 960 -h 768 " + quoted(svg) + " -o " + quoted(dir.path() / "vector.png")).status, 0);
  const Picture printed = readPng(dir.path() / "printed.png");
  const Picture vector = readPng(dir.path() / "vector.png");
  ASSERT_EQ(vector.width, 960);
  const std::string text = test::fileBytes(svg).value_or("");
  int texts = 0;
  for (size_t at = text.find("<text x=\""); at != std::string::npos; at = text.find("<text x=\"", at + 1)) {
    double x = 0, y = 0, length = 0;
    // All three numbers must be read, so x, y and textLength have to stay the first attributes of
    // the element and in this order.
    ASSERT_EQ(std::sscanf(text.c_str() + at, "<text x=\"%lf\" y=\"%lf\" textLength=\"%lf\"", &x, &y, &length), 3);
    ++texts;
    // A unit is a pixel here: 1/120 inch across, 1/72 down.
    const int end = static_cast<int>(std::lround((x + length) / kUnitPointsX));
    const int baseline = static_cast<int>(std::lround(y / kUnitPointsY));
    int past = 0;
    // Looks at a strip eight pixels wide just behind the field, from the baseline up to the height
    // of a letter. Pixel end itself is left out, since a smoothed edge may touch it.
    for (int py = baseline - static_cast<int>(kBaseline); py <= baseline; ++py)
      for (int px = end + 1; px <= end + 8; ++px) {
        bool drawnThere = false;  // a symbol's own line beside the text
        // A dark pixel next to one of the printed page is the symbol's outline and not text that
        // ran over, so it is not counted.
        for (int d = -1; d <= 1; ++d) drawnThere = drawnThere || printed.at(px + d, py);
        past += vector.at(px, py) && !drawnThere;
      }
    EXPECT_EQ(past, 0) << "the text at x " << x << ", y " << y << " runs past its field";
  }
  // Makes sure that the loop really found texts; with none, no position would have been checked.
  EXPECT_GT(texts, 20);
}

TEST(RenderExport, StandardOutputTakesEveryFormat) {
  test::TempFolder dir;
  // The escape in "\x89PNG" ends by itself, because P is no hexadecimal digit. A letter from A to
  // F there would be taken into the byte.
  const struct {
    const char* format;
    const char* starts;
  } cases[] = {
      {"pdf", "%PDF"}, {"png", "\x89PNG"}, {"svg", "<?xml"}, {"mermaid", "flowchart TD\n"}, {"dot", "digraph chart {\n"},
      {"text", "# ALARM RINGS\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const Ran r = render(dir, example("morning") + " -o - --format " + c.format);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(c.starts, 0), 0u);
  }
  const Ran vector = render(dir, example("morning") + " --vector --format pdf -o -");
  // The name of the font can be found in the file's bytes, which shows that --vector counts for
  // standard output too.
  EXPECT_NE(vector.out.find("DejaVuSansMono"), std::string::npos);
}

// The accessible parts of the exports, read by the tools that read them:
// xmllint for the SVG's title, description and labels, poppler for the
// PDF's title, bookmarks and the links between connectors.
TEST(RenderExport, ExportsCarryTheChartInWords) {
  test::TempFolder dir;
  const Ran r = render(dir, example("order") + " -o " + quoted(dir.path() / "order.svg"));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto svg = quoted(dir.path() / "order-2.svg");
  auto xpath = [&](const std::string& path) {
    // The path stands between double quotes in the shell, so it may use only single quotes for its
    // own strings. The line end that xmllint adds is taken off to allow exact comparisons.
    std::string out = shell(dir, "xmllint --xpath \"" + path + "\" " + svg).out;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  };
  // The elements of an SVG are in a namespace, which a plain name in XPath does not match, so they
  // are compared by their local name.
  const std::string svgNs = "*[local-name()='svg']";
  EXPECT_EQ(xpath("string(/" + svgNs + "/@role)"), "img");
  EXPECT_EQ(xpath("string(/" + svgNs + "/*[local-name()='title'])"), "ORDER ARRIVES");
  const std::string desc = xpath("string(/" + svgNs + "/*[local-name()='desc'])");
  EXPECT_EQ(desc.rfind("## Page 2\n", 0), 0u) << desc;
  // Connector 'A' opens page 2 and points back to the cell it continues from, so the description
  // keeps the flow across pages.
  EXPECT_NE(desc.find("1. Row 1, column 2: Connector 'A'\n   - Continued from page 1, row 9, column 2"), std::string::npos)
      << desc;
  EXPECT_EQ(xpath("string(//*[@role='graphics-symbol'][1]/@aria-label)"), "Connector 'A'");
  EXPECT_EQ(xpath("string(//*[contains(@aria-label, 'Pick the items')]/@aria-label)"), "Process 'Pick the items'");

  const auto pdf = dir.path() / "order.pdf";
  ASSERT_EQ(render(dir, example("order") + " --vector -o " + quoted(pdf)).status, 0);
  EXPECT_NE(shell(dir, "pdfinfo " + quoted(pdf)).out.find("Title:           ORDER ARRIVES\n"), std::string::npos);
  const std::string read = shell(dir, "pdftohtml -xml -stdout -i -q " + quoted(pdf)).out;
  // One bookmark for each page, in page order, and nothing nested below them.
  EXPECT_NE(read.find("<outline>\n<item page=\"1\">Page 1</item>\n<item page=\"2\">Page 2</item>\n"
                      "<item page=\"3\">Page 3</item>\n</outline>"),
            std::string::npos)
      << read;
  // The connectors' labels link to their partners, both ways; the text stays text.
  for (const char* link : {"<a href=\"order.html#2\">A</a>", "<a href=\"order.html#1\">A</a>",
                           "<a href=\"order.html#3\">B</a>", "<a href=\"order.html#2\">B</a>"})
    EXPECT_NE(read.find(link), std::string::npos) << link;
  EXPECT_NE(shell(dir, "pdftotext " + quoted(pdf) + " -").out.find("Pick the items"), std::string::npos);
  const std::string dests = shell(dir, "pdfinfo -dests " + quoted(pdf)).out;
  // The target of a link is named after its cell: page 2, row 1, column 2 is the connector 'A' at
  // the top of page 2.
  EXPECT_NE(dests.find("\"p2r1c2\""), std::string::npos) << dests;
  // A paragraph in the structure tree shows that the PDF is tagged, which reading aloud depends
  // on.
  EXPECT_NE(shell(dir, "pdfinfo -struct " + quoted(pdf)).out.find("P (block)"), std::string::npos);
  // Pages of a range link only among themselves.
  ASSERT_EQ(render(dir, example("order") + " --pages 2 --vector -o " + quoted(pdf)).status, 0);
  EXPECT_EQ(shell(dir, "pdftohtml -xml -stdout -i -q " + quoted(pdf)).out.find("<a href"), std::string::npos);

  const Ran mmd = render(dir, example("morning") + " -o - --format mermaid");
  EXPECT_NE(mmd.out.find("flowchart TD\n  accTitle: ALARM RINGS\n  accDescr {\n    # ALARM RINGS\n"), std::string::npos)
      << mmd.out;
}

TEST(RenderExport, TheTextOutlineFollowsTheFlow) {
  test::TempFolder dir;
  const auto txt = dir.path() / "order.txt";
  const Ran r = render(dir, example("order") + " -o " + quoted(txt));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = test::fileBytes(txt).value_or("");
  EXPECT_EQ(text.rfind("# ORDER ARRIVES\n\n3 pages, 23 symbols.\n\n## Page 1\n", 0), 0u) << text;
  EXPECT_NE(text.find("   - YES: page 1, row 8, column 2, Preparation 'Reserve the items'\n"), std::string::npos);
  EXPECT_NE(text.find("   - Continues at page 2, row 1, column 2, Connector 'A'\n"), std::string::npos);
  const Ran two = render(dir, example("order") + " --pages 2-3 -o - --format text");
  // The counts follow the pages chosen, 14 symbols here against 23 in the whole chart, while the
  // pages keep their own numbers and the first heading is Page 2.
  EXPECT_EQ(two.out.rfind("# ORDER ARRIVES\n\n2 pages (pages 2 to 3 of 3), 14 symbols.\n\n## Page 2\n", 0), 0u)
      << two.out;
}

// git diff shows charts as their outline with the two lines of
// docs/accessibility.md.
TEST(RenderExport, GitDiffShowsChartsAsText) {
  test::TempFolder dir;
  if (shell(dir, "git --version").status != 0) GTEST_SKIP() << "no git";
  // Every git command works on the temporary folder's own repository, with
  // no configuration of the user's or the system's.
  const std::string git = "env -u GIT_DIR -u GIT_WORK_TREE GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git -C " +
                          quoted(dir.path()) + " ";
  ASSERT_EQ(shell(dir, git + "init -q").status, 0);
  // Confirms that git works on the temporary folder's repository before anything is committed. The
  // path is made canonical because git prints it with symbolic links resolved.
  ASSERT_EQ(shell(dir, git + "rev-parse --show-toplevel").out, std::filesystem::canonical(dir.path()).string() + "\n");
  // Ties chart files to the diff driver named kestra, whose textconv command is set next. Git adds
  // the file name to that command, so the options come first and the program's path carries quotes
  // of its own.
  test::writeFileBytes(dir.path() / ".gitattributes", "*.kes diff=kestra\n");
  const Ran set = shell(dir, git + "config diff.kestra.textconv \"'" KESTRA_RENDER_EXE "' -o - --format text\" && " +
                                 "cp " + example("morning") + " " + quoted(dir.path() / "chart.kes") + " && " + git +
                                 "add . && " + git + "-c user.name=t -c user.email=t@example.org commit -qm one");
  ASSERT_EQ(set.status, 0) << set.err;
  std::string edited = test::fileBytes(dir.path() / "chart.kes").value_or("");
  const size_t at = edited.find("Breakfast");
  ASSERT_NE(at, std::string::npos);
  // Both words have nine letters, so the record keeps its length and only the text of this cell
  // changes.
  edited.replace(at, 9, "Porridge!");
  test::writeFileBytes(dir.path() / "chart.kes", edited);
  const Ran diff = shell(dir, git + "diff");
  EXPECT_EQ(diff.status, 0) << diff.err;
  // The removed and the added line follow each other directly, which shows that git compared the
  // two outlines and not the bytes of the chart.
  EXPECT_NE(diff.out.find("-5. Row 9, column 2: Process 'Breakfast'\n+5. Row 9, column 2: Process 'Porridge!'\n"),
            std::string::npos)
      << diff.out;
}

TEST(RenderExport, GraphsOfTheExamplesAreReadByGraphviz) {
  test::TempFolder dir;
  for (const char* name : {"order", "morning", "search"}) {
    SCOPED_TRACE(name);
    const auto dot = dir.path() / (std::string(name) + ".dot");
    const Ran r = render(dir, example(name) + " -o " + quoted(dot));
    ASSERT_EQ(r.status, 0) << r.err;
    // The examples have no loose ends, so no warning may appear; the test with loose pieces covers
    // the other side.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(shell(dir, "dot -Tsvg " + quoted(dot) + " -o " + quoted(dir.path() / "graph.svg")).status, 0);
    // The committed Mermaid text is what the chart gives now.
    const Ran mmd = render(dir, example(name) + " -o -  --format mermaid");
    EXPECT_EQ(mmd.out, test::fileBytes(std::string(KESTRA_SOURCE_DIR) + "/examples/" + name + ".mmd").value_or(""))
        << "regenerate with scripts/docs.sh";
  }
}

// The vector pictures of the documentation are what kestra-render draws now,
// and every SVG there is well-formed XML.
TEST(RenderExport, DocumentationPicturesAreCurrent) {
  test::TempFolder dir;
  const std::filesystem::path docs = std::filesystem::path(KESTRA_SOURCE_DIR) / "docs";
  for (const char* name : {"order", "morning", "search"}) {
    SCOPED_TRACE(name);
    const Ran r = render(dir, example(name) + " --pages 1 -o - --format svg");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, test::fileBytes(docs / "export" / (std::string(name) + "-vector.svg")).value_or(""))
        << "regenerate with scripts/docs.sh";
  }
  int svgs = 0;
  // Checks every SVG in both folders, also those that no test draws afresh, and the count below
  // guards against folders that have lost their pictures.
  for (const char* folder : {"export", "flow-graph"})
    for (const auto& entry : std::filesystem::directory_iterator(docs / folder)) {
      if (entry.path().extension() != ".svg") continue;
      ++svgs;
      EXPECT_EQ(shell(dir, "xmllint --noout " + quoted(entry.path())).status, 0) << entry.path();
    }
  EXPECT_GE(svgs, 13);
}

TEST(RenderExport, LoosePiecesAreWarnedAboutAndTheGraphIsStillWritten) {
  test::TempFolder dir;
  ChartPage p = emptyPage();
  // The start symbol has nothing below it, and the line in row 4 touches no other symbol. Each
  // gives its own kind of warning.
  p.cellSymbol[1][1] = TerminalStart;
  p.cellSymbol[4][3] = LineAcross;
  saveChart(dir.path() / "loose.kes", {p});
  const auto mmd = dir.path() / "loose.mmd";
  const Ran r = render(dir, quoted(dir.path() / "loose.kes") + " -o " + quoted(mmd));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("loose.kes: page 1, row 1, column 1: the line at the bottom edge leads nowhere\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("page 1, row 4, column 3: no flow runs through this line"), std::string::npos) << r.err;
  const std::string text = test::fileBytes(mmd).value_or("");
  // No cell holds a text, so the title falls back to the name of the chart file.
  EXPECT_EQ(text.rfind("flowchart TD\n  accTitle: loose.kes\n  accDescr {\n", 0), 0u) << text;
  // The warnings also stand in the description, and the node without text is labelled with the
  // name of its symbol.
  EXPECT_NE(text.find("    - Page 1, row 4, column 3: no flow runs through this line\n  }\n  p1r1c1([\"TerminalStart\"])\n"),
            std::string::npos)
      << text;
}

TEST(RenderExport, BadRequestsAreRefusedWithTheirStatus) {
  test::TempFolder dir;
  const std::string ex = example("order");
  const std::string missing = quoted(dir.path() / "none.kes");
  // A folder with the extension of a chart, for the case that names it as input.
  std::filesystem::create_directory(dir.path() / "folder.kes");
  const struct {
    const char* name;
    std::string args;
    int status;
    // The default is found in any message, so a case without a text of its own checks only the
    // status and the program's name in front.
    const char* said = "";  // a part of the message
  } cases[] = {
      {"unknown extension", ex + " -o " + quoted(dir.path() / "out.jpg"), 2},
      {"--vector for PNG", ex + " --vector -o " + quoted(dir.path() / "out.png"), 2},
      {"--vector for a graph", ex + " --vector -o " + quoted(dir.path() / "out.mmd"), 2},
      {"standard output without a format", ex + " -o -", 2},
      {"unknown format", ex + " -o - --format jpeg", 2},
      {"printer stream as vectors", "--printer-stream " + ex + " -o " + quoted(dir.path() / "out.svg"), 2},
      {"printer stream as a graph", "--printer-stream " + ex + " -o " + quoted(dir.path() / "out.dot"), 2},
      {"missing chart", missing + " -o " + quoted(dir.path() / "out.mmd"), 1},
      {"missing chart, vector", missing + " -o " + quoted(dir.path() / "out.svg"), 1},
      {"page out of range", ex + " --pages 4 -o " + quoted(dir.path() / "out.svg"), 1},
      {"several SVG pages on standard output", ex + " -o - --format svg", 1},
      {"several PNG pages on standard output", ex + " -o - --format png", 1},
      {"output folder missing", ex + " -o " + quoted(dir.path() / "no" / "out.dot"), 1},
      {"a folder as the chart", quoted(dir.path() / "folder.kes") + " -o " + quoted(dir.path() / "out.svg"), 1,
       "folder.kes: a folder, not a chart file"},
      {"pages beyond the chart", ex + " --pages 5-6 -o " + quoted(dir.path() / "out.svg"), 1,
       "has 3 pages; there is no page 5\n"},
      {"several PNG pages to a device", ex + " --format png -o /dev/full", 1, "/dev/full: not a regular file"},
      {"several SVG pages to a device", ex + " --format svg -o /dev/full", 1, "/dev/full: not a regular file"},
      {"one page to a full device", ex + " --pages 1 --format png -o /dev/full", 1,
       "/dev/full: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Ran r = render(dir, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.rfind("kestra-render: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    // A refused request must leave standard output empty, so that a program reading from a pipe
    // does not take a message or half a file for the result.
    EXPECT_TRUE(r.out.empty());
    // A usage error is one line and a pointer to the help, not the help.
    if (c.status == 2) {
      // Compares everything after the first line end. If there were none, npos + 1 would wrap to 0
      // and the whole message would be compared, which fails too.
      EXPECT_EQ(r.err.substr(r.err.find('\n') + 1), "Try 'kestra-render --help' for how to use it.\n");
    }
  }
  // Several pages get numbered names beside the one given, which for a device would mean new files
  // in /dev.
  for (const char* device : {"/dev/full-1.png", "/dev/full-1.svg", "/dev/full-1"})
    EXPECT_FALSE(std::filesystem::exists(device)) << device;
  // Checked after all cases, so a file left behind by any of them is found.
  for (const char* name : {"out.jpg", "out.png", "out.mmd", "out.svg", "out.dot"})
    EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
  EXPECT_NE(render(dir, ex + " -o " + quoted(dir.path() / "no" / "out.dot")).err.find("no/out.dot"), std::string::npos);
}

// Every output is written beside and put in place: a write that fails (here
// on a file size limit) leaves the old file whole and says so, the same way
// for every kind of output.
TEST(RenderExport, AFailedWriteKeepsTheOldOutputWhole) {
  test::TempFolder dir;
  // Two pages whose records stay under the limit, while every output is over it.
  saveChart(dir.path() / "two.kes", {everySymbol(), everySymbol()});
  const std::string ex = quoted(dir.path() / "two.kes");
  // old is the file that the first write goes to: with two pages that is out-1.svg or out-1.png,
  // while --pages 1 keeps the name as given.
  const struct {
    const char* args;
    const char* old;  // the file kept
  } cases[] = {
      {"-o out.pdf", "out.pdf"},         {"--vector -o vec.pdf", "vec.pdf"}, {"-o out.svg", "out-1.svg"},
      {"-o out.mmd", "out.mmd"},         {"-o out.dot", "out.dot"},          {"-o out.png", "out-1.png"},
      {"--pages 1 -o one.png", "one.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto old = dir.path() / c.old;
    const std::string before = "an older output, " + std::string(300, 'x');
    test::writeFileBytes(old, before);
    // Beyond 1 KB a write fails (EFBIG), and the signal for it is ignored;
    // the messages and the status go through a pipe, which has no limit.
    const Ran r = shell(dir, std::string("trap '' XFSZ; ulimit -f 1; { '") + KESTRA_RENDER_EXE + "' " + ex + " " +
                                 c.args + " 2>&1; echo \"status $?\"; } | grep -v -e ': page [0-9]*, row '");
    // Compares the whole output, so nothing may follow the error. The status is printed by echo
    // because the pipeline itself ends with the status of grep, which drops the warnings about
    // single cells that the graph formats give.
    EXPECT_EQ(r.out, std::string("kestra-render: ") + c.old + ": File too large\nstatus 1\n");
    EXPECT_EQ(test::fileBytes(old).value_or(""), before);
    // The file written beside the output must be gone after the failure as well; its name would
    // contain ".kestra-".
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find(".kestra-"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace kestra
