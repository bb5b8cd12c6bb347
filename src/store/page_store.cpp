// STUB: to be implemented.
#include "store/page_store.h"

namespace kestra {

void writePageRecord(Editor&, TextOut&) {}
void readPageRecord(Editor&, TextIn&) {}
bool storePage(Editor&, const std::string&) { return true; }
bool fetchPage(Editor&, int) { return true; }
bool storeCurrentPage(Editor&) { return true; }
void showWholePage(Editor&) {}

}  // namespace kestra
