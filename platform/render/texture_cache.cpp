/*
 * Maps paths to weak references, so live textures are shared without the cache keeping them in
 * memory. Load reads the file again once the last user has let go.
 */
#include "platform/render/texture_cache.h"

#include "platform/core/log.h"

namespace Platform {

std::unordered_map<std::string, std::weak_ptr<Texture>>& TextureCache::Entries() {
  static std::unordered_map<std::string, std::weak_ptr<Texture>> entries;
  return entries;
}

std::shared_ptr<Texture> TextureCache::Load(const std::string& path, std::string* error) {
  auto& entries = Entries();
  auto it = entries.find(path);
  if (it != entries.end()) {
    // Locking yields an owning pointer or nothing, so the texture cannot vanish between the test
    // and its use.
    if (auto alive = it->second.lock()) return alive;
  }
  std::string message;
  auto texture = Texture::FromFile(path, &message);
  if (!texture) {
    Log::Error(message);
    if (error) *error = message;
    if (it != entries.end()) entries.erase(it);
    return nullptr;
  }
  // Also replaces an expired entry for the same path.
  entries[path] = texture;
  return texture;
}

size_t TextureCache::LiveCount() {
  size_t n = 0;
  for (auto& [path, weak] : Entries())
    if (!weak.expired()) ++n;
  return n;
}

void TextureCache::Clear() { Entries().clear(); }

}  // namespace Platform
