// The lit colour of the monitor's phosphor, on a black screen. The window,
// the web page and the documentation pictures all take it from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestra {

enum class Phosphor { White, Green, Amber };

struct Rgb {
  uint8_t r, g, b;
};

constexpr Phosphor kDefaultPhosphor = Phosphor::White;
// The unlit screen.
constexpr Rgb kScreenBlack{0, 0, 0};

Rgb phosphorColour(Phosphor p);
// "white", "green" or "amber"; nothing for any other name.
std::optional<Phosphor> phosphorNamed(std::string_view name);

}  // namespace kestra
