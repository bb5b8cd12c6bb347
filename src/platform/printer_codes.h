// Control bytes of the printer port's stream (ESC/P), for the program that
// writes it and the emulated printer that reads it.
#pragma once

#include <cstdint>

namespace kestra {

constexpr uint8_t kPrinterEsc = 27;
constexpr uint8_t kPrinterCr = 13;
constexpr uint8_t kPrinterLf = 10;
constexpr uint8_t kPrinterFf = 12;

}  // namespace kestra
