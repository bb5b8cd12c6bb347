// At start-up: a chart that an editor left behind when it died is offered
// back before anything in the folder changes.
#pragma once

#include "model/editor.h"

namespace kestra {

// The chart kept aside when the person declines to bring it back.
constexpr const char* kRecoveredChartName = "RECOVERED.KES";

// With the workspace drawn and e.journal set: when the journal holds a chart
// left by a crash, asks "Recover it (Y/N)?" (unless the journal recovers
// unasked). Y makes it the chart being edited, as it stood after the last
// key the dead editor took, unsaved; N keeps it as RECOVERED.KES and leaves
// the new empty chart. Then the journal begins anew. A failing file step is
// reported: after Y the question is asked again; after N the editor goes on
// with the empty chart and no journal, the old one kept for the next start,
// so a chart left by a crash is never given up before it is safe. True when
// the chart was brought back.
bool offerCrashRecovery(Editor& e);

}  // namespace kestra
