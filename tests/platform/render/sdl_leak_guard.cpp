// SDL's X11 video driver and the system's OpenGL driver make one-time allocations that live as long as
// the process (and are freed only by unloading their libraries, which hides where they came from). Under
// the leak checker, the video subsystem and one accelerated window are warmed up here, outside its
// count, so a report from a window test points at our code. Linked into every test that opens a window.
#include <SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

namespace {

class SdlLeakGuard : public ::testing::Environment {
 public:
  void SetUp() override {
    __lsan::ScopedDisabler notCounted;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;  // no display: the window tests skip
    _initialised = true;
    SDL_Window* window = SDL_CreateWindow("warm-up", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    if (!window) return;
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
      // Every kind of drawing the tests do, once: the driver builds its shaders on first use.
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
      SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      const SDL_Vertex triangle[3] = {{{0, 0}, {255, 255, 255, 128}, {0, 0}},
                                      {{8, 0}, {255, 255, 255, 128}, {1, 0}},
                                      {{0, 8}, {255, 255, 255, 128}, {0, 1}}};
      SDL_RenderClear(renderer);
      SDL_RenderGeometry(renderer, texture, triangle, 3, nullptr, 0);
      SDL_RenderGeometry(renderer, nullptr, triangle, 3, nullptr, 0);
      const SDL_Rect rect{0, 0, 4, 4};
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(renderer, &rect);
      SDL_RenderSetClipRect(renderer, &rect);
      Uint32 pixels[16];
      SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA32, pixels, 16);
      SDL_RenderPresent(renderer);
      SDL_DestroyTexture(texture);
      SDL_FreeSurface(surface);
      SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
  }
  void TearDown() override {
    if (_initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

 private:
  bool _initialised = false;
};

[[maybe_unused]] ::testing::Environment* const g_guard = ::testing::AddGlobalTestEnvironment(new SdlLeakGuard);

}  // namespace
#endif
