/*
 * Owns a picture's pixels in one 32-bit layout and makes two copies on demand: an SDL texture for
 * the current device and a SoftwareImage for software filling. SetSurface drops the first at once
 * and marks the second stale, so each is rebuilt when next asked for. A serial number tells which
 * device a handle belongs to, which lets a texture outlive a device.
 */
#include "platform/render/texture.h"

#include <SDL_image.h>

#include "platform/core/log.h"
#include "platform/render/render_device.h"
#include "platform/render/software_rasterizer.h"

namespace Platform {
namespace {

// Every texture keeps one pixel layout, so uploads and pixel queries need no per-format code.
SDL_Surface* ToRGBA(SDL_Surface* surface) {
  if (!surface) return nullptr;
  // The argument is consumed: it comes back as it is or is freed, even when conversion fails, so
  // callers must not touch the old pointer.
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}

}  // namespace

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
  surface = ToRGBA(surface);
  if (!surface) return nullptr;
  std::shared_ptr<Texture> texture(new Texture());
  texture->_surface = surface;
  texture->_name = std::move(name);
  return texture;
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path, std::string* error) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    if (error) *error = "Image " + path + " couldn't be read: " + IMG_GetError();
    return nullptr;
  }
  auto texture = FromSurface(surface, path);
  // The file did load, so a null texture here means the conversion failed, and the surface is
  // already freed.
  if (!texture && error) *error = "Image " + path + " couldn't be converted: " + SDL_GetError();
  return texture;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, SDL_Color color, std::string name) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
  return FromSurface(surface, std::move(name));
}

const std::shared_ptr<Texture>& Texture::White() {
  // Made on the first call and kept until the program ends, so callers can hold the reference.
  static const std::shared_ptr<Texture> white = Solid(1, 1, SDL_Color{255, 255, 255, 255}, "White");
  return white;
}

Texture::~Texture() {
  ReleaseHandle();
  if (_surface) SDL_FreeSurface(_surface);
}

void Texture::ReleaseHandle() {
  // A handle of a device that is gone was freed with its renderer.
  if (_handle && RenderDevice::FromSerial(_deviceSerial)) SDL_DestroyTexture(_handle);
  _handle = nullptr;
  _deviceSerial = 0;
}

void Texture::SetSurface(SDL_Surface* surface) {
  surface = ToRGBA(surface);
  // A null or unconvertible surface leaves the old pixels and handle in use.
  if (!surface) return;
  ReleaseHandle();
  if (_surface) SDL_FreeSurface(_surface);
  _surface = surface;
  _softwareStale = true;
  // New pixels get a fresh try on a device that refused the old ones.
  _failedSerial = 0;
}

SoftwareImage& Texture::ForSoftware() {
  if (!_software) {
    _software = std::make_unique<SoftwareImage>(_surface);
  } else if (_softwareStale) {
    _software->Assign(_surface);  // a label's new text: same memory when the size allows
  }
  _softwareStale = false;
  return *_software;
}

void Texture::SetSmooth(bool smooth) {
  _smooth = smooth;
  // Before the first upload only _smooth is stored; Handle applies it then.
  if (_handle) SDL_SetTextureScaleMode(_handle, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

SDL_Texture* Texture::Handle() {
  RenderDevice* device = RenderDevice::Current();
  if (!device || !_surface) return nullptr;
  if (_handle && _deviceSerial == device->Serial()) return _handle;
  // Reached with no handle or with one from another device, which this renderer cannot draw.
  ReleaseHandle();
  if (_failedSerial == device->Serial()) return nullptr;
  _handle = SDL_CreateTextureFromSurface(device->Renderer(), _surface);
  if (!_handle) {
    _failedSerial = device->Serial();
    Log::Error("Texture ", _name, " couldn't be uploaded: ", SDL_GetError());
    return nullptr;
  }
  _deviceSerial = device->Serial();
  SDL_SetTextureBlendMode(_handle, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(_handle, _smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return _handle;
}

}  // namespace Platform
