// The page record: a page's 48 cells as the lines of a page file and of a
// chart file. Each cell is the line of its code, then, for a code with text
// fields, one line of its fields: 31 characters each, or character 254 for a
// blank one. The reader trusts nothing it reads.
#pragma once

#include <string>
#include <string_view>

#include "chart/document.h"
#include "platform/files.h"

namespace kestra {

// The line of a number in a record or a chart header: " 30 " and CR LF.
std::string numberLine(long value);
void appendNumberLine(std::string& out, long value);
// A line holding one whole number between spaces; anything else, or the end
// of the text, throws DiskFailure.
long readNumberLine(TextIn& in);

// The record of page, appended to out.
void appendPageRecord(std::string& out, const DocumentPage& page);
std::string pageRecord(const DocumentPage& page);

// Reads one record into page; throws DiskFailure (errnum 0 for a record that
// is not one). A code outside the catalogue is refused; a shorter field (its
// trailing spaces stripped by a text editor) fills the start of a blank line;
// every line read starts with "X" whatever the file says; lines beyond a
// code's fields come back blank. On failure the cells the reading did not
// reach are empty, never a leftover of another page.
void readPageRecord(TextIn& in, DocumentPage& page);
// The page a page file's bytes hold; throws DiskFailure as readPageRecord.
DocumentPage pageFromRecord(std::string_view bytes);

}  // namespace kestra
