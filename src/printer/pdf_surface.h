// What every PDF this program writes through cairo has in common.
#pragma once

#include <cairo.h>

namespace kestra {

// With SOURCE_DATE_EPOCH set (the reproducible-builds convention), the PDF
// carries that date instead of the time it was written, so reruns give the
// same bytes.
void setReproducibleDate(cairo_surface_t* pdf);

// Ends the drawing and the document and frees both; the first error of
// either, else CAIRO_STATUS_SUCCESS.
cairo_status_t finishPdf(cairo_t* cr, cairo_surface_t* pdf);

}  // namespace kestra
