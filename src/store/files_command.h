// FILES: the drive question and the listing.
#pragma once

#include <string>
#include <vector>

#include "model/editor.h"

namespace kestra {

void listFiles(Editor& e);
// A file name in the 12-character 8.3 layout of the listing.
std::string listingName(const std::string& name);

}  // namespace kestra
