// Page files and saved charts pinned to their bytes: a full chart stored
// page by page, saved, loaded into a new chart and turned through, with
// pages rewritten shorter and longer in place.
#include <gtest/gtest.h>

#include <string>

#include "store/chart_files.h"
#include "store_rig.h"
#include "support/pinned.h"

namespace kestra::test {
namespace {

class PinnedFiles : public StoreTest {
 protected:
  // Every page file, one after the other.
  std::string pageFiles() {
    std::string all;
    for (int p = 1; p <= kMaxPages; ++p) all += readFile(t.e.pageFileName[p]);
    return all;
  }
};

constexpr const char* kTwentyPageFiles = "7b6a940b77b06d64";
constexpr const char* kTwentyPageChart = "d341cb5703382c29";

TEST_F(PinnedFiles, FullChartStoredSavedAndLoaded) {
  buildChart(kMaxPages);
  EXPECT_TRUE(matchesPin("twenty-pages.$$$", pageFiles(), kTwentyPageFiles));

  t.e.st.chartFileName = "FULL.KST";
  writeChartFile(t.e);
  ASSERT_EQ(t.e.st.chartSaved, 1);
  const std::string chart = readFile("FULL.KST");
  EXPECT_TRUE(matchesPin("FULL.KST", chart, kTwentyPageChart));

  // Into a new chart whose page files held other pages, longer and shorter.
  t.start();
  buildChart(kMaxPages, 7);
  t.start();
  t.e.st.chartFileName = "FULL.KST";
  readChartFile(t.e);
  ASSERT_EQ(t.e.st.diskError, 0);
  EXPECT_TRUE(matchesPin("twenty-pages-loaded.$$$", pageFiles(), kTwentyPageFiles));

  // Turning every page stores it unchanged.
  for (int p = 1; p <= kMaxPages; ++p) {
    ASSERT_TRUE(storeCurrentPage(t.e));
    t.e.st.currentPage = static_cast<int16_t>(p % kMaxPages + 1);
    ASSERT_TRUE(fetchPage(t.e, t.e.st.currentPage));
  }
  EXPECT_TRUE(matchesPin("twenty-pages-turned.$$$", pageFiles(), kTwentyPageFiles));
  t.e.st.chartFileName = "AGAIN.KST";
  writeChartFile(t.e);
  EXPECT_EQ(readFile("AGAIN.KST"), chart);
}

TEST_F(PinnedFiles, PageRewrittenShorterHoldsOnlyTheNewRecord) {
  fillPage(3);
  ASSERT_TRUE(storePage(t.e, "P.$$$"));
  const std::string full = readFile("P.$$$");
  clearGrid(t.e);
  ASSERT_TRUE(storePage(t.e, "P.$$$"));
  std::string empty;
  for (int i = 0; i < kCells; ++i) empty += " 30 \r\n";
  EXPECT_EQ(readFile("P.$$$"), empty);
  fillPage(3);
  ASSERT_TRUE(storePage(t.e, "P.$$$"));
  EXPECT_EQ(readFile("P.$$$"), full);
}

}  // namespace
}  // namespace kestra::test
