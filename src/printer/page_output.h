// Printed pages as PNG pictures (one pixel per dot) and as a PDF (8 inches
// wide, 1 point per dot row), black dots on white paper, drawn through cairo.
#pragma once

#include <string>
#include <vector>

#include "printer/dot_matrix.h"

namespace kestra {

// One file per page: the path itself for one page, else BASE-1EXT,
// BASE-2EXT, ... where BASE is the path without the extension (lower-case,
// with its dot), whatever its letter case.
std::vector<std::string> numberedPageNames(const std::string& path, int pages, const std::string& extension);
// The file names writePagesPng uses.
std::vector<std::string> pngPageNames(const std::string& path, int pages);

// Each returns an empty text on success, else what went wrong.
std::string writePagesPng(const std::vector<PrintedPage>& pages, const std::string& path);
std::string writePagesPdf(const std::vector<PrintedPage>& pages, const std::string& path);

}  // namespace kestra
