#pragma once
// Loads each image file once: while any user still holds a texture, loading the same path again returns it.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/texture.h"

namespace Platform {

class TextureCache {
 public:
  // The texture of an image file, shared; nullptr when the file is missing or unreadable (logged, and
  // `error` filled when given).
  static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
  // Number of paths whose texture is still alive.
  static size_t LiveCount();
  // Forgets every entry (textures still held elsewhere stay valid).
  static void Clear();

 private:
  static std::unordered_map<std::string, std::weak_ptr<Texture>>& Entries();
};

}  // namespace Platform
