/*
 * Builds the window title from the chart's name without its drive and folders.
 */
#include "app/window_title.h"

namespace kestra {

std::string_view chartFileName(std::string_view chartName) {
  // A name such as "A:MORNING.KES" has no slash to cut at, so the drive goes first.
  if (chartName.size() >= 2 && chartName[1] == ':') chartName.remove_prefix(2);
  const size_t slash = chartName.find_last_of("/\\");
  if (slash != std::string_view::npos) chartName.remove_prefix(slash + 1);
  return chartName;
}

std::string windowTitle(std::string_view chartName, bool unsaved) {
  chartName = chartFileName(chartName);
  std::string title = unsaved ? "* " : "";
  if (!chartName.empty()) {
    title += chartName;
    title += " \u2013 ";
  }
  return title + "KESTRA";
}

}  // namespace kestra
