// STUB: to be implemented.
#include "platform/printer/file_printer.h"

namespace kestra {

// The folder name is taken by value and moved, so a caller handing over a temporary copies
// nothing.
FilePrinter::FilePrinter(std::string folder) : folder_(std::move(folder)) {}
FilePrinter::~FilePrinter() {}
void FilePrinter::begin() {}
bool FilePrinter::sendTested(uint8_t) { return false; }
void FilePrinter::sendUntested(uint8_t) {}
void FilePrinter::end() {}

}  // namespace kestra
