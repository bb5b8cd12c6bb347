// The size of a chart: cells of a page and pages of a chart.
#pragma once

namespace kestra {

constexpr int kRows = 12;
constexpr int kCols = 4;
constexpr int kCells = 48;
constexpr int kRecoverSlot = 49;
constexpr int kMaxPages = 20;

}  // namespace kestra
