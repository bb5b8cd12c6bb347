#include "store/chart_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "chart/chart_file.h"
#include "chart/page_record.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "store/disk_error.h"
#include "store/journal.h"
#include "store/page_store.h"
#include "ui/input_line.h"
#include "ui/prompts.h"
#include "ui/workspace.h"

namespace kestra {

namespace {

// The chart file is closed before a failure is reported.
template <typename Step>
void closingOnFailure(TextIn& in, Step&& step) {
  try {
    step();
  } catch (const DiskFailure&) {
    in.close();
    throw;
  }
}

// Pages first..last were counted by a LOAD that could not copy them: they
// become empty pages rather than whatever their files held before. A page
// whose file cannot be written is not kept in the chart.
void storeEmptyPages(Editor& e, int first, int last) {
  const DocumentPage empty;
  for (int p = first; p <= last; ++p) {
    try {
      writePageFile(e, e.pageFileName[p], empty);
    } catch (const DiskFailure&) {
      // Already reported by the failure that stopped the copying.
      e.st.pageCount = static_cast<int16_t>(std::max<int>(p - 1, e.st.currentPage));
      return;
    }
  }
}

// Whether a chart file name stands for one of the program's own files: the
// page files, which SAVE and LOAD rewrite while the chart file is open, the
// folder's lock, the journal and PRINT's output.
bool namesOwnFile(const Editor& e, const std::string& path) {
  namespace fs = std::filesystem;
  if (namesJournal(path)) return true;  // in any letter case
  std::vector<std::string> own(e.pageFileName.begin() + 1, e.pageFileName.begin() + kMaxPages + 1);
  own.insert(own.end(), {kLockFileName, kJournalFileName, kJournalNewFileName, kSpoolFileName, kPrintoutFileName});
  struct stat chart {};
  const bool chartExists = ::stat(path.c_str(), &chart) == 0;
  std::optional<fs::path> chartName;  // worked out only for a file not written yet
  for (const std::string& name : own) {
    // Both there: the same file, under any name or link.
    struct stat file {};
    if (chartExists && ::stat(name.c_str(), &file) == 0 && file.st_dev == chart.st_dev && file.st_ino == chart.st_ino)
      return true;
    // Else the same name, whether there or not.
    std::error_code ec;
    if (!chartName) chartName = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    const fs::path ownName = fs::weakly_canonical(fs::absolute(name, ec), ec);
    if (!ec && ownName == *chartName) return true;
  }
  return false;
}

}  // namespace

void askFileName(Editor& e) {
  showPrompt(e, "Filename: ");
  readInputLine(e, 14);
  e.st.chartFileName = e.st.inputText;
}

void saveChart(Editor& e) {
  askFileName(e);
  if (e.st.chartFileName.empty()) return;
  writeChartFile(e);
}

void writeChartFile(Editor& e) {
  EditorState& st = e.st;
  st.diskError = 0;
  if (!storeCurrentPage(e)) return;

  const bool saved = guarded(e, [&] {
    // The old chart file stays as it was until the new one is complete.
    ReplacingTextOut chart;
    const std::string path = resolveFileName(st.chartFileName);
    if (namesOwnFile(e, path)) throw DiskFailure{};
    chart.create(path);
    chart.write(numberLine(st.pageCount));
    std::string record;
    for (int p = 1; p <= st.pageCount; ++p) {
      record.clear();
      appendPageRecord(record, readStoredPage(e, p));
      chart.write(record);
    }
    chart.commit();
  });
  if (saved) {
    st.chartSaved = 1;
    e.pf.display.chartNamed(st.chartFileName);
  }
}

void loadChart(Editor& e) {
  askFileName(e);
  if (e.st.chartFileName.empty()) return;
  readChartFile(e);
}

namespace {

// LOAD from the path given, or else from the typed name's path.
void readChart(Editor& e, const std::string* given) {
  EditorState& st = e.st;
  st.diskError = 0;
  TextIn chart;
  long pages = 0;
  const bool opened = guarded(e, [&] {
    closingOnFailure(chart, [&] {
      const std::string path = given ? *given : resolveFileName(st.chartFileName);
      if (namesOwnFile(e, path)) throw DiskFailure{};
      chart.open(path);
      pages = readChartHeader(chart);
    });
  });

  if (opened) {
    // The working page is kept until the chart's first page has been read,
    // and that page is then shown from memory: nothing needs reading back.
    std::optional<DocumentPage> first;
    DocumentPage read;
    const int oldCount = st.pageCount;
    const int last = static_cast<int>(std::min<long>(pages + st.currentPage - 1, kMaxPages));
    if (st.pageCount < last) st.pageCount = static_cast<int16_t>(last);
    int uncopied = last + 1;  // the first page the copying did not get to
    for (int p = st.currentPage; p <= last; ++p) {
      if (!guarded(e, [&] { closingOnFailure(chart, [&] { readPageRecord(chart, read); }); })) {
        uncopied = p;  // a page read part-way is not stored over its file
        break;
      }
      if (p == st.currentPage) first = read;  // in memory whatever happens to its file
      // A page file that cannot be written whole gets its old record back.
      if (!guarded(e, [&] { writePageFile(e, e.pageFileName[p], read); })) {
        uncopied = p == st.currentPage ? p + 1 : p;
        break;
      }
    }
    chart.close();
    storeEmptyPages(e, std::max(uncopied, oldCount + 1), last);
    if (first) putDocumentPage(e.page, *first);
    if (st.diskError == 0) e.pf.display.chartNamed(st.chartFileName);
  }
  showWholePage(e);
  st.chartSaved = 0;
}

}  // namespace

void readChartFile(Editor& e) { readChart(e, nullptr); }

void readChartFileAt(Editor& e, const std::string& path) { readChart(e, &path); }

void takeNewChart(Editor& e, const ChartDocument& chart) {
  EditorState& st = e.st;
  st.diskError = 0;
  const int last = std::min(chart.pageCount(), kMaxPages);
  int written = 1;
  while (written <= last && guarded(e, [&] { writePageFile(e, e.pageFileName[written], chart.page(written)); })) ++written;
  st.pageCount = static_cast<int16_t>(std::max(1, written - 1));
  st.currentPage = 1;
  putDocumentPage(e.page, chart.page(1));
  st.chartFileName.clear();
  showWholePage(e);
  st.chartSaved = 0;
}

}  // namespace kestra
