/*
 * Dates and closes cairo PDF documents. The date comes from the environment, and a value with
 * anything after its digits, such as "12x", leaves the document's dates untouched.
 */
#include "printer/pdf_surface.h"

#include <cairo-pdf.h>

#include <cstdlib>
#include <ctime>

namespace kestra {

bool sourceDateEpoch(std::tm& utc) {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr || *epoch == '\0') return false;
  char* end = nullptr;
  const long long seconds = std::strtoll(epoch, &end, 10);
  if (*end != '\0' || seconds < 0) return false;
  const std::time_t t = static_cast<std::time_t>(seconds);
  return gmtime_r(&t, &utc) != nullptr;
}

void setReproducibleDate(cairo_surface_t* pdf) {
  std::tm utc{};
  if (!sourceDateEpoch(utc)) return;
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc);
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATE_DATE, date);
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_MOD_DATE, date);
}

// The context's status is read first because it cannot be asked once the context is destroyed.
// Finishing the surface writes out what is left, so its own status counts only afterwards.
cairo_status_t finishPdf(cairo_t* cr, cairo_surface_t* pdf) {
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(pdf);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(pdf);
  cairo_surface_destroy(pdf);
  return status;
}

}  // namespace kestra
