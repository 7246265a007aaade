/*
 * Owns an SDL renderer over a window or a memory surface and runs a sorted list of draw passes
 * into it. RenderFrame fixes the canvas rectangle, clears, then calls the passes in order; Present
 * shows the result and ReadPixels copies it out. Two flags tie these together: _inFrame blocks
 * re-entry while passes run, and _frameOpen marks a frame that is drawn but not yet presented, so
 * a capture followed by Present uses the same picture. Live devices are also kept in a list, where
 * outside code can look one up by serial instead of holding a pointer.
 */
#include "platform/render/render_device.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/software_rasterizer.h"

namespace Platform {
namespace {

// Live devices in creation order; the last one is current. A device removes itself when destroyed.
std::vector<RenderDevice*>& LiveDevices() {
  // A function-local static is built on first use, so the list exists no matter which static
  // initialiser asks for it first.
  static std::vector<RenderDevice*> devices;
  return devices;
}
// Counts up from 1 and is not reset, so the serial of a destroyed device doesn't come to mean a
// newer one.
std::uint64_t g_nextSerial = 1;

// Adding 0.5 before the cast rounds to nearest instead of down: 0.5 gives 127.5 + 0.5 = 128. The
// clamp comes first because casting an out-of-range float to a byte is undefined.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

void InitialiseImageLoader() {
  static bool done = false;
  if (done) return;
  // Set before the attempt, so a failed start is warned about once and not tried again for each
  // device.
  done = true;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warning("PNG support couldn't start: ", IMG_GetError());
}

}  // namespace

SDL_Color ToSDLColor(Color c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

SDL_Color PixelImage::At(int x, int y) const {
  // Outside the image reads as transparent black. This also covers an image emptied by a failed
  // ReadPixels, whose width and height are 0.
  if (x < 0 || y < 0 || x >= width || y >= height) return SDL_Color{0, 0, 0, 0};
  // Rows are packed without padding, four bytes a pixel: in an image 10 wide, pixel (3, 2) starts
  // at (2 * 10 + 3) * 4 = 92.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return SDL_Color{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Returns null and fills `error` on failure. An early return destroys the half-built device, and
// the destructor releases just the parts that were set, so each handle must be stored in the
// device as soon as it exists.
std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderDeviceOptions& options, std::string& error) {
  if (options.width <= 0 || options.height <= 0) {
    error = "Render size must be positive, got " + std::to_string(options.width) + "x" +
            std::to_string(options.height);
    return nullptr;
  }
  InitialiseImageLoader();
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  if (options.headless) {
    // A plain memory surface: no display or video subsystem is needed.
    device->_surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!device->_surface) {
      error = std::string("Offscreen surface couldn't be created: ") + SDL_GetError();
      return nullptr;
    }
    device->_renderer = SDL_CreateSoftwareRenderer(device->_surface);
    if (!device->_renderer) {
      error = std::string("Software renderer couldn't be created: ") + SDL_GetError();
      return nullptr;
    }
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("No display: ") + SDL_GetError();
      return nullptr;
    }
    // Recorded only after the subsystem started, so the destructor's quit matches a successful
    // init.
    device->_videoInitialised = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0u);
    device->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!device->_window) {
      error = std::string("The window couldn't be opened: ") + SDL_GetError();
      return nullptr;
    }
    Uint32 rendererFlags = options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
    if (!options.software)
      device->_renderer = SDL_CreateRenderer(device->_window, -1, rendererFlags | SDL_RENDERER_ACCELERATED);
    // Reached with no renderer in two cases: software drawing was asked for, or the accelerated
    // renderer couldn't be created.
    if (!device->_renderer) {
      // No usable GPU driver (a virtual display, a remote session): draw in software into the window. Its
      // pixels go straight to the window's framebuffer (shared memory on X11): by default SDL would copy
      // them each frame into a texture of a second, OpenGL renderer, which costs as much as the drawing.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      device->_renderer = SDL_CreateRenderer(device->_window, -1, rendererFlags | SDL_RENDERER_SOFTWARE);
      device->_software = device->_renderer != nullptr;
    }
    if (!device->_renderer) {
      error = std::string("No renderer for the window: ") + SDL_GetError();
      return nullptr;
    }
  }
  SDL_SetRenderDrawBlendMode(device->_renderer, SDL_BLENDMODE_BLEND);
  // The device gets its serial and joins the live list only now that nothing further can return an
  // error, so Current and FromSerial don't find a half-built one.
  device->_serial = g_nextSerial++;
  LiveDevices().push_back(device.get());
  device->_canvas = device->CanvasViewport();
  const std::string video = device->VideoDriverName();
  Log::Info("Render device: ", device->IsHeadless() ? "offscreen " : "window ", device->OutputWidth(), "x",
            device->OutputHeight(), " (", device->DriverName(), video.empty() ? "" : " on " + video, ")");
  return device;
}

// Leaves the live list first, so lookups stop finding the device while its parts are freed. The
// renderer goes before the surface or window it draws into, and the video subsystem last.
RenderDevice::~RenderDevice() {
  auto& live = LiveDevices();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // The renderer frees the SDL textures made for it; Texture objects see the serial is gone and let go.
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_window) SDL_DestroyWindow(_window);
  if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Destroying the newest device makes the one created before it current again; null when none is
// left.
RenderDevice* RenderDevice::Current() {
  auto& live = LiveDevices();
  return live.empty() ? nullptr : live.back();
}

RenderDevice* RenderDevice::FromSerial(std::uint64_t serial) {
  for (RenderDevice* d : LiveDevices())
    if (d->_serial == serial) return d;
  return nullptr;
}

std::string RenderDevice::DriverName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(_renderer, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

std::string RenderDevice::VideoDriverName() const {
  const char* name = _window ? SDL_GetCurrentVideoDriver() : nullptr;
  return name ? name : "";
}

int RenderDevice::OutputWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return w;
}

int RenderDevice::OutputHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return h;
}

// Window coordinates and output pixels differ on high-DPI displays. With a window 800 wide and an
// output of 1600, x = 100 becomes 100 * 1600 / 800 = 200. Without a window, or when it reports no
// size, the point is returned unchanged, which also avoids dividing by zero.
SDL_FPoint RenderDevice::WindowToOutput(float x, float y) const {
  if (!_window) return {x, y};
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(_window, &ww, &wh);
  SDL_GetRendererOutputSize(_renderer, &ow, &oh);
  if (ww <= 0 || wh <= 0) return {x, y};
  return {x * static_cast<float>(ow) / static_cast<float>(ww), y * static_cast<float>(oh) / static_cast<float>(wh)};
}

// Finds the largest centred rectangle of the canvas aspect. At 9:16, an output of 1920x1080 gives
// w = 608 and x = (1920 - 608) / 2 = 656, with bars at the sides. An output of 1080x2400 would
// need w = 1350, so w becomes 1080, h 1920 and y 240.
SDL_Rect RenderDevice::LetterboxViewport(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return SDL_Rect{0, 0, 0, 0};
  // Fit by height first; an output narrower than 9:16 fits by width instead (bars above and below).
  int h = outputHeight;
  int w = static_cast<int>(static_cast<float>(h) * kCanvasAspect + 0.5f);
  if (w > outputWidth) {
    w = outputWidth;
    h = std::min(outputHeight, static_cast<int>(static_cast<float>(w) / kCanvasAspect + 0.5f));
  }
  return SDL_Rect{(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

SDL_Rect RenderDevice::CanvasViewport() const {
  // During a frame the rectangle is fixed, so every pass lays out against the same one.
  if (_inFrame) return _canvas;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return LetterboxViewport(w, h);
}

// upper_bound puts a new pass after those of equal order, so ties draw in the order they were
// added: adding 10 to orders 10, 10, 20 inserts at index 2. The returned id stays valid as
// positions shift, and RemovePass takes it.
int RenderDevice::AddPass(int order, std::function<void()> draw, std::function<bool()> paintsWholeCanvas) {
  const int id = _nextPassId++;
  // Kept sorted on insertion (rare) so a frame only walks the list.
  auto at = std::upper_bound(_passes.begin(), _passes.end(), order,
                             [](int o, const Pass& p) { return o < p.order; });
  _passes.insert(at, Pass{id, order, std::move(draw), std::move(paintsWholeCanvas)});
  return id;
}

void RenderDevice::RemovePass(int id) {
  _passes.erase(std::remove_if(_passes.begin(), _passes.end(), [id](const Pass& p) { return p.id == id; }),
                _passes.end());
}

// Gives the surface that can be written directly, or null when the window is drawn by an
// accelerated renderer. Ask again for each use instead of keeping the pointer, since a window's
// surface is replaced on resize.
SDL_Surface* RenderDevice::SoftwareTarget() const {
  if (_surface) return _surface;
  if (!_window || !_software) return nullptr;
  // The same framebuffer SDL's software renderer draws into; SDL remakes it after a resize.
  return SDL_GetWindowSurface(_window);
}

void RenderDevice::ClipToCanvas() { SDL_RenderSetClipRect(_renderer, &_canvas); }

void RenderDevice::RenderFrame() {
  if (_inFrame) return;  // a pass asking for a capture must not recurse into the frame
  // Must come before _inFrame is set: from then on CanvasViewport returns the stored rectangle, so
  // a resize would go unnoticed.
  _canvas = CanvasViewport();
  _inFrame = true;
  ClearForFrame();
  ClipToCanvas();
  // Index loop: a pass may add or remove passes (a camera enabled while drawing); new ones run next frame.
  const size_t count = _passes.size();
  for (size_t i = 0; i < count && i < _passes.size(); ++i) {
    auto& draw = _passes[i].draw;
    if (!draw) continue;
    // A standard exception costs only the pass that threw it; the loop goes on, and the flags
    // below are still updated.
    try {
      draw();
    } catch (const std::exception& e) {
      Log::Error("Exception in a draw pass: ", e.what());
    }
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
  _inFrame = false;
  // Present and ReadPixels see this and use the finished frame instead of drawing another.
  _frameOpen = true;
}

// Clears either the whole output or, when the first pass with a draw function reports that it
// paints the whole canvas, just the bars around it. That saves filling pixels about to be covered.
// A pass without the paintsWholeCanvas callback counts as not covering, and the callback is asked
// anew each frame.
void RenderDevice::ClearForFrame() {
  // SDL_RenderFillRect obeys the clip rectangle, so a clip left at the canvas would cut away the
  // bars.
  SDL_RenderSetClipRect(_renderer, nullptr);
  const SDL_Color barColor = ToSDLColor(_clearColor);
  SDL_SetRenderDrawColor(_renderer, barColor.r, barColor.g, barColor.b, 255);
  auto first = std::find_if(_passes.begin(), _passes.end(), [](const Pass& p) { return static_cast<bool>(p.draw); });
  if (first == _passes.end() || !first->paintsWholeCanvas || !first->paintsWholeCanvas()) {
    // Writing to the surface bypasses the renderer's queue, so the queue is flushed first;
    // commands left in it would run later and land on top of the fill.
    if (SDL_Surface* target = SoftwareTarget(); target && SoftwareRasterizer::Supports(target)) {
      // SDL's software clear is several times slower than a vectorised fill.
      SDL_RenderFlush(_renderer);
      SoftwareRasterizer raster;
      raster.Begin(target, SDL_Rect{0, 0, target->w, target->h});
      raster.FillRect(SDL_Rect{0, 0, target->w, target->h}, SDL_Color{barColor.r, barColor.g, barColor.b, 255});
      raster.End();
    } else {
      SDL_RenderClear(_renderer);
    }
    return;
  }
  const int w = OutputWidth(), h = OutputHeight();
  const SDL_Rect& c = _canvas;
  // Top and bottom bars span the full width, side bars just the canvas height, so they don't
  // overlap. For a canvas of {656, 0, 608, 1080} in 1920x1080, the first two have height 0 and are
  // skipped; the others are 656 wide, at x = 0 and x = 1264.
  const SDL_Rect bars[4] = {{0, 0, w, c.y},
                             {0, c.y + c.h, w, h - c.y - c.h},
                             {0, c.y, c.x, c.h},
                             {c.x + c.w, c.y, w - c.x - c.w, c.h}};
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  for (const SDL_Rect& r : bars)
    if (r.w > 0 && r.h > 0) SDL_RenderFillRect(_renderer, &r);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Draws a frame first if none is waiting, so calling it alone works. Called from inside a pass it
// does nothing, as the frame is still incomplete.
void RenderDevice::Present() {
  if (_inFrame) return;
  if (!_frameOpen) RenderFrame();
  SDL_RenderPresent(_renderer);
  _frameOpen = false;
  ++_framesPresented;
}

bool RenderDevice::ReadPixels(PixelImage& out, std::string* error) {
  if (_inFrame) {
    if (error) *error = "Pixels can't be read while a frame is being drawn";
    return false;
  }
  // The back buffer's contents can't be relied on after a present, so a new frame is drawn unless
  // one is still waiting. It stays open afterwards, and the next Present shows exactly what was
  // read.
  if (!_frameOpen) RenderFrame();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  SDL_RenderSetClipRect(_renderer, nullptr);
  // RGBA32 means the byte order R, G, B, A on any endianness, which is the order PixelImage::At
  // reads.
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
    if (error) *error = std::string("Reading pixels failed: ") + SDL_GetError();
    out.width = out.height = 0;
    out.rgba.clear();
    return false;
  }
  return true;
}

bool RenderDevice::SaveScreenshot(const std::string& path, std::string* error) {
  PixelImage image;
  if (!ReadPixels(image, error)) return false;
  // The surface borrows the pixels of `image` without copying them, so `image` must outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                            image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    if (error) *error = std::string("Screenshot surface couldn't be made: ") + SDL_GetError();
    return false;
  }
  const int result = IMG_SavePNG(surface, path.c_str());
  // Freed before the result is checked, so success and failure both release it.
  SDL_FreeSurface(surface);
  if (result != 0) {
    if (error) *error = "Screenshot " + path + " couldn't be written: " + IMG_GetError();
    return false;
  }
  return true;
}

// The callback holds the serial, not the device, because the world may outlive the device; once it
// is destroyed the lookup gives null and the callback does nothing. _autoRender is read on each
// run, so changing it takes effect without installing again.
void RenderDevice::Install(World& world) {
  const std::uint64_t serial = _serial;
  world.AddSystem(World::Phase::Render, [serial] {
    RenderDevice* device = FromSerial(serial);
    if (!device || !device->_autoRender) return;
    device->RenderFrame();
    device->Present();
  });
}

}  // namespace Platform
