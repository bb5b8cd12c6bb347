// What every PDF this program writes through cairo has in common.
#pragma once

#include <cairo.h>

#include <ctime>

namespace kestra {

// The time SOURCE_DATE_EPOCH gives, in UTC; false when it is not set or no
// count of seconds.
bool sourceDateEpoch(std::tm& utc);

// With SOURCE_DATE_EPOCH set (the reproducible-builds convention), the PDF
// carries that date instead of the time it was written, so reruns give the
// same bytes.
void setReproducibleDate(cairo_surface_t* pdf);

// Ends the drawing and the document and frees both; the first error of
// either, else CAIRO_STATUS_SUCCESS.
cairo_status_t finishPdf(cairo_t* cr, cairo_surface_t* pdf);

}  // namespace kestra
