// kestra-render: a chart file or a saved printer stream as PDF or PNG pages.
// A chart is printed by the program's own PRINT routines into a printer in
// memory, on a screen nobody sees, and the stream goes through the emulated
// printer, so a rendered page is the page PRINT puts on paper.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/editor.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/headless/unattended.h"
#include "platform/printer/dot_matrix.h"
#include "platform/printer/memory_printer.h"
#include "platform/printer/page_output.h"
#include "print/print_command.h"
#include "store/page_store.h"
#include "ui/workspace.h"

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

struct Failure {
  std::string message;
};

// A scratch folder for the page files, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kestra-render-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw Failure{"cannot create a scratch folder: " + std::string(std::strerror(errno))};
    path_ = name.data();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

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

void checkCodes(const Editor& e, const std::string& chart, int page) {
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      const int code = e.page.cellSymbol[row][col];
      if (code < 1 || code > kSymbolCount)
        throw Failure{chart + ": page " + std::to_string(page) + " holds the symbol code " + std::to_string(code) +
                      ", which is not one of 1..30: not a KESTRA chart file"};
    }
}

// Reads the chart's pages into page files of the scratch folder, as LOAD
// into a new one-page chart would, and leaves page 1 in the working page.
void loadChartPages(Editor& e, const std::string& chart) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(chart, ec)) throw Failure{chart + ": no such chart file"};
  int pages = 0;
  try {
    TextIn in;
    in.open(chart);
    const long count = in.readNumber();
    if (count < 1) throw Failure{chart + ": not a KESTRA chart file (its page count is " + std::to_string(count) + ")"};
    if (count > kMaxPages)
      throw Failure{chart + ": not a KESTRA chart file (its page count " + std::to_string(count) + " is above 20)"};
    for (int p = 1; p <= count; ++p) {
      pages = p;
      readPageRecord(e, in);
      checkCodes(e, chart, p);
      TextOut out;
      out.create(e.pageFileName[p]);
      writePageRecord(e, out);
      out.close();
    }
    in.close();
  } catch (const DiskFailure&) {
    if (pages == 0) throw Failure{chart + ": cannot be read as a KESTRA chart file"};
    throw Failure{chart + ": page " + std::to_string(pages) + " cannot be read: the file is damaged or not a KESTRA chart"};
  }
  e.st.pageCount = static_cast<int16_t>(pages);
  e.st.currentPage = 1;
  try {
    TextIn in;
    in.open(e.pageFileName[1]);
    readPageRecord(e, in);
    in.close();
  } catch (const DiskFailure&) {
    throw Failure{"cannot read back the scratch page file " + e.pageFileName[1]};
  }
}

std::vector<uint8_t> printChart(const Options& o) {
  Screen screen;
  UnattendedKeyboard keyboard;
  SilentTone tone;
  UnattendedDisplay display{screen};
  MemoryPrinter printer;
  Editor e(Platform{screen, keyboard, tone, display, printer});
  initEditorState(e);
  e.st.hasColorAdapter = 1;
  buildTables(e);
  drawWorkspace(e);

  ScratchFolder scratch;
  for (int i = 1; i <= kMaxPages; ++i) e.pageFileName[i] = scratch.path() + "/" + e.pageFileName[i];
  loadChartPages(e, o.chart);

  const int first = o.first ? o.first : 1;
  const int last = o.last ? o.last : e.st.pageCount;
  if (last > e.st.pageCount)
    throw Failure{o.chart + " has " + std::to_string(e.st.pageCount) + (e.st.pageCount == 1 ? " page" : " pages") +
                  "; there is no page " + std::to_string(last)};
  try {
    printPages(e, first, last);
  } catch (const NobodyAtKeyboard&) {
    throw Failure{"the print stopped on a question (a scratch page file could not be read)"};
  }
  if (e.st.diskError) throw Failure{"a scratch page file could not be written or read"};
  return printer.bytes;
}

std::vector<uint8_t> readStream(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw Failure{path + ": " + std::strerror(errno)};
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool bad = std::ferror(f);
  std::fclose(f);
  if (bad) throw Failure{path + ": read error"};
  return bytes;
}

int run(const Options& o) {
  std::vector<uint8_t> stream;
  std::string source;
  if (!o.chart.empty()) {
    stream = printChart(o);
    source = o.chart;
  } else {
    stream = readStream(o.stream);
    source = o.stream;
  }

  DotMatrixPrinter paper;
  paper.feed(stream.data(), stream.size());
  paper.finish();
  for (const std::string& w : paper.warnings()) std::fprintf(stderr, "kestra-render: %s: %s\n", source.c_str(), w.c_str());
  const auto pages = paper.pages();
  if (pages.empty()) throw Failure{source + ": nothing was printed"};

  const std::string error =
      formatOf(o.out) == Format::Pdf ? writePagesPdf(pages, o.out) : writePagesPng(pages, o.out);
  if (!error.empty()) throw Failure{error};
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
  } catch (const Failure& f) {
    std::fprintf(stderr, "kestra-render: %s\n", f.message.c_str());
  } catch (const DiskFailure&) {
    std::fprintf(stderr, "kestra-render: a file could not be read or written\n");
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "kestra-render: %s\n", ex.what());
  }
  return 1;
}
