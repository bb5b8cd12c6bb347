// An editor on a platform made of the parts given, which it owns: the one
// rig that the headless runs, the tests, the fuzzers and the benchmarks
// build on, each with the keyboard, tone, display and printer it needs.
#pragma once

#include <type_traits>
#include <utility>

#include "model/editor.h"
#include "model/model.h"
#include "platform/platform.h"
#include "ui/workspace.h"

namespace kestra {

template <class KeyboardT, class ToneT, class DisplayT, class PrinterT>
struct EditorRig {
  Screen screen;
  KeyboardT keyboard;
  ToneT tone;
  DisplayT display;
  PrinterT printer;
  Editor e;

  EditorRig() : EditorRig(nullptr) {}
  // The editor prints to printerInstead when one is given; the keyboard is
  // made from keyboardArgs. A display that draws is given the screen.
  template <class... KeyboardArgs>
  explicit EditorRig(Printer* printerInstead, KeyboardArgs&&... keyboardArgs)
      : keyboard(std::forward<KeyboardArgs>(keyboardArgs)...),
        display(displayOn(screen)),
        e(Platform{screen, keyboard, tone, display, printerInstead ? *printerInstead : printer}) {}
  EditorRig(const EditorRig&) = delete;
  EditorRig& operator=(const EditorRig&) = delete;

  // As after start-up on a machine with the colour adapter: the editor state
  // and tables set up and the editing screen drawn.
  void start() {
    initEditorState(e);
    e.st.hasColorAdapter = 1;
    buildTables(e);
    drawWorkspace(e);
  }

 private:
  static DisplayT displayOn(Screen& s) {
    if constexpr (std::is_constructible_v<DisplayT, Screen&>)
      return DisplayT(s);
    else
      return DisplayT();
  }
};

}  // namespace kestra
