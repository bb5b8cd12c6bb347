// The replay script reader on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontends/headless/script.h"

// Rejected text passes. When parseScript reports no error, a Shot item whose name fails
// isPlainShotName traps, so the parser itself has to refuse such names.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kestra::Script script =
      kestra::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script.error)
    for (const auto& item : script.items)
      if (item.kind == kestra::ScriptItem::Kind::Shot && !kestra::isPlainShotName(item.name))
        __builtin_trap();
  return 0;
}
