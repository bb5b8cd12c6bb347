/*
 * Turns a chart file into printer bytes in memory, and feeds stored printer bytes to a
 * DotMatrixPrinter. A chart is read into a document, the page range is completed and checked
 * against it, and the pages are printed on a screen, keyboard and printer that live for one call.
 * File problems found here are thrown as RenderFailure with the path at the front of the message.
 */
#include "frontends/headless/chart_render.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "chart/chart_file.h"
#include "frontends/headless/unattended.h"
#include "platform/file_calls.h"
#include "platform/files.h"
#include "print/page_print.h"
#include "printer/memory_printer.h"

namespace kestra {

ChartDocument openChartDocument(const std::string& chart) {
  std::error_code ec;
  // The error_code form does not throw: a path that cannot be examined has a type other than
  // regular and is refused below. Links are followed, so a link to a chart is accepted.
  const auto type = std::filesystem::status(chart, ec).type();
  if (type == std::filesystem::file_type::not_found) throw RenderFailure{chart + ": no such chart file"};
  if (type != std::filesystem::file_type::regular)
    throw RenderFailure{chart + (type == std::filesystem::file_type::directory ? ": a folder" : ": not a regular file") +
                        ", not a chart file"};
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
  // On a 3-page chart 0, 0 has become 1..3 here; 2..5 is refused naming page 5, and 4..5 naming
  // page 4.
  if (last > count)
    throw RenderFailure{chart + " has " + std::to_string(count) + (count == 1 ? " page" : " pages") +
                        "; there is no page " + std::to_string(first > count ? first : last)};
}

std::vector<uint8_t> printDocument(const ChartDocument& doc, int first, int last, DrawSink* sink) {
  Screen screen;
  screen.sink = sink;
  MemoryPrinter printer;
  UnattendedKeyboard keyboard;
  BlockImage capture;
  PrintBand band{};
  PrintParts parts{screen, printer, keyboard, capture, band};
  const std::span<const DocumentPage> pages(doc.pages);
  printer.begin();
  // subspan is undefined beyond the pages, so a range that does not fit prints an empty span
  // instead. Pages count from 1: 2..3 becomes offset 1, length 2.
  if (first >= 1 && last >= first && last <= doc.pageCount())
    printDocumentPages(parts, pages.subspan(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)));
  else
    printDocumentPages(parts, {});
  printer.end();
  return std::move(printer.bytes);
}

std::vector<uint8_t> printChartFile(const std::string& chart, int first, int last, DrawSink* sink) {
  const ChartDocument doc = openChartDocument(chart);
  fillInRange(doc, chart, first, last);
  return printDocument(doc, first, last, sink);
}

void feedPrinterStream(const std::string& path, DotMatrixPrinter& paper) {
  // Only an ordinary file: a pipe or a device could block or never end.
  const int fd = openFile(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) throw RenderFailure{path + ": " + std::strerror(errno)};
  struct stat info {};
  // Asked of the open descriptor, not the path, so the file checked is the one that is read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw RenderFailure{path + ": not an ordinary file"};
  }
  std::vector<uint8_t> buffer(1 << 16);
  for (;;) {
    const ssize_t n = readFile(fd, buffer.data(), buffer.size());
    if (n < 0) {
      // close may overwrite errno, so the read's error is kept first.
      const int failure = errno;
      ::close(fd);
      throw RenderFailure{path + ": " + std::strerror(failure)};
    }
    // At the end of the file nothing is fed; otherwise the comma operator feeds the piece before
    // asking whether the paper has run out.
    if (n == 0 || (paper.feed(buffer.data(), static_cast<size_t>(n)), paper.paperOut())) break;
  }
  ::close(fd);
}

}  // namespace kestra
