// Control bytes of the printer port's stream (ESC/P), for the program that
// writes it and the emulated printer that reads it.
#pragma once

#include <cstdint>

namespace kestra {

constexpr uint8_t kPrinterEsc = 27;
constexpr uint8_t kPrinterCr = 13;
constexpr uint8_t kPrinterLf = 10;
constexpr uint8_t kPrinterFf = 12;

// The letters after ESC: reset to the defaults; line spacing n/72 inch (one
// byte n follows); bit image at 120 dots per inch (the dot count follows in
// two bytes, low first, then a byte per dot column).
constexpr uint8_t kPrinterReset = '@';
constexpr uint8_t kPrinterLineSpacing = 'A';
constexpr uint8_t kPrinterBitImage = 'L';

}  // namespace kestra
