#include "export/utf8.h"

#include "platform/cp437.h"

namespace kestra {

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Byte 0 shows as a blank; no document format takes the character.
    const uint32_t u = c == 0 ? 0x20 : cp437ToUnicode(static_cast<uint8_t>(c));
    appendUtf8(out, u);
  }
  return out;
}

}  // namespace kestra
