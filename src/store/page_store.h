// The working page and other pages to and from their page files.
#pragma once

#include <string>

#include "chart/document.h"
#include "model/editor.h"
#include "platform/files.h"

namespace kestra {

// The unguarded steps of storePage and fetchPage; both throw DiskFailure. A
// page file that cannot be read leaves the working page as it was. A page
// file is rewritten in place; when that fails its old record is put back,
// and one that could not be put back is not read again (it is in
// pageFilesNotWhole) until a write of it succeeds.
void writePageFile(Editor& e, const std::string& fileName);
void readPageFile(Editor& e, int page);
// The same for a page given and a page returned, the working page untouched.
void writePageFile(Editor& e, const std::string& fileName, const DocumentPage& page);
DocumentPage readStoredPage(const Editor& e, int page);
// Guarded: on failure the disk error is reported and false returned. A page
// that could not be read must not become current: its callers stay where
// they were, so that the working page is never stored over an unread file.
bool storePage(Editor& e, const std::string& fileName);
bool fetchPage(Editor& e, int page);
// fetchPage for a page about to be shown. A file that is missing or holds no
// page record (nothing there could be kept) is reported as fetchPage does,
// and the page is then shown empty: true. False only when the disk failed,
// the working page kept as it was.
bool fetchPageOrEmpty(Editor& e, int page);
bool storeCurrentPage(Editor& e);
// fetchPageOrEmpty of page, which becomes current; when it cannot be read
// the working page still holds the page left, which stays current: false.
bool fetchCurrentPage(Editor& e, int page);
// The 48 cells of the working page empty; the recover slot is left alone.
void emptyWorkingPage(Editor& e);
// The page-file table with a page coming in at q: the spare name of entry 20
// becomes page q's and the pages from q on move up one.
void openPageEntry(Editor& e, int q);
// The page-file table without page p: its name becomes the last spare one.
// The exact inverse of openPageEntry(e, p).
void closePageEntry(Editor& e, int p);

}  // namespace kestra
