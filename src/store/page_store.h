// The working page to and from page files and chart files.
#pragma once

#include <string>

#include "model/editor.h"
#include "platform/files.h"

namespace kestra {

// Writes the working page as one page record; throws DiskFailure.
void writePageRecord(Editor& e, TextOut& out);
// Reads one page record into the working page; throws DiskFailure.
void readPageRecord(Editor& e, TextIn& in);
// Guarded: on failure the disk error is reported and false returned.
bool storePage(Editor& e, const std::string& fileName);
bool fetchPage(Editor& e, int page);
bool storeCurrentPage(Editor& e);
// Cursor to the top-left cell and the whole page redrawn.
void showWholePage(Editor& e);

}  // namespace kestra
