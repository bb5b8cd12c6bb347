// Events pushed into SDL's queue as a key on the keyboard makes them, for the
// window front end to read back.
#pragma once

#include <SDL.h>

namespace kestra::test {

inline void pushKeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.state = SDL_PRESSED;
  ev.key.keysym.sym = sym;
  ev.key.keysym.scancode = scancode;
  ev.key.keysym.mod = mod;
  SDL_PushEvent(&ev);
}

// The text a key types (UTF-8).
inline void pushTextInput(const char* utf8) {
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  SDL_strlcpy(ev.text.text, utf8, sizeof ev.text.text);
  SDL_PushEvent(&ev);
}

}  // namespace kestra::test
