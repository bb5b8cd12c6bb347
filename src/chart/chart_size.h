// The size of a chart: cells of a page and pages of a chart.
#pragma once

namespace kestra {

constexpr int kRows = 12;
constexpr int kCols = 4;
constexpr int kCells = 48;
constexpr int kRecoverSlot = 49;
constexpr int kMaxPages = 20;

// Cell number of (row, column): numbers run down the columns, 1..48.
constexpr int cellNumber(int row, int col) { return kRows * (col - 1) + row; }
// Row and column of cell number n.
constexpr int cellRowOf(int n) { return (n - 1) % kRows + 1; }
constexpr int cellColOf(int n) { return (n - 1) / kRows + 1; }

}  // namespace kestra
