/*
 * Keeps one open SDL_ttf font per path, size and outline in a single static store, and remembers
 * paths that failed. Returned pointers belong to the cache and are dead after Clear.
 */
#include "platform/ui/font_cache.h"

#include <algorithm>

#include "platform/core/log.h"

namespace Platform {

FontCache::Store::~Store() {
  // At program exit SDL_ttf may already be shut down, and its fonts must not be closed after that.
  for (auto& [key, font] : fonts)
    if (font && TTF_WasInit()) TTF_CloseFont(font);
}

FontCache::Store& FontCache::Entries() {
  static Store store;
  return store;
}

TTF_Font* FontCache::Get(const std::string& path, int pixelSize, int outline) {
  pixelSize = std::clamp(pixelSize, 1, 1000);
  outline = std::clamp(outline, 0, 100);
  Store& store = Entries();
  // Labels ask on every new text: the lookup must not copy the path.
  if (auto it = store.fonts.find(std::forward_as_tuple(path, pixelSize, outline)); it != store.fonts.end())
    return it->second;
  // Failure is kept per path, so one failed size blocks all others until Clear.
  if (store.failed.count(path)) return nullptr;  // reported once; not retried every frame
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error("Fonts: SDL_ttf could not start: ", TTF_GetError());
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    Log::Error("Fonts: cannot open ", path, ": ", TTF_GetError());
    store.failed[path] = true;
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // The outline is a setting of the open font, hence its place in the key.
  if (outline > 0) TTF_SetFontOutline(font, outline);
  store.fonts.emplace(Key{path, pixelSize, outline}, font);
  return font;
}

size_t FontCache::OpenCount() { return Entries().fonts.size(); }

void FontCache::Clear() {
  Store& store = Entries();
  for (auto& [key, font] : store.fonts) TTF_CloseFont(font);
  store.fonts.clear();
  store.failed.clear();
}

}  // namespace Platform
