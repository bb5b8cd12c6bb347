#include "frontends/web/web_keys.h"

#include "platform/cp437.h"

namespace kestra {
namespace {

// Keys that never type text, by the physical key. The keypad gives its
// cursor keys whatever Num Lock says.
struct NamedKey {
  std::string_view code;
  PcKey key;
};
constexpr NamedKey kNamed[] = {
    {"Escape", PcKey::Esc},         {"Enter", PcKey::Enter},          {"NumpadEnter", PcKey::Enter},
    {"Tab", PcKey::Tab},            {"Backspace", PcKey::Backspace},  {"Insert", PcKey::Ins},
    {"Numpad0", PcKey::Ins},        {"Delete", PcKey::Del},           {"NumpadDecimal", PcKey::Del},
    {"Home", PcKey::Home},          {"Numpad7", PcKey::Home},         {"End", PcKey::End},
    {"Numpad1", PcKey::End},        {"PageUp", PcKey::PgUp},          {"Numpad9", PcKey::PgUp},
    {"PageDown", PcKey::PgDn},      {"Numpad3", PcKey::PgDn},         {"ArrowUp", PcKey::Up},
    {"Numpad8", PcKey::Up},         {"ArrowDown", PcKey::Down},       {"Numpad2", PcKey::Down},
    {"ArrowLeft", PcKey::Left},     {"Numpad4", PcKey::Left},         {"ArrowRight", PcKey::Right},
    {"Numpad6", PcKey::Right},      {"Numpad5", PcKey::KP5},          {"NumpadMultiply", PcKey::KPStar},
    {"NumpadSubtract", PcKey::KPMinus}, {"NumpadAdd", PcKey::KPPlus}, {"F1", PcKey::F1},
    {"F2", PcKey::F2},              {"F3", PcKey::F3},                {"F4", PcKey::F4},
    {"F5", PcKey::F5},              {"F6", PcKey::F6},                {"F7", PcKey::F7},
    {"F8", PcKey::F8},              {"F9", PcKey::F9},                {"F10", PcKey::F10},
};

// The physical keys that type characters: their scan code in set 1 and
// what they type on a US keyboard.
struct TypingKey {
  std::string_view code;
  uint8_t scan;
  char us;
};
constexpr TypingKey kTyping[] = {
    {"Digit1", 0x02, '1'}, {"Digit2", 0x03, '2'}, {"Digit3", 0x04, '3'}, {"Digit4", 0x05, '4'},
    {"Digit5", 0x06, '5'}, {"Digit6", 0x07, '6'}, {"Digit7", 0x08, '7'}, {"Digit8", 0x09, '8'},
    {"Digit9", 0x0A, '9'}, {"Digit0", 0x0B, '0'}, {"Minus", 0x0C, '-'}, {"Equal", 0x0D, '='},
    {"KeyQ", 0x10, 'q'}, {"KeyW", 0x11, 'w'}, {"KeyE", 0x12, 'e'}, {"KeyR", 0x13, 'r'},
    {"KeyT", 0x14, 't'}, {"KeyY", 0x15, 'y'}, {"KeyU", 0x16, 'u'}, {"KeyI", 0x17, 'i'},
    {"KeyO", 0x18, 'o'}, {"KeyP", 0x19, 'p'}, {"BracketLeft", 0x1A, '['}, {"BracketRight", 0x1B, ']'},
    {"KeyA", 0x1E, 'a'}, {"KeyS", 0x1F, 's'}, {"KeyD", 0x20, 'd'}, {"KeyF", 0x21, 'f'},
    {"KeyG", 0x22, 'g'}, {"KeyH", 0x23, 'h'}, {"KeyJ", 0x24, 'j'}, {"KeyK", 0x25, 'k'},
    {"KeyL", 0x26, 'l'}, {"Semicolon", 0x27, ';'}, {"Quote", 0x28, '\''}, {"Backquote", 0x29, '`'},
    {"Backslash", 0x2B, '\\'}, {"KeyZ", 0x2C, 'z'}, {"KeyX", 0x2D, 'x'}, {"KeyC", 0x2E, 'c'},
    {"KeyV", 0x2F, 'v'}, {"KeyB", 0x30, 'b'}, {"KeyN", 0x31, 'n'}, {"KeyM", 0x32, 'm'},
    {"Comma", 0x33, ','}, {"Period", 0x34, '.'}, {"Slash", 0x35, '/'}, {"IntlBackslash", 0x56, '\\'},
    {"Space", 0x39, ' '},
};

const TypingKey* typingKey(std::string_view code) {
  for (const TypingKey& t : kTyping)
    if (t.code == code) return &t;
  return nullptr;
}

// The one character of a key value, or nothing for named values ("Shift",
// "Dead", "Unidentified") and for text of several characters.
std::optional<uint32_t> singleCodepoint(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* end = p + utf8.size();
  const auto cp = nextUtf8(p, end);
  if (p != end) return std::nullopt;
  return cp;
}

}  // namespace

Mods modsOfWeb(WebModifiers w) {
  Mods m;
  m.leftShift = w.shiftLeft;
  m.rightShift = w.shiftRight;
  m.ctrl = w.ctrl && !w.altGraph;
  m.alt = w.altLeft || (w.altRight && !w.altGraph && !m.ctrl);
  return m;
}

std::optional<RawKey> webKeyFor(std::string_view code, std::string_view key, WebModifiers w) {
  const Mods mods = modsOfWeb(w);
  for (const NamedKey& n : kNamed)
    if (n.code == code) return pcKeyFor(n.key, mods);
  const TypingKey* physical = typingKey(code);
  const auto cp = singleCodepoint(key);
  if (mods.ctrl || mods.alt) {
    // Commands go by the character the layout puts on the key; where that
    // is not plain ASCII (a dead key, a letter of another script), by the
    // US key in that place.
    char c = 0;
    if (cp && *cp >= 32 && *cp < 127) c = static_cast<char>(*cp);
    else if (physical) c = physical->us;
    return c ? pcCharKeyFor(c, mods) : std::nullopt;
  }
  if (!cp) return std::nullopt;
  return pcTypedKeyFor(*cp, mods, physical ? physical->scan : uint8_t{0x39});
}

}  // namespace kestra
