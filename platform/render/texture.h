#pragma once
// A picture the renderer can draw: its pixels stay in memory as an SDL surface and the GPU copy is made
// for the current render device on first use (and again for a later device), so textures can be loaded
// before a device exists and outlive it.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

class SoftwareImage;

class Texture {
 public:
  // Takes ownership of the surface (converted to 32-bit RGBA). Returns nullptr for a null surface.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
  // Reads an image file (PNG and the other formats SDL_image knows). Returns nullptr and fills `error`.
  static std::shared_ptr<Texture> FromFile(const std::string& path, std::string* error = nullptr);
  // A texture of the given size filled with one colour.
  static std::shared_ptr<Texture> Solid(int width, int height, SDL_Color color, std::string name);
  // The shared 1x1 opaque white texture, for untextured quads tinted by vertex colour.
  static const std::shared_ptr<Texture>& White();

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  int Width() const { return _surface ? _surface->w : 0; }
  int Height() const { return _surface ? _surface->h : 0; }
  // File path or given name.
  const std::string& Name() const { return _name; }
  // The CPU pixels (32-bit RGBA); valid while the texture lives.
  SDL_Surface* Surface() const { return _surface; }
  // Replaces the pixels (a label re-rendered with new text); takes ownership. The GPU copy is remade lazily.
  void SetSurface(SDL_Surface* surface);
  // Smooth (linear) or pixelated (nearest) sampling.
  void SetSmooth(bool smooth);

  // The pixels as the software rasterizer draws them (premultiplied, with smaller levels), made on first
  // use and remade after SetSurface.
  SoftwareImage& ForSoftware();

  // The SDL texture for the current render device, created on demand; nullptr without a device or on
  // failure (logged once).
  SDL_Texture* Handle();

 private:
  Texture() = default;
  void ReleaseHandle();

  SDL_Surface* _surface = nullptr;
  std::string _name;
  SDL_Texture* _handle = nullptr;
  std::unique_ptr<SoftwareImage> _software;
  bool _softwareStale = false;  // the pixels changed since _software was made
  std::uint64_t _deviceSerial = 0;  // device the handle belongs to
  bool _smooth = true;
  std::uint64_t _failedSerial = 0;  // device on which the upload of this content failed; not retried each frame
};

}  // namespace Platform
