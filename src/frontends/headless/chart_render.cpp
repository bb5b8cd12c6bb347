/*
 * Loads a chart file into an editor nobody operates, then prints a page range into memory or
 * copies its pages out; separately it feeds a saved printer stream to simulated paper. Both chart
 * routes first point the editor's page files at a scratch folder, split the chart into one file
 * per page there and settle the page range. Disk failures met while loading, the disk-error flag
 * after a print and a question nobody can answer are turned into RenderFailure.
 */
#include "frontends/headless/chart_render.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "frontends/headless/scratch_page_files.h"
#include "frontends/headless/unattended.h"
#include "model/editor.h"
#include "platform/file_calls.h"
#include "platform/files.h"
#include "print/print_command.h"
#include "printer/memory_printer.h"
#include "store/chart_files.h"
#include "store/page_store.h"

namespace kestra {
namespace {

// Page p's scratch page file into the working page.
void readBackPage(Editor& e, int p) {
  try {
    readPageFile(e, p);
  } catch (const DiskFailure&) {
    throw RenderFailure{"cannot read back the scratch page file " + e.pageFileName[p]};
  }
}

// Reads the chart's pages into page files of the scratch folder, as LOAD
// into a new one-page chart would, and leaves page 1 in the working page.
void loadChartPages(Editor& e, const std::string& chart) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(chart, ec)) throw RenderFailure{chart + ": no such chart file"};
  int pages = 0;
  try {
    TextIn in;
    in.open(chart);
    const long count = readChartHeader(in);  // as LOAD reads it
    if (count > kMaxPages)
      throw RenderFailure{chart + ": not a KESTRA chart file (its page count " + std::to_string(count) + " is above 20)"};
    for (int p = 1; p <= count; ++p) {
      // Set before the read, so the handler can tell where it failed: 0 means the file or its
      // header, 3 means the third record.
      pages = p;
      readPageRecord(e, in);
      TextOut out;
      out.create(e.pageFileName[p]);
      writePageRecord(e, out);
      out.close();
    }
    in.close();
  } catch (const DiskFailure&) {
    if (pages == 0) throw RenderFailure{chart + ": cannot be read as a KESTRA chart file"};
    throw RenderFailure{chart + ": page " + std::to_string(pages) + " cannot be read: the file is damaged or not a KESTRA chart"};
  }
  e.st.pageCount = static_cast<int16_t>(pages);
  e.st.currentPage = 1;
  readBackPage(e, 1);
}

// Fills in an open range (0: first or last page) and refuses pages the chart lacks.
void checkRange(const Editor& e, const std::string& chart, int& first, int& last) {
  // Changes the caller's own variables, so the code after the check sees real page numbers: 0, 0
  // on a five-page chart becomes 1, 5.
  if (first == 0) first = 1;
  if (last == 0) last = e.st.pageCount;
  if (last > e.st.pageCount)
    throw RenderFailure{chart + " has " + std::to_string(e.st.pageCount) + (e.st.pageCount == 1 ? " page" : " pages") +
                        "; there is no page " + std::to_string(last)};
}

}  // namespace

std::vector<uint8_t> printChartFile(const std::string& chart, int first, int last, DrawSink* sink) {
  UnattendedEditor<MemoryPrinter> u;
  Editor& e = u.e;
  // Must stand before loadChartPages, which writes to the names this puts in the page-file table.
  ScratchPageFiles scratch(e);
  loadChartPages(e, chart);
  checkRange(e, chart, first, last);
  u.screen.sink = sink;
  try {
    printPages(e, first, last);
  } catch (const NobodyAtKeyboard&) {
    throw RenderFailure{"the print stopped on a question (a scratch page file could not be read)"};
  }
  u.screen.sink = nullptr;
  if (e.st.diskError) throw RenderFailure{"a scratch page file could not be written or read"};
  return std::move(u.printer.bytes);
}

std::vector<ChartPage> readChartPages(const std::string& chart, int first, int last) {
  UnattendedEditor<> u;
  Editor& e = u.e;
  ScratchPageFiles scratch(e);
  loadChartPages(e, chart);
  checkRange(e, chart, first, last);
  std::vector<ChartPage> pages;
  for (int p = first; p <= last; ++p) {
    readBackPage(e, p);
    // Stored before the next turn reads another page over the working page.
    pages.push_back(e.page);
  }
  return pages;
}

void feedPrinterStream(const std::string& path, DotMatrixPrinter& paper) {
  // Only an ordinary file: a pipe or a device could block or never end.
  const int fd = openFile(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) throw RenderFailure{path + ": " + std::strerror(errno)};
  struct stat info {};
  // Checked on the open descriptor, so the file tested is the very one read below, even if the
  // path changes meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw RenderFailure{path + ": not an ordinary file"};
  }
  std::vector<uint8_t> buffer(1 << 16);
  for (;;) {
    const ssize_t n = readFile(fd, buffer.data(), buffer.size());
    if (n < 0) {
      // Saved first, because close may change errno.
      const int failure = errno;
      ::close(fd);
      throw RenderFailure{path + ": " + std::strerror(failure)};
    }
    // The comma feeds the piece and then asks about the paper; at the end of the file the test
    // stops before it, so no empty piece is fed.
    if (n == 0 || (paper.feed(buffer.data(), static_cast<size_t>(n)), paper.paperOut())) break;
  }
  ::close(fd);
}

}  // namespace kestra
