// A cell's text line: always 31 characters, position 1 holding "X".
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kestra {

constexpr int kLineLength = 31;

struct TextLine {
  std::array<uint8_t, kLineLength> ch{};

  // Character position p, 1..31.
  uint8_t& at(int p) { return ch[static_cast<size_t>(p - 1)]; }
  uint8_t at(int p) const { return ch[static_cast<size_t>(p - 1)]; }
  // Positions from .. from + n - 1 as text.
  std::string_view view(int from, int n) const {
    return {reinterpret_cast<const char*>(ch.data()) + (from - 1), static_cast<size_t>(n)};
  }
  std::string_view all() const { return view(1, kLineLength); }
  // Writes text over the line from position p, keeping what fits.
  void put(int p, std::string_view text) {
    if (p > kLineLength) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(kLineLength - p + 1));
    if (n > 0) std::memcpy(&at(p), text.data(), n);
  }
  bool operator==(const TextLine&) const = default;

  // "X" followed by 30 spaces: the empty line.
  static TextLine blank() {
    TextLine t;
    t.ch.fill(' ');
    t.ch[0] = 'X';
    return t;
  }
  static TextLine of(std::string_view text) {
    TextLine t = blank();
    t.put(1, text);
    return t;
  }
};

}  // namespace kestra
