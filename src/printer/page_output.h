// Printed pages as PNG pictures (one pixel per dot) and as a PDF (8 inches
// wide, 1 point per dot row), black dots on white paper, drawn through cairo.
#pragma once

#include <string>
#include <vector>

#include "printer/dot_matrix.h"

namespace kestra {

// The file names writePagesPng uses: the path itself for one page, else
// BASE-1.png, BASE-2.png, ... where BASE is the path without ".png".
std::vector<std::string> pngPageNames(const std::string& path, int pages);

// Each returns an empty text on success, else what went wrong.
std::string writePagesPng(const std::vector<PrintedPage>& pages, const std::string& path);
std::string writePagesPdf(const std::vector<PrintedPage>& pages, const std::string& path);

}  // namespace kestra
