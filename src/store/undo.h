// Ctrl+Z and Ctrl+Y: the undo history taken around the keys of the editor
// loop, and going back and forth through it. A step on another page is
// undone on that page, turned to through the page store.
#pragma once

#include "model/editor.h"

namespace kestra {

// Before the editor loop hands a key of this kind to its handler.
void beginStep(Editor& e, StepKind kind);
// After the handler: a change to the chart becomes a step; a character typed
// in the field of the typing step still open joins that step.
void endStep(Editor& e);
// At the start of the editor loop: the step of the NEW that restarted it.
void finishRestartStep(Editor& e);
// The last step undone, or the next one redone: its page shown, the cursor
// on the changed cell, "UNDO" or "REDO" on the message line. A beep when
// there is nothing to undo or redo.
void undoStep(Editor& e);
void redoStep(Editor& e);
// Before any key at the editor loop: the hotkey line back where "UNDO" or
// "REDO" stood.
void clearUndoMessage(Editor& e);

}  // namespace kestra
