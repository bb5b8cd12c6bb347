// The page gives the same keys as the desktop window: each physical key
// with its modifiers, as SDL reports it and as the browser reports it, must
// reach the program as the same firmware codes (SDL on its dummy driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "frontends/sdl/sdl_window.h"
#include "frontends/web/web_keys.h"
#include "support/sdl_events.h"
#include "web_modifiers.h"

namespace kestra {
namespace {

// One key press described twice. The browser half goes to webKeyFor() and the SDL half is pushed
// as events, so both halves of a row must describe the same press or the comparison means nothing.
struct SameKey {
  const char* what;
  // As the browser reports it.
  const char* code;
  const char* key;
  // The modifiers held during the press; they must agree with mod below, as kLShift does with
  // KMOD_LSHIFT.
  WebModifiers web;
  // As SDL reports it: key-down, then the text it types (or none).
  SDL_Keycode sym;
  SDL_Scancode scancode;
  // Used both in the key-down event and as SDL's global modifier state.
  Uint16 mod;
  // UTF-8, or nullptr when no text event follows the key-down, as for Ctrl+Space, whose browser
  // key is still " ".
  const char* text;
};

// No firmware codes stand here: a row passes when both sides agree, even if both give no key at
// all. The shifted digit, for example, is Digit1 with "!" in the browser, and in SDL the unshifted
// symbol SDLK_1 with KMOD_LSHIFT followed by the text "!".
const SameKey kKeys[] = {
    {"letter", "KeyC", "c", kNone, SDLK_c, SDL_SCANCODE_C, KMOD_NONE, "c"},
    {"capital", "KeyA", "A", kLShift, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A"},
    {"shifted digit", "Digit1", "!", kLShift, SDLK_1, SDL_SCANCODE_1, KMOD_LSHIFT, "!"},
    {"space", "Space", " ", kNone, SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, " "},
    {"Ctrl+Space", "Space", " ", kCtrl, SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LCTRL, nullptr},
    {"keypad 8 with Num Lock", "Numpad8", "8", kNone, SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, "8"},
    {"Shift+keypad 6", "Numpad6", "6", kLShift, SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_LSHIFT, "6"},
    {"keypad 5", "Numpad5", "5", kNone, SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM, "5"},
    {"keypad star", "NumpadMultiply", "*", kNone, SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, KMOD_NONE, "*"},
    {"keypad minus", "NumpadSubtract", "-", kNone, SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_NONE, "-"},
    {"keypad Enter", "NumpadEnter", "Enter", kNone, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, nullptr},
    {"Ctrl+Enter", "Enter", "Enter", kCtrl, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, nullptr},
    {"Shift+Tab", "Tab", "Tab", kLShift, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, nullptr},
    {"Esc", "Escape", "Escape", kNone, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr},
    {"Backspace", "Backspace", "Backspace", kNone, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, nullptr},
    {"Del", "Delete", "Delete", kNone, SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, nullptr},
    {"Shift+Del", "Delete", "Delete", kLShift, SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_LSHIFT, nullptr},
    {"Ins", "Insert", "Insert", kNone, SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, nullptr},
    {"Ctrl+Home", "Home", "Home", kCtrl, SDLK_HOME, SDL_SCANCODE_HOME, KMOD_LCTRL, nullptr},
    {"Shift+End", "End", "End", kLShift, SDLK_END, SDL_SCANCODE_END, KMOD_LSHIFT, nullptr},
    {"PgUp", "PageUp", "PageUp", kNone, SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, nullptr},
    {"Ctrl+PgDn", "PageDown", "PageDown", kCtrl, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL, nullptr},
    {"Shift+Up", "ArrowUp", "ArrowUp", kLShift, SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, nullptr},
    {"right Shift+Left", "ArrowLeft", "ArrowLeft", kRShift, SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_RSHIFT, nullptr},
    {"Alt+letter", "KeyQ", "q", kLAlt, SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, nullptr},
    {"Ctrl+letter", "KeyZ", "z", kCtrl, SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, nullptr},
    {"Ctrl+Shift+letter", "KeyZ", "Z", {.shiftLeft = true, .ctrl = true}, SDLK_z, SDL_SCANCODE_Z,
     KMOD_LCTRL | KMOD_LSHIFT, nullptr},
    {"Alt+digit", "Digit3", "3", kLAlt, SDLK_3, SDL_SCANCODE_3, KMOD_LALT, nullptr},
    {"right Alt without AltGr", "KeyL", "l", kRAlt, SDLK_l, SDL_SCANCODE_L, KMOD_RALT, nullptr},
    {"AltGr types its character", "Digit2", "@", kAltGr, SDLK_2, SDL_SCANCODE_2, KMOD_RALT | KMOD_MODE, "@"},
    {"character beyond ASCII", "KeyE", "\xC3\xA9", kAltGr, SDLK_e, SDL_SCANCODE_E, KMOD_RALT | KMOD_MODE,
     "\xC3\xA9"},
    {"F1", "F1", "F1", kNone, SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, nullptr},
    {"Shift+F3", "F3", "F3", kRShift, SDLK_F3, SDL_SCANCODE_F3, KMOD_RSHIFT, nullptr},
    {"Ctrl+F10", "F10", "F10", kCtrl, SDLK_F10, SDL_SCANCODE_F10, KMOD_LCTRL, nullptr},
    {"Alt+F5", "F5", "F5", kLAlt, SDLK_F5, SDL_SCANCODE_F5, KMOD_LALT, nullptr},
    {"F11", "F11", "F11", kNone, SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, nullptr},
};

class SameAsWindow : public ::testing::Test {
 protected:
  // The drivers must be named before open(), or SDL would choose real ones. The skip leaves the
  // test body unrun where the dummy driver is missing.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!window.open()) GTEST_SKIP() << "SDL's dummy video driver is not available";
  }

  // What the window's program finds for the key.
  std::vector<std::pair<int, int>> windowKeys(const SameKey& k) {
    // Pushing an event does not change SDL's own keyboard state, so the modifiers are set here as
    // well; code that asks SDL for them then sees what the event says.
    SDL_SetModState(static_cast<SDL_Keymod>(k.mod));
    test::pushKeyDown(k.sym, k.scancode, k.mod);
    // The text follows its key-down in the queue, the order in which SDL reports real typing.
    if (k.text) test::pushTextInput(k.text);
    // Reads until no key is left, so a press that wrongly gives two keys shows up as two pairs,
    // and nothing stays queued for the next row.
    std::vector<std::pair<int, int>> out;
    while (auto raw = window.pollKey()) out.emplace_back(raw->ch, raw->scan);
    // Modifiers left set would carry over into the next key.
    SDL_SetModState(KMOD_NONE);
    return out;
  }

  // Declared before the window, which is built on it and must be destroyed first.
  Screen screen;
  SdlWindow window{screen};
};

TEST_F(SameAsWindow, EveryKeyGivesTheWindowsCodes) {
  for (const SameKey& k : kKeys) {
    // Holds one pair, or none when the page gives no key. An ignored key such as F11 thus compares
    // as an empty list with the window's empty list.
    std::vector<std::pair<int, int>> page;
    if (auto raw = webKeyFor(k.code, k.key, k.web)) page.emplace_back(raw->ch, raw->scan);
    EXPECT_EQ(page, windowKeys(k)) << k.what;
  }
}

// Every key that types characters, with the scan code of its place on the
// PC keyboard (set 1), written out here rather than taken from either
// table: a character beyond ASCII typed there (AltGr+key) must carry that
// scan code, in the window and in the page alike.
struct TypingPlace {
  // The browser's name for the physical key, which does not depend on the layout or on the
  // character typed.
  const char* code;
  SDL_Scancode scancode;
  int scan;
};
// The codes follow the rows of the keyboard. The gaps are keys that type no character here: 0x0E
// and 0x0F are Backspace and Tab, 0x1C and 0x1D Enter and Ctrl, 0x2A left Shift. The ISO key
// (0x56) and the space bar (0x39) lie outside the run.
const TypingPlace kPlaces[] = {
    {"Digit1", SDL_SCANCODE_1, 0x02}, {"Digit2", SDL_SCANCODE_2, 0x03}, {"Digit3", SDL_SCANCODE_3, 0x04},
    {"Digit4", SDL_SCANCODE_4, 0x05}, {"Digit5", SDL_SCANCODE_5, 0x06}, {"Digit6", SDL_SCANCODE_6, 0x07},
    {"Digit7", SDL_SCANCODE_7, 0x08}, {"Digit8", SDL_SCANCODE_8, 0x09}, {"Digit9", SDL_SCANCODE_9, 0x0A},
    {"Digit0", SDL_SCANCODE_0, 0x0B}, {"Minus", SDL_SCANCODE_MINUS, 0x0C}, {"Equal", SDL_SCANCODE_EQUALS, 0x0D},
    {"KeyQ", SDL_SCANCODE_Q, 0x10}, {"KeyW", SDL_SCANCODE_W, 0x11}, {"KeyE", SDL_SCANCODE_E, 0x12},
    {"KeyR", SDL_SCANCODE_R, 0x13}, {"KeyT", SDL_SCANCODE_T, 0x14}, {"KeyY", SDL_SCANCODE_Y, 0x15},
    {"KeyU", SDL_SCANCODE_U, 0x16}, {"KeyI", SDL_SCANCODE_I, 0x17}, {"KeyO", SDL_SCANCODE_O, 0x18},
    {"KeyP", SDL_SCANCODE_P, 0x19}, {"BracketLeft", SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {"KeyA", SDL_SCANCODE_A, 0x1E},
    {"KeyS", SDL_SCANCODE_S, 0x1F}, {"KeyD", SDL_SCANCODE_D, 0x20}, {"KeyF", SDL_SCANCODE_F, 0x21},
    {"KeyG", SDL_SCANCODE_G, 0x22}, {"KeyH", SDL_SCANCODE_H, 0x23}, {"KeyJ", SDL_SCANCODE_J, 0x24},
    {"KeyK", SDL_SCANCODE_K, 0x25}, {"KeyL", SDL_SCANCODE_L, 0x26}, {"Semicolon", SDL_SCANCODE_SEMICOLON, 0x27},
    {"Quote", SDL_SCANCODE_APOSTROPHE, 0x28}, {"Backquote", SDL_SCANCODE_GRAVE, 0x29},
    {"Backslash", SDL_SCANCODE_BACKSLASH, 0x2B}, {"KeyZ", SDL_SCANCODE_Z, 0x2C}, {"KeyX", SDL_SCANCODE_X, 0x2D},
    {"KeyC", SDL_SCANCODE_C, 0x2E}, {"KeyV", SDL_SCANCODE_V, 0x2F}, {"KeyB", SDL_SCANCODE_B, 0x30},
    {"KeyN", SDL_SCANCODE_N, 0x31}, {"KeyM", SDL_SCANCODE_M, 0x32}, {"Comma", SDL_SCANCODE_COMMA, 0x33},
    {"Period", SDL_SCANCODE_PERIOD, 0x34}, {"Slash", SDL_SCANCODE_SLASH, 0x35},
    {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {"Space", SDL_SCANCODE_SPACE, 0x39},
};

TEST_F(SameAsWindow, EveryTypingKeyCarriesTheScanCodeOfItsPlace) {
  for (const TypingPlace& p : kPlaces) {
    // Adds the key's name to a failure inside the loop, which would otherwise not tell which place
    // went wrong.
    SCOPED_TRACE(p.code);
    // The bytes C3 A9 are U+00E9 in UTF-8, and the firmware character is 0x82. No US key types it,
    // so the scan code can come only from the place: on KeyE the pair is 0x82, 0x12, on KeyQ 0x82,
    // 0x10.
    const std::vector<std::pair<int, int>> expected = {{0x82, p.scan}};  // é in code page 437
    const auto raw = webKeyFor(p.code, "\xC3\xA9", kAltGr);
    // Stops the test here, since the next line reads through raw.
    ASSERT_TRUE(raw);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{raw->ch, raw->scan}}), expected) << "in the page";
    // windowKeys() reads only the SDL half, so the name merely fills the first field. The key
    // symbol comes from SDL's current key map, which spares the table a column.
    const SameKey k{p.code, p.code, "\xC3\xA9", kAltGr, SDL_GetKeyFromScancode(p.scancode), p.scancode,
                    KMOD_RALT | KMOD_MODE, "\xC3\xA9"};
    // The whole list is compared, so the key-down and its text must together give exactly one key.
    EXPECT_EQ(windowKeys(k), expected) << "in the window";
  }
}

}  // namespace
}  // namespace kestra
