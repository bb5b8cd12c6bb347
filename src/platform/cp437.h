// Code page 437, the character set of the screen and the chart files.
#pragma once

#include <cstdint>

namespace kestra {

// The Unicode character a code page 437 byte 128..255 stands for (bytes
// below 128 stand for themselves).
uint32_t cp437ToUnicode(uint8_t ch);
// The code page 437 byte of a Unicode character, or -1 when it has none.
int unicodeToCp437(uint32_t codepoint);

}  // namespace kestra
