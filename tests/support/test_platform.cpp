#include "support/test_platform.h"

#include "model/model.h"
#include "ui/workspace.h"

namespace kestra::test {

RawKey QueueKeyboard::readKey() {
  if (keys.empty()) throw OutOfKeys{};
  QueuedKey k = keys.front();
  keys.pop_front();
  shift = k.shift;
  return k.key;
}

std::optional<RawKey> QueueKeyboard::pollKey() {
  ++polls;
  return std::nullopt;  // keys typed ahead are not modelled; drains find nothing
}

std::optional<RawKey> QueueKeyboard::pollKeyWithin(int) { return std::nullopt; }

RawKey QueueKeyboard::waitFreshKey() { return readKey(); }

void FakeDisplay::setMode(DisplayMode mode) { modes.push_back(mode); }

bool MemoryPrinter::sendTested(uint8_t b) {
  if (!ready) return false;
  bytes.push_back(b);
  return true;
}

void MemoryPrinter::sendUntested(uint8_t b) {
  if (ready) bytes.push_back(b);
}

void TestEditor::start() {
  initEditorState(e);
  e.st.hasColorAdapter = 1;
  buildTables(e);
  drawWorkspace(e);
}

namespace {
// Scan codes of the US keyboard for printable ASCII.
uint8_t scanOf(char c) {
  static const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
  static const uint8_t starts[] = {0x02, 0x10, 0x1E, 0x2B};
  static const char* shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
  if (c == ' ') return 0x39;
  for (int r = 0; r < 4; ++r)
    for (int i = 0; rows[r][i]; ++i)
      if (rows[r][i] == c || shifted[r][i] == c) return static_cast<uint8_t>(starts[r] + i);
  return 0x39;
}
}  // namespace

void TestEditor::type(std::string_view text) {
  for (char c : text) {
    const bool upper = (c >= 'A' && c <= 'Z') || std::string_view("!@#$%^&*()_+{}:\"~|<>?").find(c) != std::string_view::npos;
    keyboard.push(static_cast<uint8_t>(c), scanOf(c), upper ? 2 : 0);
  }
}

}  // namespace kestra::test
