// Code page 437, the character set of the screen and the chart files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestra {

// The Unicode character whose picture a code page 437 byte shows (the
// control codes 1..31 and 127 show pictures such as the arrows 24..27).
uint32_t cp437ToUnicode(uint8_t ch);
// The byte that types a printable Unicode character, or -1 when code page
// 437 has none (control characters have none).
int unicodeToCp437(uint32_t codepoint);
// Appends a character of the Basic Multilingual Plane in UTF-8.
void appendUtf8(std::string& out, uint32_t codepoint);
// The character of UTF-8 text that starts at p, p moved past it; nothing,
// p moved one byte on, where no whole character starts (end is past the text).
std::optional<uint32_t> nextUtf8(const unsigned char*& p, const unsigned char* end);

}  // namespace kestra
