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

#include "chart/chart_file.h"
#include "frontends/headless/scratch_page_files.h"
#include "frontends/headless/unattended.h"
#include "model/editor.h"
#include "model/model.h"
#include "platform/file_calls.h"
#include "platform/files.h"
#include "print/print_command.h"
#include "printer/memory_printer.h"
#include "store/page_store.h"

namespace kestra {

ChartDocument openChartDocument(const std::string& chart) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(chart, ec)) throw RenderFailure{chart + ": no such chart file"};
  TextIn in;
  try {
    in.open(chart);
  } catch (const DiskFailure&) {
    throw RenderFailure{chart + ": cannot be read as a KESTRA chart file"};
  }
  try {
    return readChartDocument(in);
  } catch (const UnreadableChart& failure) {
    if (failure.tooManyPages())
      throw RenderFailure{chart + ": not a KESTRA chart file (its page count " + std::to_string(failure.pageCount) +
                          " is above 20)"};
    if (failure.page == 0) throw RenderFailure{chart + ": cannot be read as a KESTRA chart file"};
    throw RenderFailure{chart + ": page " + std::to_string(failure.page) +
                        " cannot be read: the file is damaged or not a KESTRA chart"};
  }
}

void fillInRange(const ChartDocument& doc, const std::string& chart, int& first, int& last) {
  const int count = doc.pageCount();
  if (first == 0) first = 1;
  if (last == 0) last = count;
  if (last > count)
    throw RenderFailure{chart + " has " + std::to_string(count) + (count == 1 ? " page" : " pages") +
                        "; there is no page " + std::to_string(last)};
}

std::vector<uint8_t> printChartFile(const std::string& chart, int first, int last, DrawSink* sink) {
  const ChartDocument doc = openChartDocument(chart);
  fillInRange(doc, chart, first, last);
  UnattendedEditor<MemoryPrinter> u;
  Editor& e = u.e;
  ScratchPageFiles scratch(e);
  // Into page files of the scratch folder, as LOAD into a new one-page chart
  // would, with page 1 in the working page.
  try {
    for (int p = 1; p <= doc.pageCount(); ++p) writePageFile(e, e.pageFileName[p], doc.page(p));
  } catch (const DiskFailure&) {
    throw RenderFailure{"a scratch page file could not be written"};
  }
  e.st.pageCount = static_cast<int16_t>(doc.pageCount());
  e.st.currentPage = 1;
  putDocumentPage(e.page, doc.page(1));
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

void feedPrinterStream(const std::string& path, DotMatrixPrinter& paper) {
  // Only an ordinary file: a pipe or a device could block or never end.
  const int fd = openFile(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) throw RenderFailure{path + ": " + std::strerror(errno)};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw RenderFailure{path + ": not an ordinary file"};
  }
  std::vector<uint8_t> buffer(1 << 16);
  for (;;) {
    const ssize_t n = readFile(fd, buffer.data(), buffer.size());
    if (n < 0) {
      const int failure = errno;
      ::close(fd);
      throw RenderFailure{path + ": " + std::strerror(failure)};
    }
    if (n == 0 || (paper.feed(buffer.data(), static_cast<size_t>(n)), paper.paperOut())) break;
  }
  ::close(fd);
}

}  // namespace kestra
