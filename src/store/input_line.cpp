// STUB: to be implemented.
#include "store/input_line.h"

namespace kestra {

void readInputLine(Editor& e, int) { e.st.inputText.clear(); }

}  // namespace kestra
