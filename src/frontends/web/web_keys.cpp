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

// The physical keys that type characters, named by what they type
// unshifted on a US layout (their scan codes come from that character).
struct TypingKey {
  std::string_view code;
  char us;
};
constexpr TypingKey kTyping[] = {
    {"Digit1", '1'}, {"Digit2", '2'}, {"Digit3", '3'}, {"Digit4", '4'},
    {"Digit5", '5'}, {"Digit6", '6'}, {"Digit7", '7'}, {"Digit8", '8'},
    {"Digit9", '9'}, {"Digit0", '0'}, {"Minus", '-'}, {"Equal", '='},
    {"KeyQ", 'q'}, {"KeyW", 'w'}, {"KeyE", 'e'}, {"KeyR", 'r'},
    {"KeyT", 't'}, {"KeyY", 'y'}, {"KeyU", 'u'}, {"KeyI", 'i'},
    {"KeyO", 'o'}, {"KeyP", 'p'}, {"BracketLeft", '['}, {"BracketRight", ']'},
    {"KeyA", 'a'}, {"KeyS", 's'}, {"KeyD", 'd'}, {"KeyF", 'f'},
    {"KeyG", 'g'}, {"KeyH", 'h'}, {"KeyJ", 'j'}, {"KeyK", 'k'},
    {"KeyL", 'l'}, {"Semicolon", ';'}, {"Quote", '\''}, {"Backquote", '`'},
    {"Backslash", '\\'}, {"KeyZ", 'z'}, {"KeyX", 'x'}, {"KeyC", 'c'},
    {"KeyV", 'v'}, {"KeyB", 'b'}, {"KeyN", 'n'}, {"KeyM", 'm'},
    {"Comma", ','}, {"Period", '.'}, {"Slash", '/'}, {"Space", ' '},
};

// The scan code in set 1 of a physical key.
uint8_t scanOf(std::string_view code, const TypingKey* typing) {
  if (code == "IntlBackslash") return kScanNonUsBackslash;
  return set1ScanOfUsKey(typing ? typing->us : '\0');
}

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

std::optional<char> usCharOfWebCode(std::string_view code) {
  if (const TypingKey* t = typingKey(code)) return t->us;
  return std::nullopt;
}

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
  const bool intlBackslash = code == "IntlBackslash";
  const auto cp = singleCodepoint(key);
  if (mods.ctrl || mods.alt) {
    // Commands go by the character the layout puts on the key; where that
    // is not plain ASCII (a dead key, a letter of another script), by the
    // US key in that place.
    char c = 0;
    if (cp && *cp >= 32 && *cp < 127) c = static_cast<char>(*cp);
    else if (physical) c = physical->us;
    else if (intlBackslash) c = '\\';
    return c ? pcCharKeyFor(c, mods) : std::nullopt;
  }
  if (!cp) return std::nullopt;
  return pcTypedKeyFor(*cp, mods, scanOf(code, physical));
}

std::optional<WebKey> webKeyOfScan(uint8_t scan) {
  for (const TypingKey& t : kTyping)
    if (set1ScanOfUsKey(t.us) == scan) return WebKey{t.code, t.us};
  return std::nullopt;
}

}  // namespace kestra
