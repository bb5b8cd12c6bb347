// STUB: to be implemented.
#include "platform/files.h"

namespace kestra {

std::string resolveFileName(std::string_view typed) { return std::string(typed); }
TextOut::~TextOut() {}
void TextOut::create(const std::string&) { throw DiskFailure{}; }
void TextOut::write(std::string_view) {}
void TextOut::close() {}
TextIn::~TextIn() {}
void TextIn::open(const std::string&) { throw DiskFailure{}; }
long TextIn::readNumber() { throw DiskFailure{}; }
std::string TextIn::readLine() { throw DiskFailure{}; }
void TextIn::close() {}
void throwDiskFailure(int) { throw DiskFailure{}; }
std::vector<std::string> listOrdinaryFiles(const std::string&) { return {}; }

}  // namespace kestra
