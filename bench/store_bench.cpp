// SAVE and LOAD of a full chart, and a page turn, on files in a scratch folder.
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

}  // namespace
