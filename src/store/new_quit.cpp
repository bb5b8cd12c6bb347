// STUB: to be implemented.
#include "store/new_quit.h"

namespace kestra {

void newChart(Editor& e) { e.st.restartFlag = 1; }
void quitProgram(Editor&) { throw ProgramEnd{}; }

}  // namespace kestra
