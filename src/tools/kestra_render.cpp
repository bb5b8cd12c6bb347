// kestra-render: a chart file or a saved printer stream as PDF or PNG pages,
// a chart as vector PDF or SVG pages, or its flow graph as Mermaid or DOT;
// and Mermaid or DOT laid out on the grid as a chart, written as a chart
// file or any of the others.
// A chart is printed by the program's own PRINT routines into a printer in
// memory, on a screen nobody sees, and the stream goes through the emulated
// printer, so a rendered page is the page PRINT puts on paper; vector pages
// keep the same drawing as shapes and text.
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_file.h"
#include "chart/flow_graph.h"
#include "export/graph_import.h"
#include "export/graph_text.h"
#include "export/vector_output.h"
#include "frontends/headless/chart_export.h"
#include "frontends/headless/chart_render.h"
#include "model/editor.h"
#include "platform/files.h"
#include "printer/dot_matrix.h"
#include "printer/page_output.h"

namespace {

using namespace kestra;

// Printed whole by --help; a usage error only points to it. The endings and --format words here
// are kept by hand in step with formatOf, formatNamed and the checks in main.
constexpr const char* kUsage =
    "Usage: kestra-render CHART [--pages A-B] -o OUT.pdf|OUT.png     as printed\n"
    "       kestra-render CHART [--pages A-B] --vector -o OUT.pdf    vector PDF\n"
    "       kestra-render CHART [--pages A-B] -o OUT.svg             vector SVG\n"
    "       kestra-render CHART [--pages A-B] -o OUT.mmd|OUT.dot     flow graph\n"
    "       kestra-render CHART [--pages A-B] -o OUT.txt             the chart as text\n"
    "       kestra-render FLOW.mmd|FLOW.dot [--from mermaid|dot] -o OUT.kes|any of the above\n"
    "       kestra-render --printer-stream FILE.PRN -o OUT.pdf|OUT.png\n"
    "       kestra-render --help | --version\n"
    "\n"
    "Prints the pages of a KESTRA chart file (all of them, or pages A to B) as\n"
    "PRINT prints them, or renders a printer stream such as LPT1.PRN, into a PDF\n"
    "(8 x 10 2/3 inches a page) or PNG pictures of 960 x 768 dots (one pixel per\n"
    "dot; several pages are written as OUT-1.png, OUT-2.png, ...).\n"
    "--vector and .svg draw the same pages with lines, arcs and real text (one\n"
    "SVG per page, named like the PNG pictures). .mmd (Mermaid) and .dot\n"
    "(Graphviz) write the chart's flow graph; problems in the chart's lines are\n"
    "warnings naming page, row and column. .txt (or .md) writes the chart as an\n"
    "outline that follows the flow, for reading, screen readers and git diff.\n"
    "A Mermaid flowchart (.mmd, .mermaid) or a Graphviz graph (.dot, .gv) is laid\n"
    "out on the grid first: .kes writes it as a chart file. --from names the\n"
    "input's kind for - (standard input) or another extension.\n"
    "-o - writes to standard output; --format pdf|png|svg|mermaid|dot|text|chart says what.\n";

// Pdf and Png are made from the emulated printer's dots unless --vector is given, Svg is always
// vectors, and the other four are written from the chart without a page being drawn.
enum class Format { Pdf, Png, Svg, Mermaid, Dot, Text, Chart };

// The format an output name's ending asks for, in capitals or not: "Flow.PDF" gives Pdf. Nothing
// for "out.v2/chart", whose last dot has a slash after it and so belongs to the folder, nor for
// ".pdf", a name without an ending.
std::optional<Format> formatOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot == 0 || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (ext == "pdf") return Format::Pdf;
  if (ext == "png") return Format::Png;
  if (ext == "svg") return Format::Svg;
  if (ext == "mmd") return Format::Mermaid;
  if (ext == "dot" || ext == "gv") return Format::Dot;
  if (ext == "txt" || ext == "md") return Format::Text;
  if (ext == "kes") return Format::Chart;
  return std::nullopt;
}

// The format a --format word names. Unlike an ending, the word must be in lower case, and "gv" and
// "md" are not accepted.
std::optional<Format> formatNamed(const std::string& name) {
  if (name == "pdf") return Format::Pdf;
  if (name == "png") return Format::Png;
  if (name == "svg") return Format::Svg;
  if (name == "mermaid" || name == "mmd") return Format::Mermaid;
  if (name == "dot") return Format::Dot;
  if (name == "text" || name == "txt") return Format::Text;
  if (name == "chart" || name == "kes") return Format::Chart;
  return std::nullopt;
}

// What the command line asks for. By the time run gets it, exactly one of chart and stream is
// non-empty, and main has set format from --format or the output name, so the Pdf below is only a
// filler.
struct Options {
  std::string chart;
  std::optional<GraphKind> from;  // the chart is a graph in text
  std::string stream;
  std::string out;
  Format format = Format::Pdf;
  bool vector = false;
  int first = 0, last = 0;  // 0: every page
};

bool toStdout(const Options& o) { return o.out == "-"; }

// Bytes into a file, or onto standard output for "-".
void writeOutput(const std::string& path, const std::string& bytes) {
  if (path == "-") {
    // The flush is part of the test: fwrite may only fill the buffer, and a full disk then shows
    // when the buffer is written out.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
      throw RenderFailure{std::string("standard output: ") + std::strerror(errno)};
    return;
  }
  // Written beside and put in place: a failure leaves the old file whole.
  try {
    replaceFile(path, bytes);
  } catch (const DiskFailure& failure) {
    // The message main has for a DiskFailure names no file, so it is turned into one that does
    // here, where the path is known.
    throw RenderFailure{writeFailureText(path, failure)};
  }
}

// Several pages go to files named after the output: it must then be a
// name for ordinary files, not a device or a pipe (no /dev/full-1.png).
void checkSeveralPagesFit(const std::string& path, size_t pages) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (pages < 2 || ec || status.type() == std::filesystem::file_type::not_found ||
      status.type() == std::filesystem::file_type::regular)
    return;
  throw RenderFailure{path + ": not a regular file, so the " + std::to_string(pages) +
                      " pages cannot be written as files named after it"};
}

// Reads to the end and leaves f open for the caller to close. fread gives 0 at the end and on an
// error alike, so ferror has to tell them apart after the loop.
std::string readAll(std::FILE* f, const std::string& name) {
  std::string bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  if (std::ferror(f) != 0) throw RenderFailure{name + ": " + std::strerror(errno)};
  return bytes;
}

std::string readOutput(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw RenderFailure{path + ": " + std::strerror(errno)};
  try {
    std::string bytes = readAll(f, path);
    std::fclose(f);
    return bytes;
  } catch (...) {
    std::fclose(f);
    throw;
  }
}

// A graph's text: an ordinary file only (a pipe or a device could block).
std::string readInputFile(const std::string& path) {
  std::error_code ec;
  // With ec the test gives false instead of throwing, so a missing file, a folder and a pipe all
  // stop here, before fopen could block.
  if (!std::filesystem::is_regular_file(path, ec)) throw RenderFailure{path + ": no such file"};
  return readOutput(path);
}

std::string inputName(const Options& o) { return o.chart == "-" ? std::string("standard input") : o.chart; }

// The printed pages through a writer that wants a file name, for "-" by way
// of a file in a private temporary folder.
void writePrinted(const std::vector<PrintedPage>& pages, const Options& o) {
  // Both writers return an error text, empty on success, which becomes an exception here. Only Pdf
  // and Png reach this function, so what is not Pdf is Png.
  auto write = [&](const std::string& path) {
    const std::string error = o.format == Format::Pdf ? writePagesPdf(pages, path) : writePagesPng(pages, path);
    if (!error.empty()) throw RenderFailure{error};
  };
  if (!toStdout(o)) {
    if (o.format == Format::Png) checkSeveralPagesFit(o.out, pages.size());
    return write(o.out);
  }
  // Tested before the temporary folder is made, so there is nothing to remove when it fails.
  if (o.format == Format::Png && pages.size() > 1)
    throw RenderFailure{std::to_string(pages.size()) + " pages do not fit in one PNG on standard output; choose one with --pages"};
  std::string folder = (std::filesystem::temp_directory_path() / "kestra-render-XXXXXX").string();
  // mkdtemp writes the unique ending over the six X's in place, so folder must be a string that
  // can be changed. The new folder is open to its owner alone.
  if (!mkdtemp(folder.data())) throw RenderFailure{std::string("cannot make a temporary folder: ") + std::strerror(errno)};
  const std::string path = folder + (o.format == Format::Pdf ? "/page.pdf" : "/page.png");
  std::string bytes;
  try {
    write(path);
    bytes = readOutput(path);
  } catch (...) {
    std::error_code ec;
    // The form with ec does not throw, so the failure being passed on is not replaced by one from
    // the cleaning up.
    std::filesystem::remove_all(folder, ec);
    throw;
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  // The bytes are in memory and the folder is gone by now, so a failure on standard output leaves
  // nothing behind.
  writeOutput("-", bytes);
}

// "A-B", or "A" for one page.
bool parseRange(const std::string& text, int& first, int& last) {
  char* end = nullptr;
  // first and last are set only on success. "3" gives 3 to 3 and "2-5" gives 2 to 5; "4-" fails
  // because no digits follow the dash, and "-3" because it reads as minus three.
  const long a = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return false;
  long b = a;
  if (*end == '-') {
    const char* from = end + 1;
    b = std::strtol(from, &end, 10);
    if (end == from) return false;
  }
  // Text left after the numbers, as in "2-5x", is refused. A number too big for a long comes back
  // from strtol as the largest long and fails against kMaxPages, so the casts below lose nothing.
  if (*end != '\0' || a < 1 || b < a || b > kMaxPages) return false;
  first = static_cast<int>(a);
  last = static_cast<int>(b);
  return true;
}

// The chart to draw: a chart file, or a graph in text laid out on the grid.
ChartDocument openInput(const Options& o) {
  // main has refused "-" without a graph kind, so only a graph is ever read from standard input.
  if (!o.from) return openChartDocument(o.chart);
  const std::string text = o.chart == "-" ? readAll(stdin, "standard input") : readInputFile(o.chart);
  try {
    GridLayout laid = importGraph(text, *o.from);
    for (const std::string& w : laid.warnings) std::fprintf(stderr, "kestra-render: %s: %s\n", inputName(o).c_str(), w.c_str());
    // A member of a local is not moved by return on its own; without std::move the chart would be
    // copied.
    return std::move(laid.chart);
  } catch (const GraphTextError& e) {
    throw RenderFailure{inputName(o) + ": " + e.message};
  }
}

int runExport(const Options& o, const ChartDocument& doc, int first, int last) {
  // The name that goes into the output, without its folders; messages use inputName instead.
  const std::string name = o.chart == "-" ? std::string("chart") : std::filesystem::path(o.chart).filename().string();
  // A chart file takes the whole document: the page range plays no part here.
  if (o.format == Format::Chart) {
    writeOutput(o.out, chartFileBytes(doc));
    return 0;
  }
  if (o.format == Format::Text) {
    writeOutput(o.out, documentOutlineText(doc, name, first, last));
    return 0;
  }
  if (o.format == Format::Mermaid || o.format == Format::Dot) {
    // Problems found in the chart become warnings on standard error, and the graph is written all
    // the same.
    const FlowGraph g = buildFlowGraph(doc, first, last);
    for (const FlowWarning& w : g.warnings)
      std::fprintf(stderr, "kestra-render: %s: %s\n", inputName(o).c_str(), describe(w).c_str());
    if (o.format == Format::Dot) {
      writeOutput(o.out, dotText(g));
    } else {
      writeOutput(o.out, mermaidText(g, documentWords(doc, name, first, last).title,
                                     documentOutlineText(doc, name, first, last)));
    }
    return 0;
  }
  // Only Svg and vector Pdf get this far, as main lets --vector go with no other format.
  const std::vector<VectorPage> pages = vectorDocumentPages(doc, first, last);
  if (pages.empty()) throw RenderFailure{inputName(o) + ": nothing was printed"};
  const ChartWords words = documentWords(doc, name, first, last);
  try {
    if (o.format == Format::Pdf) {
      // The whole PDF is made in memory before the output is touched, so a drawing that fails
      // leaves an existing file as it was.
      const std::string pdf = vectorPdf(pages, words);
      releaseFontCaches();
      writeOutput(o.out, pdf);
      return 0;
    }
    if (toStdout(o) && pages.size() > 1)
      throw RenderFailure{std::to_string(pages.size()) + " pages do not fit in one SVG on standard output; choose one with --pages"};
    if (!toStdout(o)) checkSeveralPagesFit(o.out, pages.size());
    // The loop writes pages[i] to names[i], so there must be a name for each page. For standard
    // output the one name "-" is enough, because the check above has left a single page.
    const std::vector<std::string> names = toStdout(o) ? std::vector<std::string>{"-"} : svgPageNames(o.out, static_cast<int>(pages.size()));
    for (size_t i = 0; i < pages.size(); ++i) writeOutput(names[i], vectorSvg(pages[i], words, i));
  } catch (const ExportFailure& f) {
    throw RenderFailure{(toStdout(o) ? std::string("standard output") : o.out) + ": " + f.message};
  }
  return 0;
}

// Brings both inputs together at the emulated printer: a chart is first printed into a byte
// stream, a saved stream is fed as it is, and warnings, pages and writing are then the same for
// both.
int run(const Options& o) {
  DotMatrixPrinter paper;
  std::string source;
  if (!o.chart.empty()) {
    const ChartDocument doc = openInput(o);
    // Copies, because o is const and fillInRange works on the range through references; without
    // --pages both start at 0.
    int first = o.first, last = o.last;
    fillInRange(doc, inputName(o), first, last);
    // A PDF is split here: with --vector it goes to runExport, without it on to the printer.
    if (o.vector || (o.format != Format::Pdf && o.format != Format::Png)) return runExport(o, doc, first, last);
    const std::vector<uint8_t> stream = printDocument(doc, first, last);
    paper.feed(stream.data(), stream.size());
    source = inputName(o);
  } else {
    feedPrinterStream(o.stream, paper);
    source = o.stream;
  }
  paper.finish();
  for (const std::string& w : paper.warnings()) std::fprintf(stderr, "kestra-render: %s: %s\n", source.c_str(), w.c_str());
  const auto pages = paper.pages();
  if (pages.empty()) throw RenderFailure{source + ": nothing was printed"};

  writePrinted(pages, o);
  return 0;
}

// Status 2 means the command line could not be used; failures during the work end with 1.
int usageError(const std::string& message) {
  std::fprintf(stderr, "kestra-render: %s\nTry 'kestra-render --help' for how to use it.\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A short run: memory freed by one page (cairo's and zlib's buffers, the
  // page pictures) is kept for the next instead of going back to the system
  // and faulting in again.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  // Free memory at the top of the heap goes back only beyond 64 MiB. Blocks under the 32 MiB set
  // above come from that heap and not from a mapping of their own, which freeing would undo at
  // once.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  Options o;
  // These three are kept as text and judged after the loop, so options may come in any order.
  std::string pages;
  std::string format;
  std::string from;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("kestra-render " KESTRA_VERSION);
      return 0;
    }
    if (arg == "--vector") {
      o.vector = true;
      continue;
    }
    if (arg == "-o" || arg == "--output" || arg == "--pages" || arg == "--printer-stream" || arg == "--format" ||
        arg == "--from") {
      if (i + 1 >= argc) return usageError(arg + " needs a value");
      // The value is taken whatever it looks like, so the "-" in "-o -" is an output and not a
      // chart name.
      const std::string v = argv[++i];
      if (arg == "--pages")
        pages = v;
      else if (arg == "--printer-stream")
        o.stream = v;
      else if (arg == "--format")
        format = v;
      else if (arg == "--from")
        from = v;
      else
        o.out = v;
      continue;
    }
    if (arg.rfind("--pages=", 0) == 0) {
      // "--pages=" is eight characters long, so "--pages=2-4" leaves "2-4".
      pages = arg.substr(8);
      continue;
    }
    if (arg.rfind("--format=", 0) == 0) {
      format = arg.substr(9);
      continue;
    }
    if (arg.rfind("--from=", 0) == 0) {
      from = arg.substr(7);
      continue;
    }
    // A bare "-" is let through as the chart name for standard input.
    if (arg.size() > 1 && arg[0] == '-') return usageError("unknown option " + arg);
    if (!o.chart.empty()) return usageError("more than one chart file given");
    o.chart = arg;
  }
  // The two are equal when both are missing or both are given; either way it is an error.
  if (o.chart.empty() == o.stream.empty())
    return usageError(o.chart.empty() ? "no chart file or printer stream given"
                                      : "give either a chart file or --printer-stream, not both");
  if (!from.empty()) {
    if (from == "mermaid" || from == "mmd")
      o.from = GraphKind::Mermaid;
    else if (from == "dot" || from == "gv")
      o.from = GraphKind::Dot;
    else
      return usageError("--from wants mermaid or dot: " + from);
  } else if (!o.chart.empty()) {
    // Without --from the chart's name decides; when it gives no kind, from stays empty and
    // openInput takes the input for a chart file.
    o.from = graphKindOf(o.chart);
  }
  if (o.chart == "-" && !o.from) return usageError("a chart from standard input needs --from mermaid|dot");
  if (o.out.empty()) return usageError("no output file given (-o OUT.pdf, .png, .svg, .mmd, .dot, .txt or .kes)");
  // --format wins over the ending: "-o flow.txt --format dot" writes DOT into flow.txt.
  if (!format.empty()) {
    const auto named = formatNamed(format);
    if (!named) return usageError("--format wants pdf, png, svg, mermaid, dot, text or chart: " + format);
    o.format = *named;
  } else if (o.out == "-") {
    return usageError("-o - needs --format pdf|png|svg|mermaid|dot|text|chart");
  } else if (const auto byName = formatOf(o.out)) {
    o.format = *byName;
  } else {
    return usageError("the output file must end in .pdf, .png, .svg, .mmd, .dot, .txt or .kes: " + o.out);
  }
  const bool drawing = o.format == Format::Pdf || o.format == Format::Png || o.format == Format::Svg;
  if (o.vector && o.format != Format::Pdf && o.format != Format::Svg)
    return usageError("--vector makes PDF or SVG pages");
  // Svg counts as drawing but is refused as well, since its shapes and text come from a chart and
  // a stream has none.
  if (!o.stream.empty() && (o.vector || !drawing || o.format == Format::Svg))
    return usageError("a printer stream holds only dots: it renders to PDF or PNG, not as vectors or a flow graph");
  if (!pages.empty()) {
    if (!o.stream.empty()) return usageError("--pages goes with a chart file, not with --printer-stream");
    if (!parseRange(pages, o.first, o.last)) return usageError("--pages wants A-B with 1 <= A <= B <= 20: " + pages);
  }

  // The last handler takes what the library throws, such as temp_directory_path finding no folder
  // or memory running out.
  try {
    return run(o);
  } catch (const RenderFailure& f) {
    std::fprintf(stderr, "kestra-render: %s\n", f.message.c_str());
  } catch (const DiskFailure&) {
    std::fprintf(stderr, "kestra-render: a file could not be read or written\n");
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "kestra-render: %s\n", ex.what());
  }
  return 1;
}
