/*
 * Holds the menu commands in one table and looks them up two ways. commandForScan turns a scan
 * code into a number, and command turns that number into the name, routine and undo step. A
 * command's number is its place in the table counted from 1, so the order of the rows is part of
 * the interface.
 */
#include "app/commands.h"

#include "edit/erase.h"
#include "edit/move.h"
#include "print/print_command.h"
#include "store/chart_files.h"
#include "store/files_command.h"
#include "store/new_quit.h"
#include "store/page_commands.h"

namespace kestra {
namespace {

// QUIT must stay in the first row, because closeWindow takes its name from command 1.
constexpr std::array<Command, kMenuCommands> kCommands{{
    {"QUIT", 0x10, quitProgram, StepKind::None},
    {"ERASE", 0x12, eraseCommand, StepKind::Cells},
    {"RECOVER", 0x13, recoverCell, StepKind::Cells},
    {"UNERASE", 0x16, unEraseCommand, StepKind::Cells},
    {"INSERT PAGE", 0x17, [](Editor& e) { insertPage(e, 0); }, StepKind::Pages},
    {"PRINT", 0x19, printCommand, StepKind::None},
    {"APPEND PAGE", 0x1E, [](Editor& e) { insertPage(e, 1); }, StepKind::Pages},
    {"SAVE", 0x1F, saveChart, StepKind::None},
    {"DELETE PAGE", 0x20, deletePage, StepKind::Pages},
    {"FILES", 0x21, listFiles, StepKind::None},
    {"GOTO PAGE", 0x22, gotoPage, StepKind::None},
    {"LOAD", 0x26, loadChart, StepKind::Chart},
    {"NEW", 0x31, newChart, StepKind::Chart},
    {"MOVE", 0x32, moveCommand, StepKind::Cells},
}};

}  // namespace

// There is no range check, so callers must sort out the 0 of commandForScan first.
const Command& command(int number) { return kCommands[static_cast<size_t>(number - 1)]; }

int commandForScan(int scan) {
  // Scan 0x13, for example, matches the third row and gives 3.
  for (int n = 1; n <= kMenuCommands; ++n)
    if (command(n).hotkeyScan == scan) return n;
  return 0;
}

}  // namespace kestra
