// The title a window shows for the chart: the name it was last saved or
// loaded under, and a star while it has changes that were not saved.
#pragma once

#include <string>
#include <string_view>

namespace kestra {

// The file name part of a chart's name as typed: "A:\PLANS\MORNING.KES"
// gives "MORNING.KES".
std::string_view chartFileName(std::string_view chartName);
// "* morning.kes – KESTRA": the file name part of chartName (as typed, a
// drive letter and folders dropped); "KESTRA" alone without a name.
std::string windowTitle(std::string_view chartName, bool unsaved);

}  // namespace kestra
