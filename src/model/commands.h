// The 14 menu commands: their names and the Alt+letter keys that choose them.
#pragma once

#include <array>
#include <string_view>

#include "model/editor.h"

namespace kestra {

struct CommandName {
  std::string_view name;
  int hotkeyScan;  // scan code of Alt+letter
};

// In menu order: command n is entry n - 1.
inline constexpr std::array<CommandName, kMenuCommands> kCommandNames{{
    {"QUIT", 0x10},
    {"ERASE", 0x12},
    {"RECOVER", 0x13},
    {"UNERASE", 0x16},
    {"INSERT PAGE", 0x17},
    {"PRINT", 0x19},
    {"APPEND PAGE", 0x1E},
    {"SAVE", 0x1F},
    {"DELETE PAGE", 0x20},
    {"FILES", 0x21},
    {"GOTO PAGE", 0x22},
    {"LOAD", 0x26},
    {"NEW", 0x31},
    {"MOVE", 0x32},
}};

// Command number 1..14 chosen by a scan code, 0 for none.
constexpr int commandForScan(int scan) {
  for (int n = 1; n <= kMenuCommands; ++n)
    if (kCommandNames[static_cast<size_t>(n - 1)].hotkeyScan == scan) return n;
  return 0;
}

}  // namespace kestra
