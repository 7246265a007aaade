#pragma once
// Loads each image file once: while any user still holds a texture, loading the same path again returns it.
// Any thread may load: the content system's worker reads a scene's pictures before the scene is built, and
// the scene's picture loader then finds them here instead of decoding them again on the main thread.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/render/texture.h"

namespace Platform {

class TextureCache {
 public:
  // The texture of an image file, shared; nullptr when the file is missing or unreadable (logged, and
  // `error` filled when given). Paths naming one file in two spellings ("a/./b.png", "a//b.png") share it.
  static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
  // Number of paths whose texture is still alive.
  static size_t LiveCount();
  // Forgets every entry (textures still held elsewhere stay valid).
  static void Clear();

 private:
  struct Entries {
    std::mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<Texture>> byPath;
  };
  static Entries& All();
};

}  // namespace Platform
