// SAVE and LOAD of a full chart, and a page turn, on files in a scratch folder;
// and what the crash journal adds to a key, a page turn and SAVE.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "frontends/headless/scratch_page_files.h"
#include "frontends/headless/unattended.h"
#include "model/editor.h"
#include "model/model.h"
#include "store/chart_files.h"
#include "store/journal.h"
#include "store/page_store.h"
#include "symbols/catalogue.h"
#include "ui/workspace.h"

namespace {

using namespace kestra;

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The current folder for as long as it lives: chart names are always
// inside the current folder.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

// A 20-page chart with a symbol in every cell and text in every field.
struct StoreBench : UnattendedEditor<> {
  ScratchPageFiles files{e};
  InFolder here{files.folder()};
  StoreBench() {
    e.st.chartFileName = "FULL.KST";
    constexpr SymbolCode kWithText[] = {Process, DecisionLeft, Document, Annotation, FreeText, TerminalStart};
    e.st.pageCount = kMaxPages;
    for (int p = kMaxPages; p >= 1; --p) {
      for (int col = 1; col <= kCols; ++col)
        for (int row = 1; row <= kRows; ++row) {
          const int n = cellNumber(row, col);
          const SymbolCode code = kWithText[(n + p) % 6];
          e.page.cellSymbol[row][col] = code;
          for (int k = 1; k <= fieldCount(e.fields, code); ++k)
            e.page.cellText[n][k] = TextLine::of("X page " + std::to_string(p) + " cell " + std::to_string(n) +
                                                 " field " + std::to_string(k) + " ......");
        }
      e.st.currentPage = static_cast<int16_t>(p);
      storeCurrentPage(e);
    }
  }
};

void BM_SaveFullChart(benchmark::State& state) {
  StoreBench b;
  for (auto _ : state) {
    writeChartFile(b.e);
    benchmark::DoNotOptimize(b.e.st.chartSaved);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(b.e.st.chartFileName));
}
BENCHMARK(BM_SaveFullChart)->Unit(benchmark::kMillisecond);

// The floor SAVE stands beside: the same bytes written to a new file,
// synced and renamed over the old one.
void BM_WriteSyncRenameChartBytes(benchmark::State& state) {
  StoreBench b;
  writeChartFile(b.e);
  const std::string bytes = fileBytes(b.e.st.chartFileName);
  for (auto _ : state) {
    const int fd = ::open("COPY.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || ::rename("COPY.tmp", "COPY.KST") != 0) {
      state.SkipWithError("the copy could not be written");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteSyncRenameChartBytes)->Unit(benchmark::kMillisecond);

void BM_LoadFullChart(benchmark::State& state) {
  StoreBench b;
  writeChartFile(b.e);
  for (auto _ : state) {
    b.e.st.currentPage = 1;
    readChartFile(b.e);
    benchmark::DoNotOptimize(b.e.page.cellSymbol[1][1]);
  }
}
BENCHMARK(BM_LoadFullChart)->Unit(benchmark::kMillisecond);

void BM_PageTurn(benchmark::State& state) {
  StoreBench b;
  int page = 1;
  for (auto _ : state) {
    storeCurrentPage(b.e);
    page = page % kMaxPages + 1;
    b.e.st.currentPage = static_cast<int16_t>(page);
    fetchPage(b.e, page);
    benchmark::DoNotOptimize(b.e.page.cellSymbol[1][1]);
  }
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMicrosecond);

// The same chart with its journal begun, as the editor runs it.
struct JournaledBench : StoreBench {
  Journal journal;
  JournaledBench() {
    e.journal = &journal;
    journal.start(e, false);
  }
  ~JournaledBench() { e.journal = nullptr; }
};

// A key that changes one character of a cell: its record appended to the
// journal (the 2 s sync rides on a thread, and a long journal is begun anew
// now and then, both counted here).
void BM_JournalKeyThatChangesACell(benchmark::State& state) {
  JournaledBench b;
  uint8_t c = 'A';
  for (auto _ : state) {
    b.e.page.cellText[5][2].at(3) = c;
    c = c == 'Z' ? 'A' : static_cast<uint8_t>(c + 1);
    b.journal.beforeKey(b.e);
  }
  state.counters["records"] = static_cast<double>(b.journal.recordsWritten());
}
BENCHMARK(BM_JournalKeyThatChangesACell)->Unit(benchmark::kMicrosecond);

// A key that changes nothing (a cursor key): the working page compared, nothing written.
void BM_JournalKeyThatChangesNothing(benchmark::State& state) {
  JournaledBench b;
  for (auto _ : state) {
    b.e.st.cursorRow = static_cast<int16_t>(b.e.st.cursorRow % kRows + 1);
    b.journal.beforeKey(b.e);
  }
}
BENCHMARK(BM_JournalKeyThatChangesNothing)->Unit(benchmark::kMicrosecond);

// A page turn with its journal record, synced as every page turn is.
void BM_PageTurnJournaled(benchmark::State& state) {
  JournaledBench b;
  int page = 1;
  for (auto _ : state) {
    storeCurrentPage(b.e);
    page = page % kMaxPages + 1;
    b.e.st.currentPage = static_cast<int16_t>(page);
    fetchPage(b.e, page);
    b.journal.beforeKey(b.e);
  }
}
BENCHMARK(BM_PageTurnJournaled)->Unit(benchmark::kMicrosecond);

void BM_SaveFullChartJournaled(benchmark::State& state) {
  JournaledBench b;
  for (auto _ : state) {
    writeChartFile(b.e);
    b.journal.beforeKey(b.e);
  }
}
BENCHMARK(BM_SaveFullChartJournaled)->Unit(benchmark::kMillisecond);

}  // namespace
