#include "platform/render/texture_cache.h"

#include <filesystem>

#include "platform/core/log.h"

namespace Platform {

TextureCache::Entries& TextureCache::All() {
  static Entries entries;
  return entries;
}

std::shared_ptr<Texture> TextureCache::Load(const std::string& path, std::string* error) {
  const std::string key = std::filesystem::path(path).lexically_normal().string();
  Entries& all = All();
  {
    std::lock_guard lock(all.mutex);
    if (auto it = all.byPath.find(key); it != all.byPath.end())
      if (auto alive = it->second.lock()) return alive;
  }
  // Decoded outside the lock, so that a large picture on one thread holds up no other; when two threads
  // read the same file at once, the first one stored is the one both keep.
  std::string message;
  auto texture = Texture::FromFile(path, &message);
  if (!texture) {
    Log::Error(message);
    if (error) *error = message;
    return nullptr;
  }
  std::lock_guard lock(all.mutex);
  std::weak_ptr<Texture>& slot = all.byPath[key];
  if (auto stored = slot.lock()) return stored;
  slot = texture;
  return texture;
}

size_t TextureCache::LiveCount() {
  Entries& all = All();
  std::lock_guard lock(all.mutex);
  size_t n = 0;
  for (auto& [path, weak] : all.byPath)
    if (!weak.expired()) ++n;
  return n;
}

void TextureCache::Clear() {
  Entries& all = All();
  std::lock_guard lock(all.mutex);
  all.byPath.clear();
}

}  // namespace Platform
