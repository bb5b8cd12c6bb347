// kestra-render: a chart file or a saved printer stream as PDF or PNG pages.
// A chart is printed by the program's own PRINT routines into a printer in
// memory, on a screen nobody sees, and the stream goes through the emulated
// printer, so a rendered page is the page PRINT puts on paper.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "frontends/headless/chart_render.h"
#include "model/editor.h"
#include "platform/files.h"
#include "printer/dot_matrix.h"
#include "printer/page_output.h"

namespace {

using namespace kestra;

constexpr const char* kUsage =
    "Usage: kestra-render CHART [--pages A-B] -o OUT.pdf|OUT.png\n"
    "       kestra-render --printer-stream FILE.PRN -o OUT.pdf|OUT.png\n"
    "       kestra-render --help | --version\n"
    "\n"
    "Prints the pages of a KESTRA chart file (all of them, or pages A to B) as\n"
    "PRINT prints them, or renders a printer stream such as LPT1.PRN, into a PDF\n"
    "(8 x 10 2/3 inches a page) or PNG pictures of 960 x 768 dots (one pixel per\n"
    "dot; several pages are written as OUT-1.png, OUT-2.png, ...).\n";

enum class Format { Pdf, Png };

std::optional<Format> formatOf(const std::string& path) {
  if (path.size() < 5) return std::nullopt;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (ext == ".pdf") return Format::Pdf;
  if (ext == ".png") return Format::Png;
  return std::nullopt;
}

struct Options {
  std::string chart;
  std::string stream;
  std::string out;
  int first = 0, last = 0;  // 0: every page
};

// "A-B", or "A" for one page.
bool parseRange(const std::string& text, int& first, int& last) {
  char* end = nullptr;
  const long a = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return false;
  long b = a;
  if (*end == '-') {
    const char* from = end + 1;
    b = std::strtol(from, &end, 10);
    if (end == from) return false;
  }
  if (*end != '\0' || a < 1 || b < a || b > kMaxPages) return false;
  first = static_cast<int>(a);
  last = static_cast<int>(b);
  return true;
}

int run(const Options& o) {
  std::vector<uint8_t> stream;
  std::string source;
  if (!o.chart.empty()) {
    stream = printChartFile(o.chart, o.first, o.last);
    source = o.chart;
  } else {
    stream = readPrinterStream(o.stream);
    source = o.stream;
  }

  DotMatrixPrinter paper;
  paper.feed(stream.data(), stream.size());
  paper.finish();
  for (const std::string& w : paper.warnings()) std::fprintf(stderr, "kestra-render: %s: %s\n", source.c_str(), w.c_str());
  const auto pages = paper.pages();
  if (pages.empty()) throw RenderFailure{source + ": nothing was printed"};

  const std::string error =
      formatOf(o.out) == Format::Pdf ? writePagesPdf(pages, o.out) : writePagesPng(pages, o.out);
  if (!error.empty()) throw RenderFailure{error};
  return 0;
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "kestra-render: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string pages;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("kestra-render 1.0");
      return 0;
    }
    if (arg == "-o" || arg == "--output" || arg == "--pages" || arg == "--printer-stream") {
      if (i + 1 >= argc) return usageError(arg + " needs a value");
      const std::string v = argv[++i];
      if (arg == "--pages")
        pages = v;
      else if (arg == "--printer-stream")
        o.stream = v;
      else
        o.out = v;
      continue;
    }
    if (arg.rfind("--pages=", 0) == 0) {
      pages = arg.substr(8);
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') return usageError("unknown option " + arg);
    if (!o.chart.empty()) return usageError("more than one chart file given");
    o.chart = arg;
  }
  if (o.chart.empty() == o.stream.empty())
    return usageError(o.chart.empty() ? "no chart file or printer stream given"
                                      : "give either a chart file or --printer-stream, not both");
  if (o.out.empty()) return usageError("no output file given (-o OUT.pdf or -o OUT.png)");
  if (!formatOf(o.out)) return usageError("the output file must end in .pdf or .png: " + o.out);
  if (!pages.empty()) {
    if (!o.stream.empty()) return usageError("--pages goes with a chart file, not with --printer-stream");
    if (!parseRange(pages, o.first, o.last)) return usageError("--pages wants A-B with 1 <= A <= B <= 20: " + pages);
  }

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
