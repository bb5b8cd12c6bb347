// STUB: to be implemented.
#include "store/files_command.h"

namespace kestra {

void listFiles(Editor&) {}
std::string listingName(const std::string& name) { return name; }

}  // namespace kestra
