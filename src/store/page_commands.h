// INSERT PAGE, APPEND PAGE, DELETE PAGE, GOTO PAGE, RECOVER and the page keys.
#pragma once

#include <string_view>

#include "model/editor.h"

namespace kestra {

// INSERT PAGE (after 0) and APPEND PAGE (after 1): an empty page before or
// after the current one becomes current.
void insertPage(Editor& e, int after);
void deletePage(Editor& e);
void gotoPage(Editor& e);
void recoverCell(Editor& e);
// PgUp and PgDn: the working page stored, the next or previous one fetched.
void changePage(Editor& e);
// The number at the start of a typed answer, rounded half up; 0 for none.
int readPageNumber(std::string_view text);

}  // namespace kestra
