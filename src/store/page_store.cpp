/*
 * Moves pages between memory and their files, and keeps the table of which file holds which page.
 * The read and write functions throw DiskFailure; the store and fetch functions run them through
 * guarded and return a bool. The set pageFilesNotWhole links both directions: a failed write that
 * lost the old file enters the name, reading refuses it, and the next whole write clears it.
 */
#include "store/page_store.h"

#include <cerrno>

#include "chart/page_record.h"
#include "model/model.h"
#include "store/disk_error.h"

namespace kestra {

void writePageFile(Editor& e, const std::string& fileName, const DocumentPage& page) {
  InPlaceTextOut file;
  const std::string record = pageRecord(page);
  try {
    file.create(fileName);
    file.out().write(record);
    file.commit();
  } catch (const DiskFailure&) {
    if (!file.oldKept()) {
      e.pageFilesNotWhole.insert(fileName);
      if (e.journal) e.journal->pageFileLost(fileName);
    }
    throw;
  }
  e.pageFilesNotWhole.erase(fileName);
  if (e.journal) e.journal->pageFileWritten(fileName, record);
}

DocumentPage readStoredPage(const Editor& e, int page) {
  if (page < 1 || page > kMaxPages) throw DiskFailure{};
  if (e.pageFilesNotWhole.count(e.pageFileName[page]) != 0) throw DiskFailure{};
  TextIn in;
  in.openOwn(e.pageFileName[page]);
  DocumentPage read;
  readPageRecord(in, read);
  in.close();
  return read;
}

void writePageFile(Editor& e, const std::string& fileName) { writePageFile(e, fileName, documentPage(e.page)); }

// The working page stays as it was until the whole record has been read.
void readPageFile(Editor& e, int page) { putDocumentPage(e.page, readStoredPage(e, page)); }

bool storePage(Editor& e, const std::string& fileName) {
  return guarded(e, [&] { writePageFile(e, fileName); });
}

bool fetchPage(Editor& e, int page) {
  return guarded(e, [&] { readPageFile(e, page); });
}

bool fetchPageOrEmpty(Editor& e, int page) {
  bool noPage = false;
  const bool read = guarded(e, [&] {
    try {
      readPageFile(e, page);
    } catch (const DiskFailure& failure) {
      // Only a failure with errnum 0 or ENOENT counts as no page and yields an empty one; any
      // other returns false with the working page untouched.
      noPage = failure.errnum == 0 || failure.errnum == ENOENT;
      throw;
    }
  });
  if (read || !noPage) return read;
  emptyWorkingPage(e);
  return true;
}

bool storeCurrentPage(Editor& e) { return storePage(e, e.pageFileName[e.st.currentPage]); }

bool fetchCurrentPage(Editor& e, int page) {
  const int16_t left = e.st.currentPage;
  e.st.currentPage = static_cast<int16_t>(page);
  if (fetchPageOrEmpty(e, page)) return true;
  e.st.currentPage = left;
  return false;
}

void emptyWorkingPage(Editor& e) { putDocumentPage(e.page, DocumentPage{}); }

void openPageEntry(Editor& e, int q) {
  const std::string spare = e.pageFileName[kMaxPages];
  // Runs downwards so that each name is copied before it is overwritten. With four slots, A B C D
  // opened at 2 becomes A D B C: no name is lost or doubled.
  for (int i = kMaxPages; i >= q + 1; --i) e.pageFileName[i] = e.pageFileName[i - 1];
  e.pageFileName[q] = spare;
}

void closePageEntry(Editor& e, int p) {
  const std::string dropped = e.pageFileName[p];
  for (int i = p; i <= kMaxPages - 1; ++i) e.pageFileName[i] = e.pageFileName[i + 1];
  // The dropped name becomes the spare that openPageEntry hands out next.
  e.pageFileName[kMaxPages] = dropped;
}

}  // namespace kestra
