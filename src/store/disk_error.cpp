// STUB: to be implemented.
#include "store/disk_error.h"

namespace kestra {

void reportDiskError(Editor& e, bool) { e.st.diskError = 1; }

}  // namespace kestra
