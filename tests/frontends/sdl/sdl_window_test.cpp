// The window front end's key mapping, on SDL's dummy video driver: key events
// are pushed into SDL's queue and read back as the firmware's keys.
#include "frontends/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/pc_keys.h"
#include "support/sdl_events.h"

namespace kestra {
namespace {

class SdlKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!window.open()) GTEST_SKIP() << "SDL's dummy video driver is not available";
  }

  void keyDown(SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = KMOD_NONE) { test::pushKeyDown(sym, sc, mod); }
  void text(const char* utf8) { test::pushTextInput(utf8); }
  // Every key the program would find, as (character, scan) pairs.
  std::vector<std::pair<int, int>> keys() {
    std::vector<std::pair<int, int>> out;
    while (auto k = window.pollKey()) out.emplace_back(k->ch, k->scan);
    return out;
  }

  Screen screen;
  SdlWindow window{screen};
};

using Keys = std::vector<std::pair<int, int>>;

TEST_F(SdlKeys, LetterTypedRightAfterACursorKeyIsKept) {
  keyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
  keyDown(SDLK_c, SDL_SCANCODE_C);
  text("c");
  EXPECT_EQ(keys(), (Keys{{0, 0x4D}, {'c', 0x2E}}));
}

TEST_F(SdlKeys, IsoKeyBesideLeftShiftGivesItsOwnScanCode) {
  // A character the US layout has no key for takes the scan code of the key
  // it was typed on; the ISO key beside left Shift is 56h, not L's 26h.
  keyDown(SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH);
  text("\xC2\xBD");  // a one-half sign, 0ABh
  EXPECT_EQ(keys(), (Keys{{0xAB, 0x56}}));
}

TEST_F(SdlKeys, KeypadDigitGivesOnlyItsCursorKey) {
  // With Num Lock on the keypad also types its digit; the program sees the
  // cursor key alone, and with Shift the digit with the cursor scan code.
  keyDown(SDLK_KP_8, SDL_SCANCODE_KP_8);
  text("8");
  keyDown(SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_LSHIFT);
  text("6");
  EXPECT_EQ(keys(), (Keys{{0, 0x48}, {'6', 0x4D}}));
}

TEST_F(SdlKeys, CommandKeysAndF11) {
  keyDown(SDLK_q, SDL_SCANCODE_Q, KMOD_LALT);  // Alt+letter: character 0
  keyDown(SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL);  // Ctrl+letter: 1..26
  keyDown(SDLK_F11, SDL_SCANCODE_F11);          // full screen, never a key
  keyDown(SDLK_x, SDL_SCANCODE_X);
  text("x");
  keyDown(SDLK_F3, SDL_SCANCODE_F3, KMOD_RSHIFT);
  EXPECT_EQ(keys(), (Keys{{0, 0x10}, {17, 0x10}, {'x', 0x2D}, {0, 0x56}}));
}

TEST_F(SdlKeys, UndoAndRedoKeys) {
  keyDown(SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL);
  keyDown(SDLK_y, SDL_SCANCODE_Y, KMOD_RCTRL);
  keyDown(SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT);
  EXPECT_EQ(keys(), (Keys{{0x1A, 0x2C}, {0x19, 0x15}, {0x1A, 0x2C}}));
}

TEST_F(SdlKeys, CloseRequestTypesEscAndIsSeenOnce) {
  SDL_Event ev{};
  ev.type = SDL_QUIT;
  SDL_PushEvent(&ev);
  EXPECT_EQ(keys(), (Keys{{27, 0x01}}));
  EXPECT_TRUE(window.takeCloseRequest());
  EXPECT_FALSE(window.takeCloseRequest());
}

// While the program answers a close (its Y/N question is up), closing the
// window again is the same request: no second Esc, no second question.
// Back in the editor loop, a close is a new request again.
TEST_F(SdlKeys, SecondCloseWhileAnsweringIsTheSameRequest) {
  SDL_Event ev{};
  ev.type = SDL_QUIT;
  SDL_PushEvent(&ev);
  SDL_PushEvent(&ev);
  EXPECT_EQ(keys(), (Keys{{27, 0x01}}));
  EXPECT_TRUE(window.takeCloseRequest());
  SDL_PushEvent(&ev);  // while the question is up
  EXPECT_EQ(keys(), Keys{});
  EXPECT_FALSE(window.takeCloseRequest());  // the loop again: answered with N
  SDL_PushEvent(&ev);
  EXPECT_EQ(keys(), (Keys{{27, 0x01}}));
  EXPECT_TRUE(window.takeCloseRequest());
}

// The window names each physical key by what SDL's own US key map says it
// types, and takes its scan code from the one platform table: a wrong entry
// of the window's table fails here.
TEST_F(SdlKeys, EveryTypingKeyIsNamedAsSdlsUsMapNamesIt) {
  int typing = 0;
  for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
    const auto sc = static_cast<SDL_Scancode>(i);
    // The two keys of ISO keyboards that the US layout lacks.
    if (sc == SDL_SCANCODE_NONUSBACKSLASH || sc == SDL_SCANCODE_NONUSHASH) continue;
    const SDL_Keycode k = SDL_GetKeyFromScancode(sc);
    const bool types = k >= 32 && k < 127 && usCharOfScancode(sc) != 0;
    if (k >= 32 && k < 127 && (sc < SDL_SCANCODE_KP_DIVIDE || sc > SDL_SCANCODE_KP_PERIOD)) {
      EXPECT_EQ(usCharOfScancode(sc), static_cast<char>(k)) << SDL_GetScancodeName(sc);
      EXPECT_EQ(set1Scan(sc), set1ScanOfUsKey(static_cast<char>(k))) << SDL_GetScancodeName(sc);
    }
    typing += types;
  }
  EXPECT_EQ(typing, 48);  // 47 keys of the US layout and the space bar
  EXPECT_EQ(set1Scan(SDL_SCANCODE_NONUSBACKSLASH), kScanNonUsBackslash);
  EXPECT_EQ(set1Scan(SDL_SCANCODE_F1), 0x39) << "no character key";
}

}  // namespace
}  // namespace kestra
