// The modifier states the browser key tests press keys with.
#pragma once

#include "frontends/web/web_keys.h"

namespace kestra {

constexpr WebModifiers kNone{};
constexpr WebModifiers kLShift{.shiftLeft = true};
constexpr WebModifiers kRShift{.shiftRight = true};
constexpr WebModifiers kCtrl{.ctrl = true};
constexpr WebModifiers kLAlt{.altLeft = true};
constexpr WebModifiers kRAlt{.altRight = true};
// AltGr as Linux reports it, and as Windows does (Ctrl+Alt as well).
constexpr WebModifiers kAltGr{.altRight = true, .altGraph = true};
constexpr WebModifiers kWindowsAltGr{.ctrl = true, .altRight = true, .altGraph = true};

}  // namespace kestra
