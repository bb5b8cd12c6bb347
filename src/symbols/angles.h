// Angles of the drawing tables: multiples of pi given in hundredths.
#pragma once

#include "platform/raster.h"

namespace kestra {

// hundredths / 100 times pi, with pi as 3.14159 (181 gives 1.81 pi).
constexpr float piTimes(int hundredths) { return kPi * static_cast<float>(hundredths) / 100.0f; }

}  // namespace kestra
