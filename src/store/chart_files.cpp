// STUB: to be implemented.
#include "store/chart_files.h"

namespace kestra {

void askFileName(Editor&) {}
void saveChart(Editor&) {}
void loadChart(Editor&) {}

}  // namespace kestra
