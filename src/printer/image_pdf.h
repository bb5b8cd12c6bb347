// Printed pages as a PDF of 1-bit page pictures, written without cairo for
// builds that have none (the browser page): each page 8 inches wide and 1
// point per dot row, black dots on white paper, run-length compressed. It
// carries no date, so the same pages always give the same bytes.
#pragma once

#include <string>
#include <vector>

#include "printer/dot_matrix.h"

namespace kestra {

// The whole PDF file.
std::string imagePdfOf(const std::vector<PrintedPage>& pages);

// Writes it to path; empty on success, else what went wrong.
std::string writePagesImagePdf(const std::vector<PrintedPage>& pages, const std::string& path);

}  // namespace kestra
