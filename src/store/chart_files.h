// SAVE and LOAD of chart files.
#pragma once

#include "model/editor.h"

namespace kestra {

void askFileName(Editor& e);
void saveChart(Editor& e);
void loadChart(Editor& e);

}  // namespace kestra
