// STUB: to be implemented.
#include "store/page_commands.h"

namespace kestra {

void insertPage(Editor&) {}
void deletePage(Editor&) {}
void gotoPage(Editor&) {}
void recoverCell(Editor&) {}
int readPageNumber(std::string_view) { return 0; }

}  // namespace kestra
