// Helpers of the page store and chart file tests: each test runs in a fresh
// scratch folder (the page files are relative names), an editor started as
// after start-up, and pages filled with recognisable content.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/editor.h"
#include "model/model.h"
#include "platform/keys.h"
#include "store/page_store.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"
#include "symbols/catalogue.h"

namespace kestra::test {

// Runs the test inside a new temporary folder, removed afterwards.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { t.start(); }

  static std::string readFile(const std::string& path) { return fileBytes(path).value_or(""); }
  static void writeFile(const std::string& path, std::string_view bytes) { writeFileBytes(path, bytes); }
  // The names in the scratch folder, hidden ones included.
  std::set<std::string> folderNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.insert(entry.path().filename());
    return names;
  }

  void enter() { t.key(kCharEnter, kScanEnter); }
  void esc() { t.key(kCharEsc, kScanEsc); }
  // A file name typed at the prompt and confirmed.
  void typeName(std::string_view name) {
    t.type(name);
    enter();
  }
  // The key that ends a disk error report.
  void anyKey() { t.key(' ', 0x39); }

  // The working page filled with content that tells page `mark` apart:
  // symbols with text fields, some filled, some blank.
  void fillPage(int mark) {
    Editor& e = t.e;
    for (int col = 1; col <= kCols; ++col)
      for (int row = 1; row <= kRows; ++row) {
        const int n = cellNumber(row, col);
        const SymbolCode code = static_cast<SymbolCode>((n + mark) % kSymbolCount + 1);
        e.page.cellSymbol[row][col] = code;
        for (int k = 1; k <= kLinesPerCell; ++k) e.page.cellText[n][k] = e.st.blankLine;
        for (int k = 1; k <= 6; ++k)
          if ((n + k + mark) % 3 != 0)
            e.page.cellText[n][k] = TextLine::of("Xp" + std::to_string(mark) + "c" + std::to_string(n) + "f" +
                                                 std::to_string(k));
      }
  }
  // Symbols and the text lines that a record holds (those of each symbol's
  // fields); lines beyond the fields are not part of a page.
  struct PageImage {
    SymbolGrid symbols{};
    std::vector<std::string> texts;
    bool operator==(const PageImage&) const = default;
  };
  PageImage pageImage() const {
    const Editor& e = t.e;
    PageImage image;
    image.symbols = e.page.cellSymbol;
    for (int col = 1; col <= kCols; ++col)
      for (int row = 1; row <= kRows; ++row) {
        const int n = cellNumber(row, col);
        const int fields = fieldCount(e.fields, e.page.cellSymbol[row][col]);
        for (int k = 1; k <= fields; ++k) image.texts.emplace_back(e.page.cellText[n][k].all());
      }
    return image;
  }
  // A chart of `pages` pages, page p filled with fillPage(p + base), stored in
  // its page file; page 1 is current.
  void buildChart(int pages, int base = 0) {
    Editor& e = t.e;
    e.st.pageCount = static_cast<int16_t>(pages);
    for (int p = pages; p >= 1; --p) {
      fillPage(p + base);
      e.st.currentPage = static_cast<int16_t>(p);
      ASSERT_TRUE(storeCurrentPage(e));
    }
  }
  // The content of page p as its file holds it; the working page is put back.
  PageImage storedPage(int p) {
    Editor& e = t.e;
    const ChartPage kept = e.page;
    EXPECT_TRUE(fetchPage(e, p)) << "page " << p;
    PageImage image = pageImage();
    e.page = kept;
    return image;
  }
  // An empty page: code 30 everywhere.
  PageImage emptyImage() {
    const ChartPage kept = t.e.page;
    clearGrid(t.e);
    PageImage image = pageImage();
    t.e.page = kept;
    return image;
  }
  // What page `mark` of fillPage holds.
  PageImage filledImage(int mark) {
    const ChartPage kept = t.e.page;
    fillPage(mark);
    PageImage image = pageImage();
    t.e.page = kept;
    return image;
  }

  const std::string& folder() const { return folder_; }

  TestEditor t;

 private:
  InTempFolder scratch_;  // the test runs in it
  std::string folder_ = scratch_.path().string();
};

}  // namespace kestra::test
