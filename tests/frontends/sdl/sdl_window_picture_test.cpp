// What the window shows, on SDL's dummy video driver: the picture in the
// window surface, its colours, the window's sizes, and that a frame redraws
// only the rows that changed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "frontends/sdl/sdl_window.h"

namespace kestra {
namespace {

class SdlPicture : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("SDL_RENDER_DRIVER"); }
  // Through the window surface, or with a render driver named through SDL's
  // renderer, as on a machine with a GPU.
  void open(Phosphor p = kDefaultPhosphor, const char* renderDriver = nullptr) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (renderDriver)
      setenv("SDL_RENDER_DRIVER", renderDriver, 1);
    else
      unsetenv("SDL_RENDER_DRIVER");
    window = std::make_unique<SdlWindow>(screen, p);
    ASSERT_TRUE(window->open()) << window->whyNoWindow();
    frame();
  }
  void frame() { window->pollKeyWithin(0); }
  SDL_Surface* surface() { return SDL_GetWindowSurface(window->handle()); }
  uint32_t at(int x, int y) {
    SDL_Surface* s = surface();
    return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
  }
  void put(int x, int y, uint32_t v) {
    SDL_Surface* s = surface();
    *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4) = v;
  }
  uint32_t rgb(Rgb c) { return SDL_MapRGB(surface()->format, c.r, c.g, c.b); }

  Screen screen;
  std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlPicture, OpensAtLeastAsLargeAsTheMinimum) {
  open();
  int w = 0, h = 0;
  SDL_GetWindowMinimumSize(window->handle(), &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  SDL_GetWindowSize(window->handle(), &w, &h);
  EXPECT_GE(w, 640);
  EXPECT_EQ(w % 640, 0);
  EXPECT_EQ(h, w * 3 / 4);
}

TEST_F(SdlPicture, ScreenPixelsInThePhosphorColour) {
  for (const Phosphor p : {Phosphor::White, Phosphor::Green, Phosphor::Amber}) {
    open(p);
    SDL_SetWindowSize(window->handle(), 640, 480);
    frame();
    setPixel(screen, 5, 10, 1);
    frame();
    const uint32_t lit = rgb(phosphorColour(p)), black = rgb(kScreenBlack);
    ASSERT_EQ(surface()->w, 640);
    // Screen row 10 is window rows 24..26 (2.4 rows each), column 5 column 5.
    for (int y = 20; y < 30; ++y)
      for (int x = 3; x < 8; ++x)
        EXPECT_EQ(at(x, y), (x == 5 && y >= 24 && y <= 26) ? lit : black) << x << ", " << y;
    clearScreen(screen);
    window.reset();
  }
}

TEST_F(SdlPicture, TheRendererShowsTheSamePicture) {
  open(Phosphor::Amber, "software");
  ASSERT_TRUE(SDL_GetRenderer(window->handle())) << "the renderer was asked for";
  SDL_SetWindowSize(window->handle(), 1280, 960);
  frame();
  setPixel(screen, 5, 10, 1);
  writeText(screen, 25, 80, "\xDB", false);  // a full block in the last cell
  frame();
  SDL_Surface* s = surface();  // the software renderer draws into it
  ASSERT_EQ(s->w, 1280);
  const uint32_t lit = rgb(phosphorColour(Phosphor::Amber)), black = rgb(kScreenBlack);
  for (int y = 44; y < 56; ++y)
    for (int x = 8; x < 14; ++x)
      EXPECT_EQ(at(x, y) & 0xFFFFFF, ((x == 10 || x == 11) && y >= 48 && y <= 52 ? lit : black) & 0xFFFFFF) << x << ", " << y;
  EXPECT_EQ(at(1279, 959) & 0xFFFFFF, lit & 0xFFFFFF);
  EXPECT_EQ(at(1264, 922) & 0xFFFFFF, lit & 0xFFFFFF);
  EXPECT_EQ(at(1263, 922) & 0xFFFFFF, black & 0xFFFFFF);
  EXPECT_EQ(at(1264, 921) & 0xFFFFFF, black & 0xFFFFFF);
}

TEST_F(SdlPicture, AFrameRedrawsOnlyTheRowsThatChanged) {
  open();
  SDL_SetWindowSize(window->handle(), 1280, 960);
  frame();
  ASSERT_EQ(surface()->w, 1280);
  // Marks in rows the next change does not touch stay; the changed rows are drawn.
  put(100, 0, 0x123456);
  put(100, 959, 0x123456);
  put(100, 48, 0x123456);
  writeText(screen, 2, 1, "X", false);  // screen rows 8..15: window rows 38..76
  frame();
  EXPECT_EQ(at(100, 0), 0x123456u);
  EXPECT_EQ(at(100, 959), 0x123456u);
  EXPECT_NE(at(100, 48), 0x123456u);
  // An exposed window is drawn whole.
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_EXPOSED;
  ev.window.windowID = SDL_GetWindowID(window->handle());
  SDL_PushEvent(&ev);
  frame();
  EXPECT_NE(at(100, 0), 0x123456u);
  EXPECT_NE(at(100, 959), 0x123456u);
}

}  // namespace
}  // namespace kestra
