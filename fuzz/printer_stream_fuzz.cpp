// The emulated printer on an arbitrary byte stream.
#include <cstddef>
#include <cstdint>

#include "printer/dot_matrix.h"

// Beyond surviving the stream, the printer must return pages whose bits fill exactly height rows
// of kPrinterRowBytes; a mismatch traps, which libFuzzer reports.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestra::DotMatrixPrinter printer;
  printer.feed(data, size);
  printer.finish();
  for (const auto& page : printer.pages())
    if (page.bits.size() != static_cast<size_t>(page.height) * kestra::kPrinterRowBytes) __builtin_trap();
  (void)printer.warnings();
  return 0;
}
