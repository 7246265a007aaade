#pragma once
// The drawing surface of the game: an SDL window with its renderer, or (headless) a software renderer
// drawing into an offscreen surface, so a run without a display still renders and can be captured.
// The game lays out in a portrait 9:16 canvas, letterboxed inside the output.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace Platform {

class World;

// How to open a render device.
struct RenderDeviceOptions {
  bool headless = false;      // offscreen software surface instead of a window
  int width = 540;            // window or surface size in pixels
  int height = 960;
  std::string title = "Kovo";
  bool resizable = true;      // window only
  bool software = false;      // window only: skip the accelerated renderer
  bool vsync = false;         // window only
};

// Pixels read back from the output, RGBA bytes per pixel, rows top to bottom.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // Colour of one pixel; (0, 0) is the top-left corner. Out-of-range coordinates give transparent black.
  SDL_Color At(int x, int y) const;
};

class RenderDevice {
 public:
  // The canvas is 9 wide by 16 high whatever the output size.
  static constexpr float kCanvasAspect = 9.0f / 16.0f;

  // Opens a window (or the offscreen surface when headless). Returns nullptr and fills `error` on failure.
  static std::unique_ptr<RenderDevice> Create(const RenderDeviceOptions& options, std::string& error);
  // The device most recently created and still alive, or nullptr.
  static RenderDevice* Current();

  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;
  ~RenderDevice();

  SDL_Renderer* Renderer() const { return _renderer; }
  // The window, or nullptr for an offscreen device.
  SDL_Window* Window() const { return _window; }
  bool IsHeadless() const { return _window == nullptr; }
  // Name of the SDL render driver in use ("software", "opengl", ...).
  std::string DriverName() const;
  // Name of the SDL video driver of the window ("x11", "wayland"; "offscreen" or "dummy" when SDL found
  // no display and drew into memory); "" for an offscreen device.
  std::string VideoDriverName() const;
  // The surface the renderer draws into when it draws in software (the offscreen surface, or the window's
  // framebuffer), so drawing code can fill pixels itself; nullptr for a GPU renderer. Valid for this frame.
  SDL_Surface* SoftwareTarget() const;
  // Identifies this device among all devices ever created; textures use it to know their GPU copy is valid.
  std::uint64_t Serial() const { return _serial; }
  // The live device with this serial, or nullptr once it is gone.
  static RenderDevice* FromSerial(std::uint64_t serial);

  // Size of the output in pixels (follows window resizes; high-DPI outputs report real pixels).
  int OutputWidth() const;
  int OutputHeight() const;
  // The largest 9:16 rectangle centred in the output, in output pixels: where the canvas is drawn.
  SDL_Rect CanvasViewport() const;
  // Window coordinates (mouse and touch events) to output pixels; they differ on high-DPI displays.
  SDL_FPoint WindowToOutput(float x, float y) const;
  // Same computation for any output size (exposed for layout code and tests).
  static SDL_Rect LetterboxViewport(int outputWidth, int outputHeight);

  // Pass orders: world cameras draw at kWorldPassOrder + their depth, interface canvases from
  // kInterfacePassOrder up, so the interface is always over the world.
  static constexpr int kWorldPassOrder = 0;
  static constexpr int kInterfacePassOrder = 1000;
  // Draw passes run in ascending order (equal orders in the order added): world cameras use low orders,
  // interface canvases higher ones. Returns an id for RemovePass. A pass whose `paintsWholeCanvas` says
  // so (a camera clearing to its background) spares the device clearing the canvas when it runs first:
  // one full-screen fill fewer per frame in software.
  int AddPass(int order, std::function<void()> draw, std::function<bool()> paintsWholeCanvas = {});
  void RemovePass(int id);
  size_t PassCount() const { return _passes.size(); }

  // Colour of the letterbox bars (and of the canvas before any pass draws).
  void SetClearColor(Color color) { _clearColor = color; }
  // Clears the output, clips to the canvas and runs every pass. The frame can be read until Present.
  void RenderFrame();
  // Shows the rendered frame (a window swap; nothing to do offscreen).
  void Present();
  // Restores the clip rectangle to the canvas; passes call it after clipping to smaller areas.
  void ClipToCanvas();
  // Number of frames presented so far.
  std::uint64_t FramesPresented() const { return _framesPresented; }

  // Reads the current output. After Present the window's back buffer is undefined, so the frame is drawn
  // again from the current state first; the passes draw state, they do not advance it.
  bool ReadPixels(PixelImage& out, std::string* error = nullptr);
  // Writes the current output to a PNG file.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

  // Adds a Render-phase system to the world that renders and presents a frame each time the world runs
  // one. Safe if this device is destroyed before the world: the system then does nothing.
  void Install(World& world);
  // Turns the per-frame render of Install on or off (a headless run that needs no pictures saves the work).
  void SetAutoRender(bool enabled) { _autoRender = enabled; }
  bool AutoRender() const { return _autoRender; }

 private:
  struct Pass {
    int id;
    int order;
    std::function<void()> draw;
    std::function<bool()> paintsWholeCanvas;
  };

  // Fills the output with the clear colour, or only the letterbox bars when the first pass paints the canvas.
  void ClearForFrame();

  RenderDevice() = default;

  SDL_Window* _window = nullptr;
  SDL_Surface* _surface = nullptr;   // offscreen target
  bool _software = false;            // window drawn by SDL's software renderer
  SDL_Renderer* _renderer = nullptr;
  bool _videoInitialised = false;
  std::uint64_t _serial = 0;
  std::vector<Pass> _passes;
  int _nextPassId = 1;
  Color _clearColor = Color::Black();
  bool _frameOpen = false;           // rendered and not yet presented
  bool _inFrame = false;
  bool _autoRender = true;
  std::uint64_t _framesPresented = 0;
  SDL_Rect _canvas{0, 0, 0, 0};
};

// Converts a straight-alpha colour to 8-bit channels, clamped.
SDL_Color ToSDLColor(Color color);

}  // namespace Platform
