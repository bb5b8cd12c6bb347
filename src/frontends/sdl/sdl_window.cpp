#include "frontends/sdl/sdl_window.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/window_title.h"
#include "frontends/sdl/sdl_audio.h"
#include "frontends/sdl/x11_errors.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/pc_keys.h"

namespace kestra {

void showRefusalWindow(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

void showNoticeWindow(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr);
}

// The physical key named by what it types unshifted on a US layout, for
// characters typed on keys that layout does not have; 0 for any other key.
char usCharOfScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<char>('1' + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<char>('a' + (sc - SDL_SCANCODE_A));
  static const struct {
    SDL_Scancode sdl;
    char us;
  } table[] = {
      {SDL_SCANCODE_0, '0'},
      {SDL_SCANCODE_LEFTBRACKET, '['}, {SDL_SCANCODE_RIGHTBRACKET, ']'}, {SDL_SCANCODE_SEMICOLON, ';'},
      {SDL_SCANCODE_APOSTROPHE, '\''}, {SDL_SCANCODE_GRAVE, '`'}, {SDL_SCANCODE_BACKSLASH, '\\'},
      {SDL_SCANCODE_COMMA, ','}, {SDL_SCANCODE_PERIOD, '.'}, {SDL_SCANCODE_SLASH, '/'},
      {SDL_SCANCODE_MINUS, '-'}, {SDL_SCANCODE_EQUALS, '='}, {SDL_SCANCODE_SPACE, ' '},
  };
  for (const auto& t : table)
    if (t.sdl == sc) return t.us;
  return 0;
}

uint8_t set1Scan(SDL_Scancode sc) {
  if (sc == SDL_SCANCODE_NONUSBACKSLASH) return kScanNonUsBackslash;
  return set1ScanOfUsKey(usCharOfScancode(sc));
}

namespace {

// While the program is busy, the window is repainted at most this often.
constexpr uint32_t kBusyRepaintMs = 15;

// A GPU is worth starting OpenGL for; without one, software GL costs far
// more start-up time and memory than drawing into the window surface.
bool hasRenderNode() {
  struct stat st {};
  for (int i = 128; i < 136; ++i) {
    const std::string node = "/dev/dri/renderD" + std::to_string(i);
    if (stat(node.c_str(), &st) == 0) return true;
  }
  return false;
}

// Runs f with standard error sent nowhere: the display libraries SDL loads
// print their own complaints while they look for a display.
template <typename F>
int quietly(F f) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  const int result = f();
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (null >= 0) close(null);
  return result;
}

// Keys that never type text, by their SDL key code.
std::optional<PcKey> specialKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE: return PcKey::Esc;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return PcKey::Enter;
    case SDLK_TAB: return PcKey::Tab;
    case SDLK_BACKSPACE: return PcKey::Backspace;
    case SDLK_INSERT:
    case SDLK_KP_0: return PcKey::Ins;
    case SDLK_DELETE:
    case SDLK_KP_PERIOD: return PcKey::Del;
    case SDLK_HOME:
    case SDLK_KP_7: return PcKey::Home;
    case SDLK_END:
    case SDLK_KP_1: return PcKey::End;
    case SDLK_PAGEUP:
    case SDLK_KP_9: return PcKey::PgUp;
    case SDLK_PAGEDOWN:
    case SDLK_KP_3: return PcKey::PgDn;
    case SDLK_UP:
    case SDLK_KP_8: return PcKey::Up;
    case SDLK_DOWN:
    case SDLK_KP_2: return PcKey::Down;
    case SDLK_LEFT:
    case SDLK_KP_4: return PcKey::Left;
    case SDLK_RIGHT:
    case SDLK_KP_6: return PcKey::Right;
    case SDLK_KP_5: return PcKey::KP5;
    case SDLK_KP_MULTIPLY: return PcKey::KPStar;
    case SDLK_KP_MINUS: return PcKey::KPMinus;
    case SDLK_KP_PLUS: return PcKey::KPPlus;
    case SDLK_F1: return PcKey::F1;
    case SDLK_F2: return PcKey::F2;
    case SDLK_F3: return PcKey::F3;
    case SDLK_F4: return PcKey::F4;
    case SDLK_F5: return PcKey::F5;
    case SDLK_F6: return PcKey::F6;
    case SDLK_F7: return PcKey::F7;
    case SDLK_F8: return PcKey::F8;
    case SDLK_F9: return PcKey::F9;
    case SDLK_F10: return PcKey::F10;
    default: return std::nullopt;
  }
}

Mods modsOf(Uint16 mod) {
  Mods m;
  m.leftShift = (mod & KMOD_LSHIFT) != 0;
  m.rightShift = (mod & KMOD_RSHIFT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  // Right Alt is AltGr on many layouts: it types characters, not commands.
  m.alt = (mod & KMOD_LALT) != 0 || ((mod & KMOD_RALT) != 0 && (mod & KMOD_MODE) == 0 && !m.ctrl);
  return m;
}

}  // namespace

SdlWindow::SdlWindow(Screen& screen, Phosphor phosphor) : screen_(screen), ink_(phosphorColour(phosphor)) {}

SdlWindow::~SdlWindow() {
  delete audio_;
  if (shadow_) SDL_FreeSurface(shadow_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlWindow::open() {
  // Left to itself SDL tries every video driver, some of which print their
  // own complaints, and ends with one that shows nothing. Ask only for the
  // displays the session names, and say in our words why none answered.
  if (!SDL_getenv("SDL_VIDEODRIVER")) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string drivers;
    if (x11 && *x11) drivers = "x11";
    if (wayland && *wayland) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) {
      whyNoWindow_ = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A GPU draws the picture through the renderer; without one the window
  // surface is drawn directly (no OpenGL in software: far less start-up time
  // and memory). Naming a render driver asks for the renderer anyway.
  const bool gpu = hasRenderNode() || SDL_getenv("SDL_RENDER_DRIVER");
  if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  dropLateWakeupErrors();
  if (quietly([] { return SDL_Init(SDL_INIT_VIDEO); }) != 0) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string where;
    if (x11 && *x11) where = std::string("DISPLAY=") + x11;
    if (wayland && *wayland) where += (where.empty() ? "" : " or ") + std::string("WAYLAND_DISPLAY=") + wayland;
    whyNoWindow_ = "no display answered" + (where.empty() ? "" : " at " + where) + " (" + SDL_GetError() + ")";
    return false;
  }
  SDL_Rect bounds{0, 0, kMinimumWindow.w, kMinimumWindow.h};
  SDL_Rect usable = bounds;
  if (SDL_GetDisplayBounds(0, &bounds) != 0) bounds = SDL_Rect{0, 0, kMinimumWindow.w, kMinimumWindow.h};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = bounds;
  const Extent size = openingSize({bounds.w, bounds.h}, {usable.w, usable.h});
  window_ = SDL_CreateWindow("KESTRA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    whyNoWindow_ = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kMinimumWindow.w, kMinimumWindow.h);
  if (gpu) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
      whyNoWindow_ = SDL_GetError();
      return false;
    }
  } else if (!SDL_GetWindowSurface(window_)) {
    whyNoWindow_ = SDL_GetError();
    return false;
  }
  SDL_StartTextInput();
  return true;
}

void SdlWindow::makeShades(const SDL_PixelFormat* format) {
  if (format->format == shadesFormat_) return;
  shadesFormat_ = format->format;
  auto mix = [](uint8_t from, uint8_t to, int share) { return static_cast<uint8_t>((from * (255 - share) + to * share + 127) / 255); };
  for (int i = 0; i < 256; ++i)
    shades_[static_cast<size_t>(i)] = SDL_MapRGB(format, mix(kScreenBlack.r, ink_.r, i), mix(kScreenBlack.g, ink_.g, i),
                                                 mix(kScreenBlack.b, ink_.b, i));
}

void SdlWindow::updateTitle() {
  std::string title = windowTitle(chartName_, editor_ && editor_->st.chartSaved == 0);
  if (title == title_) return;
  title_ = std::move(title);
  SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlWindow::present(bool force) {
  if (!window_) return;
  updateTitle();
  const std::bitset<kScreenHeight> rows = takeChangedRows(screen_);
  if (rows.none() && !force) return;
  if (renderer_)
    presentTexture(rows, force);
  else
    presentSurface(rows, force);
  lastPresentMs_ = SDL_GetTicks();
}

void SdlWindow::presentSurface(std::bitset<kScreenHeight> rows, bool force) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const Extent size{surface->w, surface->h};
  if (size != drawn_) {
    force = true;
    drawn_ = size;
    if (shadow_) SDL_FreeSurface(shadow_);
    shadow_ = nullptr;
  }
  // The picture is drawn in the surface's own pixel format; only a surface
  // that is not 32 bits deep needs a copy to convert from.
  if (surface->format->BytesPerPixel != 4 && !shadow_)
    shadow_ = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Surface* target = surface->format->BytesPerPixel == 4 ? surface : shadow_;
  if (!target) return;
  makeShades(target->format);
  view_.setArea(shownArea(size));
  if (force) rows.set();
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  if (force) SDL_FillRect(target, nullptr, shades_[0]);
  Canvas canvas{static_cast<uint8_t*>(target->pixels), target->pitch, target->w, target->h};
  const std::vector<Band> bands = view_.paint(screen_, rows, shades_, canvas);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  std::vector<SDL_Rect> rects;
  for (const Band& b : bands) rects.push_back({view_.area().x, b.y, view_.area().w, b.h});
  if (target == shadow_)
    for (SDL_Rect r : rects) SDL_BlitSurface(shadow_, &r, surface, &r);
  if (force)
    SDL_UpdateWindowSurface(window_);
  else if (!rects.empty())
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SdlWindow::presentTexture(std::bitset<kScreenHeight> rows, bool force) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  const Extent size{w, h};
  if (size != drawn_ || !texture_) {
    force = true;
    drawn_ = size;
    if (texture_) SDL_DestroyTexture(texture_);
    // A texture in the window's own pixel format needs no conversion.
    uint32_t format = SDL_GetWindowPixelFormat(window_);
    if (SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_FOURCC(format)) format = SDL_PIXELFORMAT_XRGB8888;
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) return;
    SDL_PixelFormat* pf = SDL_AllocFormat(format);
    if (!pf) return;
    makeShades(pf);
    SDL_FreeFormat(pf);
    canvas_.assign(static_cast<size_t>(w) * h, shades_[0]);
  }
  view_.setArea(shownArea(size));
  if (force) rows.set();
  Canvas canvas{reinterpret_cast<uint8_t*>(canvas_.data()), w * 4, w, h};
  const std::vector<Band> bands = view_.paint(screen_, rows, shades_, canvas);
  if (force) {
    SDL_UpdateTexture(texture_, nullptr, canvas_.data(), w * 4);
  } else {
    for (const Band& b : bands) {
      const SDL_Rect r{0, b.y, w, b.h};
      SDL_UpdateTexture(texture_, &r, canvas_.data() + static_cast<size_t>(b.y) * w, w * 4);
    }
  }
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  present(true);
}

void SdlWindow::push(RawKey key) { buffer_.push_back(key); }

void SdlWindow::pushPointer(PointerEvent::Kind kind, int x, int y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const Extent drawable = drawn_.w > 0 ? drawn_ : Extent{w, h};
  if (const auto at = screenPixelAt({w, h}, drawable, x, y)) push(pointerKey(kind, at->x, at->y));
}

RawKey SdlWindow::pop() {
  const RawKey key = buffer_.front();
  buffer_.pop_front();
  return key;
}

void SdlWindow::handleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode k = key.keysym.sym;
  if (k == SDLK_F11) {
    if (!key.repeat) toggleFullScreen();
    suppressText_ = true;
    suppressTextAt_ = key.timestamp;
    return;
  }
  const Mods mods = modsOf(key.keysym.mod);
  if (auto special = specialKey(k)) {
    if (auto raw = pcKeyFor(*special, mods)) push(*raw);
    suppressText_ = true;  // keypad digits and "*" would also arrive as text
    suppressTextAt_ = key.timestamp;
    return;
  }
  lastScan_ = set1Scan(key.keysym.scancode);
  // A key that types its own character: the text that follows is its own,
  // even when it comes right after a key whose text was to be dropped.
  if ((k & SDLK_SCANCODE_MASK) == 0) suppressText_ = false;
  if ((mods.ctrl || mods.alt) && k > 0 && k < 128) {
    if (auto raw = pcCharKeyFor(static_cast<char>(k), mods)) push(*raw);
    suppressText_ = true;
    suppressTextAt_ = key.timestamp;
  }
}

void SdlWindow::handleText(const char* utf8) {
  const Mods mods = modsOf(SDL_GetModState());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  const unsigned char* end = p + std::strlen(utf8);
  while (p < end) {
    const auto cp = nextUtf8(p, end);
    if (!cp) continue;
    if (auto raw = pcTypedKeyFor(*cp, mods, lastScan_ ? lastScan_ : uint8_t{0x39})) push(*raw);
  }
}

void SdlWindow::handleEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
      if (closeRequested_ || closeBeingAnswered_) break;  // the same request again
      closeRequested_ = true;
      push(RawKey{kCharEsc, kScanEsc});
      break;
    case SDL_KEYDOWN:
      handleKeyDown(ev.key);
      break;
    case SDL_TEXTINPUT:
      if (suppressText_ && ev.text.timestamp - suppressTextAt_ < 50) {
        suppressText_ = false;
        break;
      }
      suppressText_ = false;
      handleText(ev.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_LEFT) pushPointer(PointerEvent::Press, ev.button.x, ev.button.y);
      break;
    case SDL_MOUSEWHEEL: {
      const int turn = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
      if (turn == 0) break;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      pushPointer(turn > 0 ? PointerEvent::WheelUp : PointerEvent::WheelDown, x, y);
      break;
    }
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        present(true);
      break;
    default:
      break;
  }
}

void SdlWindow::pumpEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handleEvent(ev);
}

void SdlWindow::waitEvent(int timeoutMs) {
  SDL_Event ev;
  const int got = timeoutMs < 0 ? SDL_WaitEvent(&ev) : SDL_WaitEventTimeout(&ev, timeoutMs);
  if (got) handleEvent(ev);
  pumpEvents();
}

RawKey SdlWindow::readKey() {
  pumpEvents();
  if (buffer_.empty() && waiting_) waiting_();
  while (buffer_.empty()) {
    present(false);
    waitEvent(-1);
  }
  return pop();
}

std::optional<RawKey> SdlWindow::pollKey() {
  pumpEvents();
  if (SDL_GetTicks() - lastPresentMs_ >= kBusyRepaintMs) present(false);
  if (buffer_.empty()) return std::nullopt;
  return pop();
}

std::optional<RawKey> SdlWindow::pollKeyWithin(int ms) {
  present(false);
  const uint32_t deadline = SDL_GetTicks() + static_cast<uint32_t>(ms);
  pumpEvents();
  while (buffer_.empty()) {
    const int32_t left = static_cast<int32_t>(deadline - SDL_GetTicks());
    if (left <= 0) return std::nullopt;
    waitEvent(left);
  }
  return pop();
}

RawKey SdlWindow::waitFreshKey() {
  pumpEvents();
  // A close request types an Esc; keep it so that the request is seen.
  if (closeRequested_ && !buffer_.empty()) {
    buffer_.clear();
    return RawKey{kCharEsc, kScanEsc};
  }
  buffer_.clear();
  return readKey();
}

int SdlWindow::shiftFlags() { return shiftBitsOf(modsOf(SDL_GetModState())); }

bool SdlWindow::takeCloseRequest() {
  // Asked by the editor loop only: without a request, any question a close
  // raised has been answered.
  const bool asked = closeRequested_;
  closeRequested_ = false;
  closeBeingAnswered_ = asked;
  return asked;
}

void SdlWindow::tone(int frequency, int ticks) {
  if (!audioTried_) {
    audioTried_ = true;
    quietly([this] {  // the sound libraries complain too when there is no device
      audio_ = new SdlAudio();
      return 0;
    });
  }
  if (audio_->ok()) audio_->play(frequency, ticks);
}

void SdlWindow::setMode(DisplayMode) { clearScreen(screen_); }

}  // namespace kestra
